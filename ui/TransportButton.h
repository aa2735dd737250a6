#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
    /** The play/stop key. Stopped: a dark key with a green tint, a play
        triangle and "PLAY"; playing: a lit green key, a stop square and "STOP".
        The label names what the next click does. Draws from its toggle state
        alone. */
    class TransportButton : public juce::Button
    {
    public:
        explicit TransportButton (const juce::String& name);

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };
}
