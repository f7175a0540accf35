#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glimmerkey::model
{

/** Runs one job over a range of items on a few helper threads and the calling thread together,
    and returns when every item is done (the editing side only: the caller waits).

    Written here rather than on juce::ThreadPool: a fork-join over one list needs a shared counter
    and one wake-up per helper, where the pool takes a job object per task and its waits poll. The
    helpers start on first use and sleep between runs. */
class ForkJoin
{
public:
    /** The helpers the model's publications share: one fewer than the CPUs the process may use
        (none on one CPU, one on two), at most 7.
        They run at normal priority and only while an edit waits for them, so a host's real-time
        audio threads still come first. */
    static ForkJoin& shared();

    explicit ForkJoin (int helperCount);
    ~ForkJoin();
    ForkJoin (const ForkJoin&) = delete;
    ForkJoin& operator= (const ForkJoin&) = delete;

    /** Calls work (i) once for every i in [0, count), in chunks on the helpers and the calling
        thread. `alongside` (when set) runs on the calling thread first, while the helpers start on
        the items: it must not touch what the items do. Runs from several threads take turns; an exception a call
        throws comes out of run() once every item is done. */
    void run (size_t count, const std::function<void (size_t)>& work, const std::function<void()>& alongside = {});

    int helpers() const noexcept { return (int) threads.size(); }

private:
    void helperLoop();
    /** Takes chunks of the current run until none is left. */
    void takeChunks();

    std::vector<std::thread> threads;
    /** Held for a whole run: the helpers are shared by every sketch in the process, and a host may
        load one instance's state on another thread while a second instance edits. */
    std::mutex oneRunAtATime;
    std::mutex lock;
    std::condition_variable wake, finished;
    const std::function<void (size_t)>* job = nullptr;
    size_t itemCount = 0, nextItem = 0, chunk = 1;
    size_t generation = 0;
    int busyHelpers = 0;
    bool stopping = false;
    std::exception_ptr failure;
};

} // namespace glimmerkey::model
