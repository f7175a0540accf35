#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace glimmerkey::voice
{
/** One background job at a time (decoding an audio file, analysing it): a request while a job runs
    is refused, never queued. The thread of the last job is joined before the next starts and on
    destruction. */
class BackgroundWorker
{
public:
    ~BackgroundWorker();

    /** False, with the job destroyed unrun, when a job is still running. */
    bool start (std::function<void()> job);
    bool isBusy() const noexcept { return busy.load(); }
    /** Waits for the running job, if any. */
    void join();

private:
    std::atomic<bool> busy { false };
    std::thread thread;
};
} // namespace glimmerkey::voice
