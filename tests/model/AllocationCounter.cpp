/*
 * The operator new forms defined here all go through allocate, which takes memory from malloc and,
 * while a ScopedAllocationCount lives on the thread, counts the call; the deletes therefore just
 * call free. The running total is not reset: a scope notes its value at the start and reports the
 * difference, so scopes can nest.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// This test program replaces the global operator new so that tests can prove a code path
// allocates nothing. Allocations still go through malloc, so the sanitizers keep watching.
namespace
{
thread_local bool counting = false;
thread_local long allocations = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;
    // malloc (0) may return null, which would read as a failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }

ScopedAllocationCount::ScopedAllocationCount() : startCount (allocations), wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    // Putting the earlier flag back, rather than clearing it, keeps an outer scope counting after
    // an inner one ends.
    counting = wasCounting;
}

long ScopedAllocationCount::count() const
{
    return allocations - startCount;
}
