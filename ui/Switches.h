#pragma once

#include <juce_graphics/juce_graphics.h>

/** The look-and-feel's slide switch and the tinted display face behind the
    tempo readout. Both leave the last colour or gradient they set on the graphics. */
namespace ui
{
    /** A pill-shaped switch whose knob slides from the left end (on = 0) to the
        right end (on = 1), the track lighting up in the colour as it goes. */
    void drawToggleSwitch (juce::Graphics& g, juce::Rectangle<float> area, float on, juce::Colour colour);

    /** A very dark display face in the hue of the tint, with a faint sheen. */
    void drawLcdScreen (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour tint);
}
