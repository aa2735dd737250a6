#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** The frame clock behind the kit's soft lights, and the easing every light
    shares: each frame closes a fixed fraction of the gap to the target. */
namespace ui
{
    /** The interval of every light's frame clock. */
    constexpr int frameIntervalMs = 16;

    /** One frame of a soft light: moves value by fraction of the gap to target,
        and lands on target exactly once the gap is below 0.01. Returns whether
        the value still moves. */
    bool easeToward (float& value, float target, float fraction);

    /** A timer that calls tick every frame until tick returns false. The owner
        starts it with startTimer (frameIntervalMs) when it is not running. */
    class FrameAnimator : public juce::Timer
    {
    public:
        std::function<bool()> tick;

        void timerCallback() override;
    };
}
