#pragma once

#include "editor/services/ServiceTransport.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glimmerkey::editor
{
/** The threads of one online-services owner (the service client, the news feed): each posted job
    runs once on a thread of its own, never on the message thread. Stopping sets the flag the jobs
    test, cuts their open requests and joins every thread, so none outlives its owner. */
class ServiceJobs
{
public:
    using Job = std::function<void()>;

    ServiceJobs() = default;
    ~ServiceJobs();

    /** Runs the job on a new thread and returns at once. The job is dropped (false) while the
        owner is stopping, or when the system refuses a thread. A thread that starts after
        stopping began returns without running its job. */
    bool post (Job job);

    /** Sets the stopping flag, cuts the open requests and joins every thread. Posts made
        meanwhile are dropped. With `reopen` the owner takes jobs again afterwards (the library
        is shutting JUCE down but may start it again); without, it stays stopped. */
    void stop (bool reopen);

    bool isStopping() const noexcept { return stopping.load(); }
    OpenRequests& requests() noexcept { return open; }

    /** Sleeps `ms` in short steps; false as soon as stopping begins. */
    bool sleepUnlessStopping (int ms) const;

    /** Waits until no job is running (tests and diagnostics); false when `timeoutMs` passed. */
    bool waitUntilIdle (int timeoutMs) const;

private:
    std::atomic<bool> stopping { false };
    std::mutex jobMutex;
    std::vector<std::thread> threads;
    OpenRequests open;

    mutable std::mutex idleMutex;
    mutable std::condition_variable idle;
    int running = 0;

    JUCE_DECLARE_NON_COPYABLE (ServiceJobs)
};
} // namespace glimmerkey::editor
