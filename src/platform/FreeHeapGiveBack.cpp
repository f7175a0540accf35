/*
 * A process-wide flag, off at start, gates the call to malloc_trim; without glibc the request does
 * nothing even when allowed.
 */
#include "platform/FreeHeapGiveBack.h"

#include <atomic>
#include <cstddef> // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace glimmerkey::platform
{
namespace
{
// Relaxed order is enough, since the flag publishes no other data.
std::atomic<bool> allowed { false };
}

void giveFreeHeapPagesBack() noexcept
{
    if (! allowed.load (std::memory_order_relaxed))
        return;
#if defined(__GLIBC__)
    malloc_trim (0);
#endif
}

void allowFreeHeapGiveBack() noexcept
{
    allowed.store (true, std::memory_order_relaxed);
}
} // namespace glimmerkey::platform
