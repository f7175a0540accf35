#include "support/AllocationCounter.h"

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

void* countedAllocate (std::size_t size)
{
    if (failingFrom != 0 && size >= failingFrom)
        throw std::bad_alloc();
    if (counting && ! countedByMallocHook)
        ++allocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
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
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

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
} // namespace glimmerkey::testsupport
