/*
 * Makes a click on a curve segment select that segment and its two end points. arm remembers the
 * segment at the press, and the selection changes only at the release, once it is known which
 * gesture the press became. releaseBeforeGesture decides while a gesture is active, release when
 * the arming is still there afterwards. Both let the release go on to its other steps.
 */
#include "pianoroll/curves/SegmentArming.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/AddedPointGesture.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/curves/CurvesState.h"
#include "pianoroll/curves/HandleDragGesture.h"
#include "pianoroll/curves/PointDragGesture.h"
#include "pianoroll/curves/SegmentBendGesture.h"
#include "pianoroll/curves/SegmentDragGesture.h"
#include "pianoroll/curves/SegmentPick.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/notes/BoxSelectGesture.h"
#include "pianoroll/notes/NoteMoveGesture.h"
#include "pianoroll/notes/PointBoxGesture.h"
#include "pianoroll/notes/PointInsertClickGesture.h"
#include "pianoroll/notes/SelectionMoveGesture.h"
#include "pianoroll/notes/SelectionStretchGesture.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>

namespace glimmerkey::pianoroll::segmentarming
{
namespace
{
// Returned by reference, so callers can overwrite the arming; it lives in the folder state to last
// from press to release.
hits::NotePart& armedOf (const RollContext& context)
{
    return context.registries.folderStates.get<CurvesState>().armedSegment;
}

void forget (const RollContext& context)
{
    auto& selection = context.state.selection;
    // A copy, since the stored arming is cleared below. The highlight goes only if it still shows
    // this segment, so one set by something else stays.
    const auto armed = armedOf (context);
    if (selection.activeSegmentNote == armed.noteId && selection.activeSegmentIndex == armed.index)
        selection.activeSegmentNote = selection.activeSegmentIndex = -1;
    armedOf (context) = {};
}

void selectArmed (const RollContext& context, const RollPress& release)
{
    auto& selection = context.state.selection;
    // Taken before forget clears it. As the arming is gone from here on, a second call for the
    // same release selects nothing.
    const auto segment = armedOf (context);
    forget (context);
    if (! segment.isValid() || release.mods.isShiftDown())
        return;
    // The note may have changed since the press. Segment i joins points i and i + 1, so segment 2
    // needs at least four points.
    const auto* note = context.model.notes().findById (segment.noteId);
    if (note == nullptr || segment.index + 1 >= (int) note->pitchPoints.size())
        return;
    selection.primaryId = segment.noteId;
    selection.clearPoints();
    selection.segments.clear();
    // The end points are selected along with the segment: segment 2 brings points 2 and 3.
    selection.segments.insert (segment.noteId, segment.index);
    selection.points.insert (segment.noteId, segment.index);
    selection.points.insert (segment.noteId, segment.index + 1);
    context.host.repaintRoll();
}
} // namespace

void arm (const RollContext& context, const RollPress& press)
{
    auto& selection = context.state.selection;
    // Comes before the checks, so a press that arms nothing still drops what an earlier one left.
    forget (context);
    const auto& state = context.state;
    const auto grid = context.surface.geometry().noteGridArea();
    const auto& m = press.mods;
    // Only a plain left press inside the grid's left and top edges can arm, and none while an
    // expression lane or an LFO envelope is being edited.
    if (! m.isLeftButtonDown() || m.isRightButtonDown() || state.tool.expressionLaneInEdit != 0 || state.lfo.envelopeEdit.isSet()
        || ! std::isfinite (press.x) || ! std::isfinite (press.y) || ! (press.x > grid.getX()) || ! (press.y > grid.getY()))
        return;
    // Points win over segments: a press where pointAt finds a point does not arm the segment
    // there.
    const auto segment = curveGeometry::segmentAt (context, press.x, press.y);
    // Shift at the press already keeps the selection: a Shift press adds to it, it is not replaced.
    if (segment.isValid() && ! m.isShiftDown() && ! curveGeometry::pointAt (context, press.x, press.y).isValid())
    {
        armedOf (context) = segment;
        // Lit while the button is down (a tool that picks the note may clear the look, not the arming).
        selection.activeSegmentNote = segment.noteId;
        selection.activeSegmentIndex = segment.index;
    }
}

ReleaseOutcome releaseBeforeGesture (const RollContext& context, const RollPress& release)
{
    // With no gesture active the arming is left alone, for release to use.
    if (! context.gestures.isActive() || ! armedOf (context).isValid())
        return ReleaseOutcome::goOn;
    const auto& gesture = context.state.gesture;
    // A point being added keeps the selection its release makes; a box handle's stretch is no
    // segment click.
    if (gesture.isKind (addedPointKind) || gesture.isKind (pointInsertClickKind) || gesture.isKind (selectionStretchKind)
        || gesture.isKind (pointBoxKind))
    {
        forget (context);
        return ReleaseOutcome::goOn;
    }
    // Gestures that a press on the grid can turn into and that still count as a segment click. A
    // kind in neither list falls through to the forget below, so a new grid gesture has to be
    // added here for its click to select the segment.
    const RollGestureKind* gridKinds[] = { &noteMoveKind, &selectionMoveKind, &boxSelectKind, &pitchPointDragKind,
                                           &segmentDragKind, &segmentBendKind, &segmentPickKind, &curveHandleDragKind };
    for (const auto* kind : gridKinds)
        if (gesture.isKind (*kind))
        {
            selectArmed (context, release);
            return ReleaseOutcome::goOn;
        }
    forget (context); // a panel's drag: its release ends before the segment step
    return ReleaseOutcome::goOn;
}

ReleaseOutcome release (const RollContext& context, const RollPress& release)
{
    // Does nothing to the selection when the arming has already been used or dropped, because an
    // invalid segment returns early.
    selectArmed (context, release);
    return ReleaseOutcome::goOn;
}
} // namespace glimmerkey::pianoroll::segmentarming
