/*
 * Provides the easing step every light shares, and a timer that calls its tick callback each frame
 * until it returns false or is empty.
 */
#include "FrameAnimator.h"

namespace ui
{
    bool easeToward (float& value, float target, float fraction)
    {
        value += (target - value) * fraction;

        if (std::abs (target - value) < 0.01f)
        {
            value = target;
            return false;
        }

        return true;
    }

    void FrameAnimator::timerCallback()
    {
        if (! tick || ! tick())
            stopTimer();
    }
}
