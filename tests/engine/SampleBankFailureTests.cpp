// Loading the piano bank when memory runs out. This program replaces the global
// allocation functions so that a chosen allocation of the loading thread fails.

#include "engine/SampleBank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    // On the loading thread: the allocation that fails, counted from when it is set; -1 for none.
    thread_local bool loadingThread = false;
    thread_local int allocationsBeforeFailure = -1;

    // Some other thread allocated: a helper of the load was running.
    std::atomic<bool> otherThreadAllocated { false };

    void* allocate (std::size_t size)
    {
        if (! loadingThread)
            otherThreadAllocated = true;
        else if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0)
            throw std::bad_alloc();

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    /** Runs the load with its thread's allocation number n failing; true when it threw. */
    template <typename Load>
    bool failsAt (int n, Load&& load)
    {
        otherThreadAllocated = false;
        loadingThread = true;
        allocationsBeforeFailure = n;
        bool threw = false;

        try
        {
            load();
        }
        catch (const std::bad_alloc&)
        {
            threw = true;
        }

        loadingThread = false;
        allocationsBeforeFailure = -1;
        return threw;
    }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

// The loading thread's allocations fail in turn, from its first on: through the
// start of the helper threads, while the first ones already run, and into its own
// decoding. The load throws, and only once every helper that started has been joined.
TEST (SampleBankFailure, AnyFailedAllocationEndsTheLoadWithItsHelpersJoined)
{
    int failuresWithHelpersRunning = 0;

    for (int n = 0; failuresWithHelpersRunning < 16 && n < 1000; ++n)
    {
        SampleBank bank;

        if (! failsAt (n, [&] { bank = loadPianoSamples (4); }))
        {
            // The load made fewer allocations than n.
            EXPECT_EQ (bank.size(), 66u) << "allocation " << n;
            break;
        }

        failuresWithHelpersRunning += otherThreadAllocated ? 1 : 0;
    }

    EXPECT_EQ (failuresWithHelpersRunning, 16);
    EXPECT_EQ (loadPianoSamples (4).size(), 66u);
}

TEST (SampleBankFailure, AFailedFirstLoadLeavesTheBankToTheNextCall)
{
    EXPECT_TRUE (failsAt (0, [] { getSampleBank(); }));
    EXPECT_EQ (getSampleBank().size(), 66u);
}
