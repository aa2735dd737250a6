// Loading the piano bank when memory runs out. This program replaces the global
// allocation functions so that a chosen allocation of the loading thread fails.

#include "engine/SampleBank.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
    // The allocation on this thread that fails, counted from when it is set; -1 for none.
    thread_local int allocationsBeforeFailure = -1;

    void* allocate (std::size_t size)
    {
        if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0)
            throw std::bad_alloc();

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    /** Runs the load with the loading thread's allocation number n failing; true when it threw. */
    template <typename Load>
    bool failsAt (int n, Load&& load)
    {
        allocationsBeforeFailure = n;

        try
        {
            load();
            allocationsBeforeFailure = -1;
            return false;
        }
        catch (const std::bad_alloc&)
        {
            allocationsBeforeFailure = -1;
            return true;
        }
    }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

// Every allocation of the loading thread in turn fails, through the start of the
// helper threads (some of which are running by then) into its own decoding: the
// load throws, and only after every helper that started has been joined.
TEST (SampleBankFailure, AnyFailedAllocationEndsTheLoadWithItsHelpersJoined)
{
    int failedLoads = 0;

    for (int n = 0; n < 24; ++n)
    {
        SampleBank bank;

        if (failsAt (n, [&] { bank = loadPianoSamples (4); }))
            ++failedLoads;
        else
            EXPECT_EQ (bank.size(), 66u) << "allocation " << n;
    }

    EXPECT_GT (failedLoads, 12);
    EXPECT_EQ (loadPianoSamples (4).size(), 66u);
}

TEST (SampleBankFailure, AFailedFirstLoadLeavesTheBankToTheNextCall)
{
    EXPECT_TRUE (failsAt (0, [] { getSampleBank(); }));
    EXPECT_EQ (getSampleBank().size(), 66u);
}
