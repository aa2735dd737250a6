/*
 * Replaces the global operator new and delete, and on glibc also malloc, calloc, realloc and free,
 * so that allocations made on a thread while an AllocationWatch lives are counted. A watch points
 * that thread's watching and threshold at its own counts and restores the outer ones when
 * destroyed, so watches nest in reverse order of construction. Frees count as calls too, and
 * allocations above the threshold are also counted as large. On glibc, operator new goes straight
 * to __libc_malloc so that one new is counted once, not twice.
 */
#include "AllocationCounting.h"

#include <cstdlib>
#include <new>

#if defined (_WIN32)
 #include <malloc.h>
#endif

#if defined (__GLIBC__)
extern "C"
{
    // These glibc entry points reach the real allocator without recursing into the replacements
    // below.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);
}
#endif

namespace
{
    // Because these are thread_local, allocations made on other threads never reach a watch.
    thread_local testing_support::AllocationCounts* watching = nullptr;
    thread_local std::size_t largeAbove = 0;

    void noteAllocation (std::size_t size) noexcept
    {
        if (watching == nullptr)
            return;

        // calls counts allocations and frees alike.
        ++watching->calls;

        // The test is strictly greater than: with a threshold of 1024, a 1024-byte block is not
        // large but 1025 is.
        if (size > largeAbove)
            ++watching->large;
    }

    void noteFree (void* p) noexcept
    {
        // Freeing null is not counted.
        if (p != nullptr && watching != nullptr)
            ++watching->calls;
    }

    // Where malloc itself counts, operator new goes past it so that it counts once.
    void* unwatchedMalloc (std::size_t size)
    {
       #if defined (__GLIBC__)
        return __libc_malloc (size);
       #else
        return std::malloc (size);
       #endif
    }

    void unwatchedFree (void* p)
    {
       #if defined (__GLIBC__)
        __libc_free (p);
       #else
        std::free (p);
       #endif
    }

    void* allocate (std::size_t size)
    {
        noteAllocation (size);

        // A zero-byte request gets one byte, so new still returns a distinct, non-null pointer.
        if (auto* p = unwatchedMalloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        noteAllocation (size);
        // The size is rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at 64
        // becomes 128.
        const auto align = static_cast<std::size_t> (alignment);

       #if defined (_WIN32)
        // The Windows C runtime has no aligned_alloc; its aligned blocks go back through _aligned_free.
        if (auto* p = _aligned_malloc (size == 0 ? 1 : size, align))
       #else
        if (auto* p = std::aligned_alloc (align, (size + align - 1) / align * align))
       #endif
            return p;

        throw std::bad_alloc();
    }

    void release (void* p) noexcept
    {
        noteFree (p);
        unwatchedFree (p);
    }

    void releaseAligned (void* p) noexcept
    {
       #if defined (_WIN32)
        noteFree (p);
        _aligned_free (p);
       #else
        // Off Windows, aligned blocks come from aligned_alloc and go back through the ordinary
        // free path.
        release (p);
       #endif
    }
}

namespace testing_support
{
    // The outer watch and threshold are saved for the destructor to restore.
    AllocationWatch::AllocationWatch (AllocationCounts& counts, std::size_t largerThan)
        : outerCounts (watching), outerLargerThan (largeAbove)
    {
        watching = &counts;
        largeAbove = largerThan;
    }

    AllocationWatch::~AllocationWatch()
    {
        watching = outerCounts;
        largeAbove = outerLargerThan;
    }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }

#if defined (__GLIBC__)
// JUCE's containers and images allocate with malloc and realloc, not operator new.
extern "C"
{
    void* malloc (std::size_t size) { noteAllocation (size); return __libc_malloc (size); }
    // calloc counts the product n × size as one allocation.
    void* calloc (std::size_t n, std::size_t size) { noteAllocation (n * size); return __libc_calloc (n, size); }
    // realloc counts as one allocation of the new size, even when the block shrinks.
    void* realloc (void* p, std::size_t size) { noteAllocation (size); return __libc_realloc (p, size); }
    void free (void* p) { noteFree (p); __libc_free (p); }
}
#endif
