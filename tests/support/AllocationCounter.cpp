#include "support/AllocationCounter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook registration (GCC ships the runtime without this header).
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                         void (*freeHook) (const volatile void*));
#endif

namespace
{
thread_local bool counting = false;
thread_local int64_t allocations = 0;
thread_local std::size_t failingFrom = 0; ///< allocations of at least this many bytes fail (0: none)
thread_local int64_t allocationsBeforeFailing = -1; ///< counts down to the one that fails (-1: none)
thread_local bool failedCountedAllocation = false;
thread_local int64_t allocationsBeforeRunningOut = -1; ///< counts down to the first of those that fail (-1: none)
thread_local bool ranOut = false;
thread_local bool watchingLargest = false;
thread_local std::size_t largestAllocated = 0;

void noteSize (std::size_t size) noexcept
{
    if (watchingLargest && size > largestAllocated)
        largestAllocated = size;
}

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every malloc, calloc and realloc is seen through its allocation
// hook (operator new below ends in malloc, so it is counted there once). Code that allocates with
// malloc directly - JUCE's HeapBlock, a MidiMessage holding a long SysEx - is caught too.
void countMalloc (const volatile void*, std::size_t) noexcept
{
    if (counting)
        ++allocations;
}
void ignoreFree (const volatile void*) noexcept {}
[[maybe_unused]] const int mallocHookInstalled = __sanitizer_install_malloc_and_free_hooks (countMalloc, ignoreFree);
constexpr bool countedByMallocHook = true;
#else
constexpr bool countedByMallocHook = false;
#endif

// The largest allocation is watched through the sanitizer's malloc hook wherever the address
// sanitizer runs (clang does not name it as GCC does), in a hook of its own beside the counting.
#if defined(__SANITIZE_ADDRESS__)
#define GK_ALLOCATIONS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GK_ALLOCATIONS_UNDER_ASAN 1
#endif
#endif
#if defined(GK_ALLOCATIONS_UNDER_ASAN)
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                         void (*freeHook) (const volatile void*));
void weighMalloc (const volatile void*, std::size_t size) noexcept { noteSize (size); }
void skipFree (const volatile void*) noexcept {}
[[maybe_unused]] const int largestHookInstalled = __sanitizer_install_malloc_and_free_hooks (weighMalloc, skipFree);
constexpr bool largestSeenByMallocHook = true;
#else
constexpr bool largestSeenByMallocHook = false;
#endif

// The bytes held while a HeapHighWater is open (on any thread), and the most at once.
std::atomic<bool> weighing { false };
std::atomic<int64_t> weighedBytes { 0 };
std::atomic<int64_t> mostHeldBytes { 0 };

void weighAllocated (void* p) noexcept
{
    const auto bytes = (int64_t) malloc_usable_size (p);
    const auto held = weighedBytes.fetch_add (bytes, std::memory_order_relaxed) + bytes;
    auto most = mostHeldBytes.load (std::memory_order_relaxed);
    while (held > most && ! mostHeldBytes.compare_exchange_weak (most, held, std::memory_order_relaxed))
    {
    }
}

void* countedAllocate (std::size_t size)
{
    if (failingFrom != 0 && size >= failingFrom)
        throw std::bad_alloc();
    if (allocationsBeforeFailing >= 0 && allocationsBeforeFailing-- == 0)
    {
        failedCountedAllocation = true;
        throw std::bad_alloc();
    }
    if (allocationsBeforeRunningOut >= 0)
    {
        if (allocationsBeforeRunningOut == 0)
        {
            ranOut = true;
            throw std::bad_alloc();
        }
        --allocationsBeforeRunningOut;
    }
    if (counting && ! countedByMallocHook)
        ++allocations;
    if (! largestSeenByMallocHook)
        noteSize (size);
    if (void* p = std::malloc (size == 0 ? 1 : size))
    {
        if (weighing.load (std::memory_order_relaxed))
            weighAllocated (p);
        return p;
    }
    throw std::bad_alloc();
}

void countedFree (void* p) noexcept
{
    if (p != nullptr && weighing.load (std::memory_order_relaxed))
        weighedBytes.fetch_sub ((int64_t) malloc_usable_size (p), std::memory_order_relaxed);
    std::free (p);
}
} // namespace

void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAllocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAllocate (size); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { countedFree (p); }
void operator delete[] (void* p) noexcept { countedFree (p); }
void operator delete (void* p, std::size_t) noexcept { countedFree (p); }
void operator delete[] (void* p, std::size_t) noexcept { countedFree (p); }

namespace glimmerkey::testsupport
{
AllocationCounter::AllocationCounter() noexcept : startCount (allocations), wasCounting (counting)
{
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = wasCounting;
}

int64_t AllocationCounter::count() const noexcept
{
    return allocations - startCount;
}

FailingLargeAllocations::FailingLargeAllocations (std::size_t bytes) noexcept : wasFailingFrom (failingFrom)
{
    failingFrom = bytes;
}

FailingLargeAllocations::~FailingLargeAllocations()
{
    failingFrom = wasFailingFrom;
}

FailingAllocationAt::FailingAllocationAt (int64_t skipped) noexcept : wasLeft (allocationsBeforeFailing)
{
    allocationsBeforeFailing = skipped;
    failedCountedAllocation = false;
}

FailingAllocationAt::~FailingAllocationAt()
{
    allocationsBeforeFailing = wasLeft;
}

bool FailingAllocationAt::failed() const noexcept
{
    return failedCountedAllocation;
}

FailingAllocationsFrom::FailingAllocationsFrom (int64_t skipped) noexcept : wasLeft (allocationsBeforeRunningOut)
{
    allocationsBeforeRunningOut = skipped;
    ranOut = false;
}

FailingAllocationsFrom::~FailingAllocationsFrom()
{
    allocationsBeforeRunningOut = wasLeft;
}

bool FailingAllocationsFrom::failed() const noexcept
{
    return ranOut;
}

LargestAllocation::LargestAllocation() noexcept : wasWatching (watchingLargest), wasLargest (largestAllocated)
{
    watchingLargest = true;
    largestAllocated = 0;
}

LargestAllocation::~LargestAllocation()
{
    // An enclosing scope saw this one's allocations too.
    watchingLargest = wasWatching;
    largestAllocated = std::max (wasLargest, largestAllocated);
}

std::size_t LargestAllocation::bytes() const noexcept
{
    return largestAllocated;
}

bool LargestAllocation::seesMalloc() noexcept
{
    return largestSeenByMallocHook;
}

HeapHighWater::HeapHighWater() noexcept
{
    weighedBytes.store (0);
    mostHeldBytes.store (0);
    weighing.store (true);
}

HeapHighWater::~HeapHighWater()
{
    weighing.store (false);
}

int64_t HeapHighWater::peakBytes() const noexcept
{
    return mostHeldBytes.load();
}

int64_t HeapHighWater::heldBytes() const noexcept
{
    return weighedBytes.load();
}
} // namespace glimmerkey::testsupport
