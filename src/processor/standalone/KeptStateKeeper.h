#pragma once

#include "processor/standalone/KeptStateFiles.h"
#include "processor/standalone/KeptStateSource.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace glimmerkey::processor::standalone
{
/** Keeps the stand-alone app's sketch across restarts, as an instrument does: whenever something
    the plug-in saves has changed, the state goes into the kept files, so an app that is killed or
    a machine that goes down loses no more than the last moments.

    The message thread only takes copies (the sketch under the model's locks, the view as a few
    values); a thread of the keeper's own turns them into bytes and writes them, so a sketch of
    200,000 notes never stalls the window. A scroll or a zoom changes only the view, and only the
    small view file is written then. A write starts once edits have paused for `settleMs`, and
    during edits that never pause, `longestWaitMs` after the first change it has not written; it
    never takes more than half the time, waiting after a write as long as the write took. A failed
    write is tried again later and leaves the files as they were. */
class KeptStateKeeper
{
public:
    struct Timing
    {
        juce::uint32 settleMs = 400;
        juce::uint32 longestWaitMs = 2000;
    };

    explicit KeptStateKeeper (KeptStateFiles files);
    KeptStateKeeper (KeptStateFiles files, Timing timing);
    /** Lets a write under way finish. */
    ~KeptStateKeeper();

    /** Message thread: what `source` holds now is what the files hold (the app has just read them). */
    void start (KeptStateSource& source);

    /** Message thread: the files hold nothing of the state (it came from elsewhere, such as the
        app's older settings): the next write carries all of it. */
    void markUnkept() noexcept;

    /** Message thread, a few times a second (`nowMs` from the monotonic millisecond clock): takes
        in a finished write and starts the next when one is due. */
    void tick (KeptStateSource& source, juce::uint32 nowMs);

    /** Message thread: writes what changed, now, on this thread, after a write under way has
        finished (the app quits). False when a write failed. */
    bool keepNow (KeptStateSource& source, juce::uint32 nowMs);

    /** Message thread, from tick or keepNow: after each write that kept the sketch. */
    std::function<void()> onSketchKept;

    /** What the keeper has written so far. */
    struct Counts
    {
        int sketchWrites = 0, viewWrites = 0, failures = 0;
    };
    Counts counts() const noexcept { return written; }
    /** Whether a write is under way on the keeper's thread. */
    bool isWriting() const;
    /** Blocks until a write under way has finished (tests). */
    void waitForWriter();

    const KeptStateFiles& files() const noexcept { return kept; }

private:
    struct Job
    {
        std::unique_ptr<SketchSnapshot> sketch;
        std::unique_ptr<juce::XmlElement> view;
        KeptStateSource::Generations generations;
        bool viewOk = false, sketchOk = false;
        juce::uint32 durationMs = 0;
    };

    /** Both files of one moment: the view first, then the sketch, which is not written when the
        view could not be (it would then be newer than the view laid over it). */
    void run (Job& job) const;
    void writerLoop();
    /** A finished job's results (message thread); true when there was one. */
    bool collect (juce::uint32 nowMs);
    void takeResults (const Job& job, juce::uint32 nowMs);
    std::unique_ptr<Job> makeJob (KeptStateSource& source, KeptStateSource::Generations now);
    /** What of the source's state the files do not hold yet. */
    bool sketchDirty (KeptStateSource::Generations now) const noexcept;
    bool viewDirty (KeptStateSource::Generations now) const noexcept;
    void follow (KeptStateSource& source, juce::uint32 nowMs);

    const KeptStateFiles kept;
    const Timing timing;

    // Message thread.
    const KeptStateSource* keptFor = nullptr;
    KeptStateSource::Generations onDisk, lastSeen;
    bool sketchOnDisk = false;
    juce::uint32 firstUnkeptMs = 0, lastChangeMs = 0, notBeforeMs = 0;
    bool hasFirstUnkept = false, hasNotBefore = false;
    Counts written;

    // Shared with the writer thread.
    mutable std::mutex lock;
    std::condition_variable wake, finished;
    std::unique_ptr<Job> queued, done;
    bool busy = false, stopping = false;
    std::thread writer;
};
} // namespace glimmerkey::processor::standalone
