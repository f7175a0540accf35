#include "editor/services/ServiceJobs.h"

#include <chrono>

namespace glimmerkey::editor
{
ServiceJobs::~ServiceJobs()
{
    stop (false);
}

bool ServiceJobs::post (Job job)
{
    const std::lock_guard<std::mutex> guard (jobMutex);
    if (stopping.load())
        return false;
    {
        const std::lock_guard<std::mutex> count (idleMutex);
        ++running;
    }
    try
    {
        threads.emplace_back ([this, job = std::move (job)] {
            if (! stopping.load())
            {
                try
                {
                    job();
                }
                catch (...)
                {
                    // A job that fails in a way it did not foresee (out of memory) ends quietly.
                }
            }
            const std::lock_guard<std::mutex> count (idleMutex);
            --running;
            idle.notify_all();
        });
        return true;
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the job cannot run, and the caller carries on without it.
        const std::lock_guard<std::mutex> count (idleMutex);
        --running;
        return false;
    }
}

void ServiceJobs::stop (bool reopen)
{
    std::vector<std::thread> joining;
    {
        const std::lock_guard<std::mutex> guard (jobMutex);
        stopping.store (true);
        open.cancelAll();
        joining.swap (threads);
    }
    {
        const std::lock_guard<std::mutex> wake (idleMutex);
        idle.notify_all();
    }
    for (auto& t : joining)
        if (t.joinable())
            t.join();
    if (reopen)
    {
        const std::lock_guard<std::mutex> guard (jobMutex);
        open.reopen();
        stopping.store (false);
    }
}

bool ServiceJobs::sleepUnlessStopping (int ms) const
{
    std::unique_lock<std::mutex> lock (idleMutex);
    return ! idle.wait_for (lock, std::chrono::milliseconds (ms), [this] { return stopping.load(); });
}

bool ServiceJobs::waitUntilIdle (int timeoutMs) const
{
    std::unique_lock<std::mutex> lock (idleMutex);
    return idle.wait_for (lock, std::chrono::milliseconds (timeoutMs), [this] { return running == 0; });
}
} // namespace glimmerkey::editor
