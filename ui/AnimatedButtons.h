#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Buttons whose light eases toward their toggle state instead of snapping.
    Each publishes its lit amount as the "litAmt" property, from which the
    hardware look-and-feel draws it. The first state change (in practice the
    window setting the initial state) shows the state at once. */
namespace ui
{
    /** A key cap that lights up softly: 0.4 of the gap per 16 ms frame. */
    class AnimatedButton : public juce::TextButton, public juce::Timer
    {
    public:
        explicit AnimatedButton (const juce::String& name);

        /** Called after every change of the lit amount, so that an owner can
            repaint what it draws around the button. */
        std::function<void()> onLitChange;

        void timerCallback() override;

    protected:
        void buttonStateChanged() override;

    private:
        float lit = 0.0f;
        bool litInitialised = false;
    };

    /** A slide switch that slides softly: 0.35 of the gap per 16 ms frame. */
    class AnimatedToggle : public juce::ToggleButton, public juce::Timer
    {
    public:
        explicit AnimatedToggle (const juce::String& name);

        void timerCallback() override;

    protected:
        void buttonStateChanged() override;

    private:
        float lit = 0.0f;
        bool litInitialised = false;
    };
}
