/*
 * Passes finished notes and their curve storage between the audio and message threads through
 * rings. A block leaves a free ring in takeCurves(), travels inside the note given to post(), and
 * returns through recycle() once buildRecordedNote() has copied its points. The pool owns the
 * blocks and the rings carry plain pointers to them. Until reservePool() has run, takeCurves()
 * returns null.
 */
#include "processor/recording/RecordedNoteHandoff.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::processor
{
RecordedNoteHandoff::RecordedNoteHandoff() = default;

void RecordedNoteHandoff::reservePool()
{
    if (poolReady.load())
        return;

    pool.reserve (poolSize);
    for (int i = 0; i < poolSize; ++i)
    {
        auto curves = std::make_unique<RecordedCurves>();
        curves->reserve();
        freeFromEditor.push (curves.get());
        pool.push_back (std::move (curves));
    }
    // Set last: the release pairs with the acquire in isPoolReady(), so a thread that sees true
    // also sees the filled ring and the reserved curves.
    poolReady.store (true, std::memory_order_release);
}

RecordedCurves* RecordedNoteHandoff::takeCurves() noexcept
{
    if (! isPoolReady())
        return nullptr;
    RecordedCurves* curves = nullptr;
    if (freeFromAudio.pop (curves) || freeFromEditor.pop (curves))
    {
        // Blocks from giveBackFromAudio() still hold their old points. Clearing keeps the vectors'
        // capacity, so nothing is allocated here.
        curves->clear();
        return curves;
    }
    return nullptr;
}

void RecordedNoteHandoff::giveBackFromAudio (RecordedCurves* curves) noexcept
{
    // The ring is sized one above the pool, so it has room even if every block ends up in it.
    if (curves != nullptr)
        freeFromAudio.push (curves);
}

bool RecordedNoteHandoff::post (const FinishedRecording& note) noexcept
{
    if (finished.push (note))
        return true;
    // After a failed post the block is back in the pool, so the caller must not use its pointer
    // again.
    giveBackFromAudio (note.curves);
    return false;
}

void RecordedNoteHandoff::recycle (RecordedCurves* curves) noexcept
{
    if (curves != nullptr)
    {
        // Emptied before the push, because the audio thread may take the block as soon as it is in
        // the ring.
        curves->clear();
        freeFromEditor.push (curves);
    }
}

namespace
{
double notePosition (double beat, const FinishedRecording& r)
{
    // For a note at beat 4 lasting 2 beats, a point at beat 5 maps to 0.5 and one at 6.5 is held
    // at 1. A length of zero gives 0 instead of a division by zero.
    return r.length > 0.0 ? std::clamp ((beat - r.startBeat) / r.length, 0.0, 1.0) : 0.0;
}

std::vector<model::AutomationPoint> expressionPoints (const RecordedCurve& curve, const FinishedRecording& r)
{
    std::vector<model::AutomationPoint> points;
    points.reserve (curve.size());
    for (const auto& p : curve.getPoints())
    {
        model::AutomationPoint a;
        a.time = notePosition (p.beat, r);
        a.value = std::clamp (p.value, 0.0, 1.0);
        points.push_back (a);
    }
    return points;
}

bool anyValue (const RecordedCurve& curve, bool (*test) (double))
{
    return std::any_of (curve.getPoints().begin(), curve.getPoints().end(),
                        [test] (const RecordedCurve::Point& p) { return test (p.value); });
}
} // namespace

model::NoteData RecordedNoteHandoff::buildRecordedNote (const FinishedRecording& r)
{
    model::NoteData note;
    note.noteNumber = std::clamp (r.note, 0, 127);
    note.startBeat = r.startBeat;
    note.lengthBeats = r.length;
    // The floor is 1 because MIDI reads a note-on with velocity 0 as a note-off.
    note.velocity = std::clamp (r.velocity, 1, 127);
    note.releaseVelocity = std::clamp (r.releaseVelocity, 0, 127);

    if (r.curves == nullptr)
        return note;
    const auto& c = *r.curves;
    // The curves are as played; the editor's take processing simplifies them once and clears this.
    note.rawTake = true;

    // One point past the threshold keeps the whole curve, small values included; an empty curve
    // fails the test. Pitch values are copied unclamped, unlike the expression values.
    if (r.flags.pitch && anyValue (c.pitch, [] (double v) { return std::abs (v) > 0.005; }))
    {
        note.pitchPoints.reserve (c.pitch.size());
        for (const auto& p : c.pitch.getPoints())
        {
            model::PitchPoint pp;
            pp.time = notePosition (p.beat, r);
            pp.pitch = p.value;
            note.pitchPoints.push_back (pp);
        }
    }

    if (r.flags.pressure && anyValue (c.pressure, [] (double v) { return v > 0.01; }))
    {
        note.pressurePoints = expressionPoints (c.pressure, r);
        note.pressureEdited = true;
    }

    // Slide and pan rest at 0.5 and may move either way: 0.505 still counts as resting, 0.48 does
    // not.
    const auto awayFromCentre = [] (double v) { return std::abs (v - 0.5) > 0.01; };
    if (r.flags.slide && anyValue (c.slide, awayFromCentre))
    {
        note.slidePoints = expressionPoints (c.slide, r);
        note.slideEdited = true;
    }
    if (r.flags.pan && anyValue (c.pan, awayFromCentre))
    {
        note.panPoints = expressionPoints (c.pan, r);
        note.panEdited = true;
    }
    return note;
}
} // namespace glimmerkey::processor
