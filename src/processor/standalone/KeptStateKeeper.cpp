#include "processor/standalone/KeptStateKeeper.h"

#include <limits>
#include <new>

namespace glimmerkey::processor::standalone
{
namespace
{
/** Wrap-safe: whether `later` is at or past `earlier` on the millisecond clock. */
bool keptClockReached (juce::uint32 now, juce::uint32 due) noexcept
{
    return (std::int32_t) (now - due) >= 0;
}

/** Generations no source has: the files hold nothing of this source yet. */
constexpr KeptStateSource::Generations unknownKeptGenerations { std::numeric_limits<std::uint64_t>::max(),
                                                 std::numeric_limits<std::uint64_t>::max() };
} // namespace

KeptStateKeeper::KeptStateKeeper (KeptStateFiles files) : KeptStateKeeper (std::move (files), Timing {}) {}

KeptStateKeeper::KeptStateKeeper (KeptStateFiles files, Timing t) : kept (std::move (files)), timing (t)
{
    writer = std::thread ([this] { writerLoop(); });
}

KeptStateKeeper::~KeptStateKeeper()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }
    wake.notify_all();
    writer.join();
}

void KeptStateKeeper::start (KeptStateSource& source)
{
    keptFor = &source;
    onDisk = lastSeen = source.keptGenerations();
    sketchOnDisk = kept.hasSketch();
    hasFirstUnkept = hasNotBefore = false;
}

void KeptStateKeeper::markUnkept() noexcept
{
    onDisk = unknownKeptGenerations;
}

void KeptStateKeeper::follow (KeptStateSource& source, juce::uint32 nowMs)
{
    if (&source != keptFor)
    {
        // Another plug-in object (the wrapper made a new one): nothing of it is in the files yet.
        keptFor = &source;
        onDisk = unknownKeptGenerations;
        lastSeen = source.keptGenerations();
        lastChangeMs = firstUnkeptMs = nowMs;
        hasFirstUnkept = true;
        return;
    }
    const auto now = source.keptGenerations();
    if (now == lastSeen)
        return;
    lastSeen = now;
    lastChangeMs = nowMs;
    if (! hasFirstUnkept)
    {
        firstUnkeptMs = nowMs;
        hasFirstUnkept = true;
    }
}

bool KeptStateKeeper::sketchDirty (KeptStateSource::Generations now) const noexcept
{
    return now.sketch != onDisk.sketch;
}

bool KeptStateKeeper::viewDirty (KeptStateSource::Generations now) const noexcept
{
    return now.view != onDisk.view;
}

void KeptStateKeeper::tick (KeptStateSource& source, juce::uint32 nowMs)
{
    collect (nowMs);
    follow (source, nowMs);
    if (! sketchDirty (lastSeen) && ! viewDirty (lastSeen))
    {
        hasFirstUnkept = false;
        return;
    }
    if (isWriting() || (hasNotBefore && ! keptClockReached (nowMs, notBeforeMs)))
        return;
    const bool settled = keptClockReached (nowMs, lastChangeMs + timing.settleMs);
    const bool waitedLongest = hasFirstUnkept && keptClockReached (nowMs, firstUnkeptMs + timing.longestWaitMs);
    if (! settled && ! waitedLongest)
        return;

    std::unique_ptr<Job> job;
    try
    {
        job = makeJob (source, lastSeen);
    }
    catch (const std::bad_alloc&)
    {
        // No room for a copy of the sketch now: the change stays unkept and is tried again as
        // after a failed write, while the app goes on.
        notBeforeMs = nowMs + timing.longestWaitMs;
        hasNotBefore = true;
        ++written.failures;
        return;
    }
    hasFirstUnkept = false; // a change seen from now on is the next write's
    {
        const std::lock_guard<std::mutex> guard (lock);
        queued = std::move (job);
        busy = true;
    }
    wake.notify_one();
}

bool KeptStateKeeper::keepNow (KeptStateSource& source, juce::uint32 nowMs)
{
    waitForWriter();
    collect (nowMs);
    source.checkKeptGenerations();
    follow (source, nowMs);
    if (! sketchDirty (lastSeen) && ! viewDirty (lastSeen))
        return true;
    std::unique_ptr<Job> job;
    try
    {
        job = makeJob (source, lastSeen);
    }
    catch (const std::bad_alloc&)
    {
        ++written.failures;
        return false;
    }
    hasFirstUnkept = false;
    run (*job);
    takeResults (*job, nowMs);
    return job->viewOk && (job->sketch == nullptr || job->sketchOk);
}

std::unique_ptr<KeptStateKeeper::Job> KeptStateKeeper::makeJob (KeptStateSource& source, KeptStateSource::Generations now)
{
    auto job = std::make_unique<Job>();
    job->generations = now;
    job->view = source.writeKeptView();
    // A view means nothing without its sketch: the first write of all carries the sketch too.
    if (sketchDirty (now) || ! sketchOnDisk)
        job->sketch = source.snapshotSketch();
    return job;
}

void KeptStateKeeper::run (Job& job) const
{
    const auto began = juce::Time::getMillisecondCounter();
    // The writer thread has no one to hand an exception to: a write without the memory for its
    // bytes is a failed write (the files keep what they held), tried again later.
    try
    {
        job.viewOk = job.view != nullptr && kept.writeView (*job.view);
        if (job.viewOk && job.sketch != nullptr)
        {
            job.sketchOk = kept.writeSketch (*job.sketch);
        }
    }
    catch (const std::bad_alloc&)
    {
        job.sketchOk = false; // the view, when it was written before, stays written
    }
    job.durationMs = juce::Time::getMillisecondCounter() - began;
}

void KeptStateKeeper::writerLoop()
{
    std::unique_lock<std::mutex> guard (lock);
    for (;;)
    {
        wake.wait (guard, [this] { return stopping || queued != nullptr; });
        if (queued == nullptr)
            return; // stopping, with nothing left to write
        auto job = std::move (queued);
        guard.unlock();
        run (*job);
        guard.lock();
        done = std::move (job);
        busy = false;
        finished.notify_all();
    }
}

bool KeptStateKeeper::collect (juce::uint32 nowMs)
{
    std::unique_ptr<Job> job;
    {
        const std::lock_guard<std::mutex> guard (lock);
        job = std::move (done);
    }
    if (job == nullptr)
        return false;
    takeResults (*job, nowMs);
    return true;
}

void KeptStateKeeper::takeResults (const Job& job, juce::uint32 nowMs)
{
    const bool wantedSketch = job.sketch != nullptr;
    if (job.viewOk)
    {
        onDisk.view = job.generations.view;
        ++written.viewWrites;
    }
    if (wantedSketch && job.sketchOk)
    {
        onDisk.sketch = job.generations.sketch;
        sketchOnDisk = true;
        ++written.sketchWrites;
    }
    const bool failed = ! job.viewOk || (wantedSketch && ! job.sketchOk);
    if (failed)
        ++written.failures;
    // After a failure (a full disk) the next try waits as long as edits may; after a success as
    // long as the write took, so writing never takes more than half the time.
    notBeforeMs = nowMs + (failed ? timing.longestWaitMs : job.durationMs);
    hasNotBefore = true;
    if (wantedSketch && job.sketchOk && onSketchKept)
        onSketchKept();
}

bool KeptStateKeeper::isWriting() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return busy;
}

void KeptStateKeeper::waitForWriter()
{
    std::unique_lock<std::mutex> guard (lock);
    finished.wait (guard, [this] { return ! busy; });
}
} // namespace glimmerkey::processor::standalone
