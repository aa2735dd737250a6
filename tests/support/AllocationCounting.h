#pragma once

#include <atomic>
#include <cstddef>
#include <limits>

// A test program that links AllocationCounting.cpp replaces the global
// allocation functions (and, on glibc, malloc itself) with ones that count the
// calls a thread makes while it watches; everything else allocates as usual.

namespace testing_support
{
    /** What watched threads allocated: every call that allocates or frees, and
        the allocations of more than a watch's size. */
    struct AllocationCounts
    {
        std::atomic<int> calls { 0 };
        std::atomic<int> large { 0 };
    };

    /** While it lives, the calling thread's allocations and frees count in
        counts; allocations of more than largerThan bytes count as large too. */
    class AllocationWatch
    {
    public:
        explicit AllocationWatch (AllocationCounts& counts,
                                  std::size_t largerThan = std::numeric_limits<std::size_t>::max());
        ~AllocationWatch();

        AllocationWatch (const AllocationWatch&) = delete;
        AllocationWatch& operator= (const AllocationWatch&) = delete;

    private:
        AllocationCounts* const outerCounts;
        const std::size_t outerLargerThan;
    };
}
