/*
 * Puts a new pitch point where an empty grid press lands, on the primary note if it still exists
 * or else on a very short note made for it. The constructor works out the beat, picks one of the
 * two branches and then calls publishNow(). A branch stores the note id and point index only after
 * its point is in, so a press that placed nothing leaves both at -1. step() reads that pair: once
 * the pointer has moved far enough it passes the open transaction to a HandleDragGesture, which
 * keeps press and pull in one undo step.
 */
#include "pianoroll/curves/AddedPointGesture.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/HandleDragGesture.h"
#include "pianoroll/curves/PointInsertion.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/tuning/TuningSnapActions.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Finds the new point again by its time, since the insertion reports only success and not an
// index. With points at 0, 0.5 and 1, a t of 0.5 gives 1. The strict comparison keeps the earlier
// of two equally near points, and a note without points gives -1.
int nearestPointIndex (const model::NoteData& note, double t)
{
    int nearest = -1;
    for (int i = 0; i < (int) note.pitchPoints.size(); ++i)
        if (nearest < 0 || std::abs (note.pitchPoints[(size_t) i].time - t) < std::abs (note.pitchPoints[(size_t) nearest].time - t))
            nearest = i;
    return nearest;
}
} // namespace

AddedPointGesture::AddedPointGesture (const RollContext& context, const RollPress& press)
    : EditingGesture (context), downX (press.x), downY (press.y), downMods (press.mods)
{
    auto* seq = sequence();
    if (seq == nullptr || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return;
    const auto g = context.surface.geometry();
    double beat = juce::jmax (0.0, g.xToBeat (press.x));
    if (! press.mods.isShiftDown())
        beat = juce::jmax (0.0, snapBeat (context, beat, false));
    // The clamp to 0 lets an infinite beat through, so it is stopped here before it can become a
    // note start or length.
    if (! std::isfinite (beat))
        return;
    // The primary id can outlive its note, so it counts only when the sequence still finds it;
    // otherwise the press makes a new note.
    const int primary = context.state.selection.primaryId;
    if (primary >= 0 && seq->findNote (primary))
        addToNote (context, press, primary, beat);
    else
        makeNote (context, press, beat);
    publishNow (context);
}

void AddedPointGesture::addToNote (const RollContext& context, const RollPress& press, int id, double beat)
{
    auto* seq = sequence();
    const auto note = seq->findNote (id);
    const auto g = context.surface.geometry();
    const double base = note->effectivePitch();
    const bool ctrl = bypassesPitchSnap (press.mods);
    // Semitones between the press and the note's row centre, measured at the note's own pitch; a
    // point's value is relative to that pitch.
    double offset = g.pixelsToSemitonesAt (base, press.y - hits::noteScreen (g, *note).centre);
    if (! std::isfinite (offset))
        return;
    if (! ctrl && context.state.grid.pitchSnap)
        offset = PitchGrid (context.state.grid, context.state.scale).snapDelta (base, offset);
    if (! ctrl)
        offset = curvePoints::offsetOnScale (context, *note, offset);

    // A press past the note's end grows the note to reach it; its curve keeps its beats.
    if (beat > note->startBeat + note->lengthBeats)
        seq->setNoteLength (id, beat - note->startBeat);
    // Read again because findNote returns a copy, and the earlier one still has the old length. A
    // note from beat 4 with length 2, pressed at beat 7, grows to length 3 and gets t = 1; a press
    // before the start is held at t = 0.
    const auto grown = seq->findNote (id);
    const double t = juce::jlimit (0.0, 1.0, (beat - grown->startBeat) / juce::jmax (grown->lengthBeats, 1e-9));
    if (! curvePoints::insertPitchPoint (context, *seq, id, t, offset))
        return;
    tuningactions::tuneSnapPointAtTime (context, *seq, id, t);

    noteId = id;
    pointIndex = nearestPointIndex (*seq->findNote (id), t);
    auto& selection = context.state.selection;
    selection.clearPoints();
    selection.segments.clear();
    if (pointIndex >= 0)
        selection.points.insert (id, pointIndex);
}

void AddedPointGesture::makeNote (const RollContext& context, const RollPress& press, double beat)
{
    auto* seq = sequence();
    const auto g = context.surface.geometry();
    const PitchGrid grid (context.state.grid, context.state.scale);
    const double pitch = grid.usesEdoGrid() ? grid.snapToDivision (g.yToNearestPitch (press.y))
                                            : (double) grid.snapToScale (g.yToNoteNumber (press.y));
    if (! std::isfinite (pitch))
        return;
    // A note key is a whole number, so on an EDO grid the rest goes into the micro pitch: 60.4
    // becomes key 60 with +0.4, and 60.6 becomes key 61 with -0.4.
    const int key = juce::jlimit (0, 127, (int) std::lround (pitch));
    const int id = seq->createNote (key, beat, shortestPressedLength);
    if (grid.usesEdoGrid())
        seq->setMicroPitch (id, pitch - key);
    noteDesign::applyNewNoteExpression (context, id);
    noteDesign::applyCurrentDesign (context, id);
    noteDesign::applyRowColour (context, id, key);
    // Time 0 makes this the note's first point, which is why index 0 can be stored below without a
    // search.
    seq->insertPitchPoint (id, 0.0, 0.0);
    tuningactions::tuneSnapNotes (context, *seq, { id });

    noteId = id;
    pointIndex = 0;
    auto& selection = context.state.selection;
    selection.primaryId = id;
    selection.clearPoints();
    selection.segments.clear();
    selection.points.insert (id, 0);
}

bool AddedPointGesture::step (const RollContext& context, const RollPress& press)
{
    // The distance is taken from the original press, not from the last move, so a slow drag adds
    // up until it passes the threshold.
    if (noteId < 0 || pointIndex < 0 || ! std::isfinite (press.x) || ! std::isfinite (press.y)
        || std::hypot (press.x - downX, press.y - downY) <= dragThreshold::handlePull)
        return false;
    // Far enough: the drag pulls handles out of the new point, in the same undo step.
    const RollPress down { downX, downY, downMods, 1 };
    HandleDragGesture::Press pull { noteId, pointIndex, false, true, false };
    auto next = std::make_unique<HandleDragGesture> (context, pull, down, takeTransaction());
    // Cleared after the pull has copied it: another step() here would otherwise hand over a
    // transaction this gesture no longer holds.
    noteId = -1;
    context.gestures.handOver (context, std::move (next));
    // The move that crossed the threshold is passed on too, so the new gesture acts on it without
    // waiting for the next one.
    context.gestures.drag (context, press);
    return false;
}
} // namespace glimmerkey::pianoroll
