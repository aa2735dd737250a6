#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <iostream>
#include <limits>

namespace benchmarking
{
    /** The page faults the process has taken so far. Memory freshly taken from
        the system faults on its first touch: a paint that takes large blocks
        from a heap that gives them back on free faults on every call. */
    double pageFaults();

    /** Whether the system counts them: Wine does not. */
    bool countsPageFaults();

    /** A figure per call: the time, and the page faults taken meanwhile. */
    struct PerCall
    {
        double microseconds = 0.0;
        double pageFaults = 0.0;
    };

    /** The best of five batches of at least 200 ms each, with the page faults
        of all five per call. */
    inline PerCall measurePerCall (const std::function<void()>& call)
    {
        call();
        auto best = std::numeric_limits<double>::max();
        const auto faultsBefore = pageFaults();
        int allCalls = 0;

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
            allCalls += calls;
        }

        return { best, (pageFaults() - faultsBefore) / allCalls };
    }

    /** Prints "name: value us" for the time per call, then "name_page_faults: value faults"
        per call where the system counts them (no line of zeros that would tell nothing). */
    inline void print (const juce::String& name, const PerCall& figure)
    {
        std::cout << name << ": " << juce::String (figure.microseconds, 1) << " us" << std::endl;

        if (countsPageFaults())
            std::cout << name << "_page_faults: " << juce::String (figure.pageFaults, 2) << " faults" << std::endl;
    }

    inline void report (const juce::String& name, const std::function<void()>& call)
    {
        print (name, measurePerCall (call));
    }
}
