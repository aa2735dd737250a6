#pragma once

#include "FrameAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace ui
{
    /** A row of small labelled keys in a well: one lit key, or in multi-select
        mode a set of lit keys that a click never empties. A click reports the
        new choice through onChange; the setters change it without a callback.
        Key lights fade over about 160 ms, except at the first setter call,
        which shows the choice at once. */
    class SegmentedSelector : public juce::Component, public juce::TooltipClient
    {
    public:
        SegmentedSelector (const juce::StringArray& labels, juce::Colour accent);

        /** After a click changed the choice: the new index, or in multi-select
            mode the new bit mask (bit i for key i). */
        std::function<void (int)> onChange;

        /** Clamped to the keys. */
        void setSelectedIndex (int index);

        /** Stored as given, even 0. */
        void setSelectedMask (int newMask);

        void setMultiSelect();

        /** The first call shows every key's light at once; later calls fade. */
        void syncLights();

        void startLightAnimation();

        /** One frame of the light fade; false once every light has settled. */
        bool stepLights();

        void mouseDown (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        /** The keys carry no tooltips. */
        juce::String getTooltip() override;

    private:
        int keyCount() const;
        float lightTarget (int key) const;
        int keyAt (float x) const;

        juce::StringArray labels;
        juce::Colour accent;
        int selected = 0;
        int mask = 1;
        bool multiSelect = false;
        bool lightsInitialised = false;
        std::vector<float> lights;
        FrameAnimator animator;
    };
}
