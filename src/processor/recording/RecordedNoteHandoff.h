#pragma once

#include "model/NoteData.h"
#include "rt/SpscRing.h"
#include "processor/recording/RecordedCurve.h"

#include <memory>
#include <vector>

namespace glimmerkey::processor
{
/** Which curves a recorded note keeps (the recording settings at the time it finished). */
struct RecordedCurveFlags
{
    bool pitch = true, pressure = true, slide = true, pan = false;
};

/** A note finished on the audio thread, before it becomes a NoteData on the message thread. */
struct FinishedRecording
{
    int channel = 1;
    int note = 60;
    int velocity = 100;
    int releaseVelocity = 64;
    double startBeat = 0.0;
    double length = 0.0625;
    RecordedCurveFlags flags;
    RecordedCurves* curves = nullptr; ///< null for plain notes and when no storage was free
};

/** Carries recorded notes from the audio thread to the editor without allocating on the audio
    thread.

    Curve storage comes from a fixed pool reserved on the message thread: a recording voice takes
    a block of storage when it starts, hands it over with the finished note, and the message
    thread returns it, emptied, after it has built the NoteData. When the pool is exhausted a note
    is still recorded, only without its curves. */
class RecordedNoteHandoff
{
public:
    static constexpr int noteSlots = 256;
    static constexpr int poolSize = 64;

    RecordedNoteHandoff();

    /** Message thread: reserves the curve storage (once; later calls do nothing). */
    void reservePool();
    bool isPoolReady() const noexcept { return poolReady.load (std::memory_order_acquire); }

    /** Audio thread: a cleared block of curve storage, or null when none is free. */
    RecordedCurves* takeCurves() noexcept;
    /** Audio thread: storage a voice no longer needs (its note was dropped). */
    void giveBackFromAudio (RecordedCurves* curves) noexcept;

    /** Audio thread: queues a finished note; false (its storage goes back to the pool) when full. */
    bool post (const FinishedRecording& note) noexcept;

    /** Message thread: builds every waiting note, hands each to `take (NoteData&&)`, and returns
        the curve storage to the pool. */
    template <typename Take>
    int drain (Take&& take)
    {
        return finished.drain ([this, &take] (FinishedRecording& f) { handOver (f, take); });
    }

    /** Message thread: like drain, for at most `maxNotes` notes; the rest wait for the next call. */
    template <typename Take>
    int drainUpTo (int maxNotes, Take&& take)
    {
        int count = 0;
        while (count < maxNotes && finished.popWith ([this, &take] (FinishedRecording& f) { handOver (f, take); }))
            ++count;
        return count;
    }

    /** The recorded note as the sketch receives it: the voice's curves mapped onto the note's
        own time (0..1), each kept only when it moved away from its resting value. */
    static model::NoteData buildRecordedNote (const FinishedRecording& recording);

private:
    void recycle (RecordedCurves* curves) noexcept;

    template <typename Take>
    void handOver (FinishedRecording& f, Take& take)
    {
        auto note = buildRecordedNote (f);
        recycle (f.curves);
        f.curves = nullptr;
        take (std::move (note));
    }

    std::vector<std::unique_ptr<RecordedCurves>> pool;
    std::atomic<bool> poolReady { false };
    rt::SpscRing<FinishedRecording, noteSlots> finished;
    // Free storage travels back to the audio thread through its own ring; the audio thread puts
    // storage it could not hand over into a second one, so each ring keeps a single producer.
    rt::SpscRing<RecordedCurves*, poolSize + 1> freeFromEditor;
    rt::SpscRing<RecordedCurves*, poolSize + 1> freeFromAudio;
};
} // namespace glimmerkey::processor
