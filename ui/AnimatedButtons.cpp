/*
 * Both button classes share these helpers. A state change calls followState, which snaps the light
 * on the first call and afterwards only starts the button's own timer. Each timer tick calls
 * stepLight, which eases toward the current toggle state, publishes "litAmt" and repaints, then
 * stops the timer once easeToward settles. Each button is its own timer, which is why it is passed
 * twice.
 */
#include "AnimatedButtons.h"

#include "FrameAnimator.h"

namespace ui
{
    namespace
    {
        // The fraction of the remaining gap closed per frame: 0.4 for key caps, 0.35 for switches.
        constexpr float keyEase = 0.4f;
        constexpr float switchEase = 0.35f;

        // Smaller changes are not worth a frame clock.
        constexpr float smallestAnimatedChange = 0.001f;

        // Fully lit when toggled on and dark when off.
        float litTarget (const juce::Button& button)
        {
            return button.getToggleState() ? 1.0f : 0.0f;
        }

        void publishLit (juce::Button& button, float lit)
        {
            // Stored as a double, which the property's var holds.
            button.getProperties().set ("litAmt", (double) lit);
        }

        // Returns true when the first state change snapped the light.
        bool followState (juce::Button& button, juce::Timer& clock, float& lit, bool& litInitialised)
        {
            if (! litInitialised)
            {
                litInitialised = true;
                lit = litTarget (button);
                publishLit (button, lit);
                return true;
            }

            // Starts only an idle timer, so repeated state changes during easing do not restart or
            // stack the clock.
            if (std::abs (litTarget (button) - lit) > smallestAnimatedChange && ! clock.isTimerRunning())
                clock.startTimer (frameIntervalMs);

            return false;
        }

        // The target is read afresh each frame, so a flip during easing turns back smoothly.
        void stepLight (juce::Button& button, juce::Timer& clock, float& lit, float ease)
        {
            if (! easeToward (lit, litTarget (button), ease))
                clock.stopTimer();

            publishLit (button, lit);
            button.repaint();
        }
    }

    AnimatedButton::AnimatedButton (const juce::String& name)
        : juce::TextButton (name)
    {
    }

    void AnimatedButton::buttonStateChanged()
    {
        // This fires only for the first snap; the eased frames report through timerCallback
        // instead.
        if (followState (*this, *this, lit, litInitialised) && onLitChange)
            onLitChange();
    }

    void AnimatedButton::timerCallback()
    {
        // Uses the key-cap fraction, so a full 0-to-1 change takes about nine frames before
        // landing.
        stepLight (*this, *this, lit, keyEase);

        if (onLitChange)
            onLitChange();
    }

    AnimatedToggle::AnimatedToggle (const juce::String& name)
        : juce::ToggleButton (name)
    {
    }

    void AnimatedToggle::buttonStateChanged()
    {
        followState (*this, *this, lit, litInitialised);
    }

    void AnimatedToggle::timerCallback()
    {
        stepLight (*this, *this, lit, switchEase);
    }
}
