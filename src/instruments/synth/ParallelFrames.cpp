#include "instruments/synth/ParallelFrames.h"

#include "platform/UsableCpus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

namespace glimmerkey::instruments
{
namespace
{
/** How many threads a build should use: one per usable core that stands idle, the calling thread
    included. On a machine whose cores are all busy, workers only queue behind other work, and a
    build on several of them measured slower, and cost about twice the CPU time, of one on the
    calling thread alone. */
int threadsToUse() noexcept
{
    int threads = std::min (platform::usableCpuCount(), ParallelFrames::maxThreads);
#if defined(__linux__)
    double load = 0.0;
    if (getloadavg (&load, 1) == 1 && std::isfinite (load))
    {
        // The load average counts the whole machine's queue, so it is set against the machine's
        // cores; the process's own share is the bound above.
        const int machineCores = (int) std::max (1u, std::thread::hardware_concurrency());
        const int idle = machineCores - (int) std::ceil (load);
        threads = std::min (threads, std::max (1, idle + 1));
    }
#endif
    return threads;
}
} // namespace

void ParallelFrames::run (int count, const std::function<void (int, int)>& work)
{
    if (count <= 0)
        return;
    const int threads = std::clamp (threadsToUse(), 1, count);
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
