/*
 * Tests the eased light of ui::AnimatedButton and ui::AnimatedToggle, and the ui::FrameAnimator
 * clock, by calling timerCallback by hand instead of waiting for real frames. The light level is
 * read from the button's "litAmt" property. framesToSettle ticks until the timer stops and
 * collects each level, and Shown gives a visible, toggling button of a fixed size. Mouse events
 * come from the click, hover and mouseAt helpers.
 */
#include "ComponentTesting.h"

#include <gtest/gtest.h>
#include <ui/AnimatedButtons.h>
#include <ui/FrameAnimator.h>

using testing_ui::click;
using testing_ui::hover;

namespace
{
    double litAmtOf (juce::Button& button)
    {
        // A missing property reads as an empty var, which converts to 0.
        return button.getProperties()["litAmt"];
    }

    // Ticks the button's frame clock by hand until it stops; returns the frames it took.
    template <typename Animated>
    int framesToSettle (Animated& button, std::vector<double>& values)
    {
        int frames = 0;

        // The 100-frame cap keeps a clock that never stops from hanging the test; the count then
        // comes back as 100.
        while (button.isTimerRunning() && frames < 100)
        {
            button.timerCallback();
            values.push_back (litAmtOf (button));
            ++frames;
        }

        return frames;
    }

    template <typename Animated>
    struct Shown : Animated
    {
        Shown() : Animated ("Smooth")
        {
            this->setBounds (0, 0, 100, 28);
            this->setVisible (true);
            // Clicking then flips the toggle state, which starts the easing.
            this->setClickingTogglesState (true);
        }
    };
}

TEST (AnimatedButton, FirstStateChangeShowsTheStateAtOnce)
{
    Shown<ui::AnimatedButton> button;
    int litChanges = 0;
    button.onLitChange = [&] { ++litChanges; };

    // The property appears only with the first state change.
    EXPECT_FALSE (button.getProperties().contains ("litAmt"));

    // The first change jumps straight to fully lit without starting the timer, and still calls
    // onLitChange once.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (litAmtOf (button), 1.0);
    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_EQ (litChanges, 1);

    Shown<ui::AnimatedToggle> toggle;
    hover (toggle);
    EXPECT_EQ (litAmtOf (toggle), 0.0);
    EXPECT_FALSE (toggle.isTimerRunning());
}

namespace
{
    // A click turns the button on, then another turns it off; each eases over
    // whole frames and lands exactly on 1 or 0.
    template <typename Animated>
    void expectClicksEaseOver (int expectedFrames)
    {
        Shown<Animated> button;
        // Hovering counts as the first state change here, so the clicks below are later changes
        // and ease.
        hover (button); // the first state change: settles at off at once

        for (const auto target : { 1.0, 0.0 })
        {
            SCOPED_TRACE (target);
            click (button, { 50.0f, 14.0f });
            ASSERT_TRUE (button.isTimerRunning());
            EXPECT_EQ (button.getTimerInterval(), 16);

            std::vector<double> values;
            EXPECT_EQ (framesToSettle (button, values), expectedFrames);
            EXPECT_EQ (values.back(), target);

            // Each value between the first and the last must be strictly nearer the target than
            // the one before it, and only the last may reach it.
            for (size_t i = 1; i + 1 < values.size(); ++i)
            {
                EXPECT_GT (std::abs (target - values[i - 1]), std::abs (target - values[i]));
                EXPECT_NE (values[i], target);
            }
        }
    }
}

TEST (AnimatedButton, KeyCapEasesOverTenFramesAndSwitchOverEleven)
{
    {
        SCOPED_TRACE ("key cap");
        expectClicksEaseOver<ui::AnimatedButton> (10);
    }
    {
        SCOPED_TRACE ("switch");
        expectClicksEaseOver<ui::AnimatedToggle> (11);
    }
}

TEST (AnimatedButton, ReportsEveryFrameThroughOnLitChange)
{
    Shown<ui::AnimatedButton> button;
    hover (button);
    button.setToggleState (true, juce::dontSendNotification);

    std::vector<double> reported;
    // The listener is set after the change but before any frame, so it must see exactly the values
    // that the frames produce.
    button.onLitChange = [&] { reported.push_back (litAmtOf (button)); };

    std::vector<double> values;
    framesToSettle (button, values);
    EXPECT_EQ (reported, values);

    // Without a listener the button still eases.
    button.onLitChange = nullptr;
    button.setToggleState (false, juce::dontSendNotification);
    values.clear();
    // Easing back from 1 to 0 takes the same 10 frames.
    EXPECT_EQ (framesToSettle (button, values), 10);
}

TEST (AnimatedButton, FlipBackBeforeTheFirstFrameStopsAtThatFrame)
{
    Shown<ui::AnimatedToggle> toggle;
    hover (toggle);

    // The light has not moved yet, so the flip back leaves it already at 0, and one frame ends the
    // easing.
    toggle.setToggleState (true, juce::dontSendNotification);
    toggle.setToggleState (false, juce::dontSendNotification);
    ASSERT_TRUE (toggle.isTimerRunning());

    std::vector<double> values;
    EXPECT_EQ (framesToSettle (toggle, values), 1);
    EXPECT_EQ (values.back(), 0.0);
}

TEST (AnimatedButton, FlipDuringEasingTurnsBackFromWhereTheLightIs)
{
    Shown<ui::AnimatedButton> button;
    hover (button);
    button.setToggleState (true, juce::dontSendNotification);

    for (int i = 0; i < 3; ++i)
        button.timerCallback();

    const auto midway = litAmtOf (button);
    // Each frame keeps 0.6 of the remaining distance: after 3 frames 1 - 0.216 = 0.784.
    EXPECT_NEAR (midway, 1.0 - 0.6 * 0.6 * 0.6, 1.0e-6);

    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (button.isTimerRunning());
    button.timerCallback();
    // Turning back starts from 0.784, so one frame leaves 0.6 × 0.784 = 0.4704 rather than
    // restarting from 1.
    EXPECT_NEAR (litAmtOf (button), 0.6 * midway, 1.0e-6);
}

TEST (AnimatedButton, HoverAndPressStartNoFrames)
{
    Shown<ui::AnimatedButton> button;
    // With clicking not toggling, the press leaves the state alone, so any light change could only
    // come from hover or press.
    button.setClickingTogglesState (false);
    hover (button);

    juce::Component& component = button;
    const auto event = testing_ui::mouseAt (button, { 50.0f, 14.0f });
    component.mouseDown (event);
    component.mouseUp (event);
    component.mouseExit (event);

    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_EQ (litAmtOf (button), 0.0);
}

TEST (FrameAnimator, TicksUntilTheWorkIsDone)
{
    ui::FrameAnimator animator;
    animator.startTimer (ui::frameIntervalMs);
    animator.timerCallback();
    // With no tick function set, the first tick stops the timer.
    EXPECT_FALSE (animator.isTimerRunning()) << "an empty tick stops the clock";

    int ticks = 0;
    // The tick returns true while there is more work; the third call returns false and stops the
    // clock.
    animator.tick = [&] { return ++ticks < 3; };
    animator.startTimer (ui::frameIntervalMs);

    animator.timerCallback();
    animator.timerCallback();
    EXPECT_TRUE (animator.isTimerRunning());
    animator.timerCallback();
    EXPECT_FALSE (animator.isTimerRunning());
    EXPECT_EQ (ticks, 3);
}
