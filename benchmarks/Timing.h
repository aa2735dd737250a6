#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <iostream>
#include <limits>

namespace benchmarking
{
    /** The best of five batches of at least 200 ms each, in microseconds per call. */
    inline double microsecondsPerCall (const std::function<void()>& call)
    {
        call();
        auto best = std::numeric_limits<double>::max();

        for (int batch = 0; batch < 5; ++batch)
        {
            int calls = 0;
            const auto start = juce::Time::getHighResolutionTicks();
            auto elapsed = 0.0;

            do
            {
                call();
                ++calls;
                elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
            }
            while (elapsed < 0.2);

            best = juce::jmin (best, elapsed * 1.0e6 / calls);
        }

        return best;
    }

    /** Prints "name: value us" for the time per call. */
    inline void report (const juce::String& name, const std::function<void()>& call)
    {
        std::cout << name << ": " << juce::String (microsecondsPerCall (call), 1) << " us" << std::endl;
    }
}
