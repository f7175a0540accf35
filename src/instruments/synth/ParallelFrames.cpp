#include "instruments/synth/ParallelFrames.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace glimmerkey::instruments
{
namespace
{
/** The cores this process may run on: fewer than the machine's when it is pinned to some. */
int usableCores() noexcept
{
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity (0, sizeof (set), &set) == 0)
        return std::max (1, CPU_COUNT (&set));
#endif
    return (int) std::max (1u, std::thread::hardware_concurrency());
}
} // namespace

void ParallelFrames::run (int count, const std::function<void (int, int)>& work)
{
    if (count <= 0)
        return;
    const int threads = std::clamp (std::min (usableCores(), maxThreads), 1, count);
    const auto boundary = [count, threads] (int part) { return (int) ((long long) count * part / threads); };

    std::vector<std::thread> workers;
    workers.reserve ((size_t) threads - 1);
    std::vector<int> leftOver; // ranges whose thread could not be started
    for (int part = 1; part < threads; ++part)
    {
        try
        {
            workers.emplace_back (work, boundary (part), boundary (part + 1));
        }
        catch (const std::system_error&)
        {
            leftOver.push_back (part);
        }
    }
    work (0, boundary (1));
    for (const int part : leftOver)
        work (boundary (part), boundary (part + 1));
    for (auto& worker : workers)
        worker.join();
}
} // namespace glimmerkey::instruments
