/*
 * Takes the CPU count from the affinity mask where Linux gives one, otherwise from the standard
 * library, and sizes helper pools by it.
 */
#include "platform/UsableCpus.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace glimmerkey::platform
{
int usableCpuCount() noexcept
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO (&set);
    if (sched_getaffinity (0, sizeof (set), &set) == 0)
        return std::max (1, CPU_COUNT (&set));
#endif
    // hardware_concurrency may return 0 when the count is unknown.
    return (int) std::max (1u, std::thread::hardware_concurrency());
}

int helperThreadsBesideCaller (int most) noexcept
{
    // Eight usable CPUs with `most` 4 give 4 helpers; one CPU gives none. std::clamp needs an
    // upper bound not below the lower, hence the inner max.
    return std::clamp (usableCpuCount() - 1, 0, std::max (0, most));
}
} // namespace glimmerkey::platform
