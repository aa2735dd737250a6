#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

// Tests wait for what happens outside their own code (a posted call, a window
// painting, another thread's work) by running the message loop until it has
// happened, never for a fixed time: a busy machine makes them slower, not red.

namespace testing_support
{
    /** How long a wait goes on before the test gives up: only a hang gets this far. */
    constexpr int waitLimitMs = 60000;

    /** Runs the message loop until the condition holds; false if it still does not at the limit. */
    inline bool waitUntil (const std::function<bool()>& condition, int milliseconds = waitLimitMs)
    {
        const auto start = juce::Time::getMillisecondCounter();

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() - start > (juce::uint32) milliseconds)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        return true;
    }

    /** Runs the message loop until what was posted before the call has run, and
        what that posted in turn, a few calls deep. Windows hands a call posted
        from a posted call to the next turn of the loop, so one marker would not
        cover it. */
    inline void settle()
    {
        for (int depth = 0; depth < 4; ++depth)
        {
            auto arrived = std::make_shared<std::atomic<bool>> (false);
            juce::MessageManager::callAsync ([arrived] { *arrived = true; });

            if (! waitUntil ([arrived] { return arrived->load(); }))
                throw std::runtime_error ("the message loop did not deliver a posted call");
        }
    }
}
