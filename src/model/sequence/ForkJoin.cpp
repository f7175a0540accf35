/*
 * Shares the items of one job out between sleeping helper threads and the caller, which all claim
 * index ranges from one counter under `lock`. run() sets the job up and raises `generation`; a
 * helper wakes on a generation it has not seen, counts itself busy, takes chunks until none is
 * left and sleeps again. run() comes back once the counter is used up and no helper is busy.
 */
#include "model/sequence/ForkJoin.h"

#include "platform/UsableCpus.h"

#include <algorithm>

namespace glimmerkey::model
{

ForkJoin& ForkJoin::shared()
{
    static ForkJoin crew (platform::helperThreadsBesideCaller (7));
    return crew;
}

ForkJoin::ForkJoin (int helperCount)
{
    for (int i = 0; i < helperCount; ++i)
        threads.emplace_back ([this] { helperLoop(); });
}

ForkJoin::~ForkJoin()
{
    {
        const std::lock_guard<std::mutex> hold (lock);
        stopping = true;
    }
    wake.notify_all();
    for (auto& t : threads)
        t.join();
}

void ForkJoin::takeChunks()
{
    for (;;)
    {
        size_t from = 0, to = 0;
        const std::function<void (size_t)>* current = nullptr;
        {
            const std::lock_guard<std::mutex> hold (lock);
            // A helper that wakes after the run has ended finds no job here and goes back to
            // sleep.
            if (job == nullptr || nextItem >= itemCount)
                return;
            from = nextItem;
            // With 7 helpers, 100000 items give chunks of 100000 / (8 * 512) = 24; the last is cut
            // to the 16 left over.
            to = std::min (itemCount, from + chunk);
            nextItem = to;
            current = job;
        }
        for (size_t i = from; i < to; ++i)
        {
            try
            {
                (*current) (i);
            }
            catch (...)
            {
                const std::lock_guard<std::mutex> hold (lock);
                // Only the first failure is kept, and the remaining items still run.
                if (failure == nullptr)
                    failure = std::current_exception();
            }
        }
    }
}

void ForkJoin::helperLoop()
{
    size_t seen = 0;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> hold (lock);
            wake.wait (hold, [&] { return stopping || generation != seen; });
            if (stopping)
                return;
            seen = generation;
            // Counted under the same lock that guards the claiming of items, so run() cannot see
            // zero while this helper holds a chunk.
            ++busyHelpers;
        }
        takeChunks();
        {
            const std::lock_guard<std::mutex> hold (lock);
            --busyHelpers;
        }
        finished.notify_all();
    }
}

void ForkJoin::run (size_t count, const std::function<void (size_t)>& work, const std::function<void()>& alongside)
{
    if (count == 0 && ! alongside)
        return;
    const std::lock_guard<std::mutex> turn (oneRunAtATime);
    {
        const std::lock_guard<std::mutex> hold (lock);
        job = &work;
        itemCount = count;
        nextItem = 0;
        // Small chunks keep the threads evenly loaded, and on a busy machine a helper the system
        // stops mid-chunk holds back little: the caller waits for that chunk at the end.
        chunk = std::max<size_t> (1, count / ((threads.size() + 1) * 512));
        failure = nullptr;
        ++generation;
    }
    wake.notify_all();

    std::exception_ptr alongsideFailure;
    if (alongside)
    {
        try
        {
            alongside();
        }
        catch (...)
        {
            // Held back until the end: leaving now would let helpers go on calling `work` after
            // the caller's reference to it may have ended.
            alongsideFailure = std::current_exception();
        }
    }
    takeChunks();

    std::exception_ptr failed;
    {
        std::unique_lock<std::mutex> hold (lock);
        // Every item is taken; wait for the helpers still running theirs.
        finished.wait (hold, [&] { return busyHelpers == 0; });
        job = nullptr;
        failed = failure;
        failure = nullptr;
    }
    // When both failed, this one is thrown and the items' failure is dropped.
    if (alongsideFailure != nullptr)
        std::rethrow_exception (alongsideFailure);
    if (failed != nullptr)
        std::rethrow_exception (failed);
}

} // namespace glimmerkey::model
