/*
 * Decides whether a press on a curve segment is a click or a drag, and updates the selection to
 * match. While undecided, end treats the release as a click, selects or toggles the segment and
 * then snaps the selected points. Once drag has decided, end does nothing, because the press has
 * either extended the selection or been handed to a bend gesture. The helpers keep one rule: a
 * selected segment has both its end points selected too.
 */
#include "pianoroll/curves/SegmentPick.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/curves/SegmentBendGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/tuning/TuningSnapActions.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr float bendStartPx = 4.0f;

// Segment i joins points i and i + 1, which is why the index is inserted along with its successor.
void selectSegmentAlone (RollSelection& selection, hits::NotePart s)
{
    selection.clearPoints();
    selection.segments.clear();
    selection.segments.insert (s.noteId, s.index);
    selection.points.insert (s.noteId, s.index);
    selection.points.insert (s.noteId, s.index + 1);
}

void addSegment (RollSelection& selection, hits::NotePart s)
{
    selection.segments.insert (s.noteId, s.index);
    selection.points.insert (s.noteId, s.index);
    selection.points.insert (s.noteId, s.index + 1);
}

/** Shift on a selected segment takes it out, with each end point no other selected segment of
    the note still holds. */
void dropSegment (RollSelection& selection, hits::NotePart s)
{
    selection.segments.erase (s.noteId, s.index);
    // A point is shared by the segments before and after it. With segments 1 and 2 selected,
    // dropping 1 removes point 1 but keeps point 2, which segment 2 still uses.
    for (const int point : { s.index, s.index + 1 })
        if (! selection.segments.contains (s.noteId, point - 1) && ! selection.segments.contains (s.noteId, point))
            selection.points.erase (s.noteId, point);
}
} // namespace

SegmentPickGesture::SegmentPickGesture (hits::NotePart s, const RollPress& press) : segment (s), pressedAt (press.point())
{
}

void SegmentPickGesture::drag (const RollContext& context, const RollPress& press)
{
    // A distance of exactly 4 px still counts as a click.
    if (decided || ! std::isfinite (press.x) || ! std::isfinite (press.y) || press.point().getDistanceFrom (pressedAt) <= bendStartPx)
        return;
    // Set before the early returns below, so the release is no click even when the note has gone
    // and no bend starts.
    decided = true;
    auto& selection = context.state.selection;
    if (press.mods.isShiftDown() && selection.points.size() >= 2)
    {
        addSegment (selection, segment);
        selection.notes.insert (segment.noteId);
        context.host.repaintRoll();
        return;
    }
    if (context.model.notes().findById (segment.noteId) == nullptr)
        return;
    if (press.mods.isShiftDown())
        addSegment (selection, segment);
    else
        selectSegmentAlone (selection, segment);
    selection.primaryId = segment.noteId;
    // After the hand-over the slot holds the bend, and only the arguments are used from here on,
    // not this gesture's members.
    context.gestures.handOver (context, std::make_unique<SegmentBendGesture> (context, segment.noteId, segment.index));
    // This event is the bend's first step.
    context.gestures.drag (context, press);
}

void SegmentPickGesture::end (const RollContext& context, const RollPress& press)
{
    if (decided)
        return;
    const auto* note = context.model.notes().findById (segment.noteId);
    // The note may have changed since the press, so the segment must still have both its points.
    if (note == nullptr || segment.index < 0 || segment.index + 1 >= (int) note->pitchPoints.size())
        return;
    auto& selection = context.state.selection;
    selection.primaryId = segment.noteId;
    if (! press.mods.isShiftDown())
    {
        selection.notes.clear();
        selectSegmentAlone (selection, segment);
    }
    else if (selection.segments.contains (segment.noteId, segment.index))
        dropSegment (selection, segment);
    else
        addSegment (selection, segment);
    selection.notes.insert (segment.noteId);
    // The picked points land on the snap tuning, as one undo step when that moves them.
    if (auto* seq = context.model.model(); seq != nullptr && ! selection.points.empty() && PitchGrid::pitchSnapApplies (context.state.grid))
    {
        model::EditTransaction snap (*seq);
        // The transaction is committed only when the snap moved something, so a plain selection
        // adds no undo step.
        if (tuningactions::tuneSnapSelectedPoints (context, *seq) > 0)
            snap.commit();
    }
    context.model.syncNotes();
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll
