#include "platform/HeapArenas.h"

#include "platform/UsableCpus.h"

#include <cstddef> // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace glimmerkey::platform
{
void limitHeapArenasToUsableCpus() noexcept
{
#if defined(__GLIBC__)
    // The helper pools have one thread fewer than the usable CPUs and the message thread works
    // beside them: a CPU each, so the parallel copies seldom wait on another's arena. The few
    // other threads (audio, release, device) share the one more.
    mallopt (M_ARENA_MAX, usableCpuCount() + 1);
#endif
}
} // namespace glimmerkey::platform
