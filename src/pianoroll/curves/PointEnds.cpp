/*
 * Starts one drag that grabs a pitch point in several selected notes at once, then moves the note
 * edges that follow that drag. The press runs its checks, replaces the point selection with the
 * grabbed points, and hands the gesture both the kind of grab and the notes that have no curve.
 * Each step reads the notes captured by PointGroupMove rather than the live ones, so the travel
 * counts from the captured state and does not add up from step to step. The results go straight
 * into the sequence.
 */
#include "pianoroll/curves/PointEnds.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/curves/PointDragGesture.h"
#include "pianoroll/curves/PointGroupMove.h"
#include "pianoroll/curves/PointPressSteps.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>

namespace glimmerkey::pianoroll::pointEnds
{
namespace
{
// In beats. It is the floor for both edges: a length of 1 with dt = -2 ends at 1/64, not at -1.
constexpr double shortestEndNote = 1.0 / 64.0;
constexpr int endToastMs = 2500;

// Index 0 is tested first, so the only point of a one-point curve counts as a first point. With
// four points, 0 gives firstPoints, 3 gives lastPoints, and 1 or 2 give samePoint.
int kindOf (int index, int count) noexcept
{
    if (index == 0)
        return firstPoints;
    return index == count - 1 ? lastPoints : samePoint;
}

/** Selects the grabbed point of every selected note; the notes without a curve that follow by
    their timing come back. */
std::set<int> selectGrabbedPoints (const RollContext& context, int kind, int index, int count)
{
    auto& selection = context.state.selection;
    selection.clearPoints();
    selection.segments.clear();
    std::set<int> timingOnly;
    for (const auto& note : context.model.notes())
    {
        if (! selection.isSelected (note.id))
            continue;
        const int n = (int) note.pitchPoints.size();
        if (n == 0)
        {
            // A middle point has no note edge to follow, so notes without a curve stay out of such
            // a drag.
            if (kind != samePoint)
                timingOnly.insert (note.id);
            continue;
        }
        // The last index is taken from each note's own count, since curves may differ in length.
        // On a middle grab, a note with another count gets no point selected.
        if (kind == firstPoints)
            selection.points.insert (note.id, 0);
        else if (kind == lastPoints)
            selection.points.insert (note.id, n - 1);
        else if (n == count)
            selection.points.insert (note.id, index);
    }
    return timingOnly;
}
} // namespace

// Each check comes before selectGrabbedPoints, the first call that changes the selection, so a
// press refused here leaves the selection as it was.
bool press (const RollContext& context, const RollPress& press)
{
    auto& selection = context.state.selection;
    const auto& m = press.mods;
    if (context.state.tool.tool != toolPencil || context.state.tool.expressionLaneInEdit != 0 || selection.notes.size() < 2
        || ! m.isLeftButtonDown() || m.isRightButtonDown() || m.isShiftDown() || context.model.model() == nullptr
        || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    const auto point = curveGeometry::pointAt (context, press.x, press.y);
    if (! point.isValid() || ! selection.isSelected (point.noteId))
        return false;
    const auto* pressed = context.model.notes().findById (point.noteId);
    const int count = pressed != nullptr ? (int) pressed->pitchPoints.size() : 0;
    if (count == 0 || point.index < 0 || point.index >= count)
        return false;

    const int kind = kindOf (point.index, count);
    // A copy, because the audition below still needs the note as pressed after the gesture has
    // begun and the origin points have been handled.
    const auto copy = *pressed;
    auto timingOnly = selectGrabbedPoints (context, kind, point.index, count);
    selection.primaryId = point.noteId;

    PointDragGesture::Press grabbed;
    grabbed.noteId = point.noteId;
    grabbed.index = point.index;
    grabbed.startTime = copy.pitchPoints[(size_t) point.index].time;
    grabbed.startValue = curveGeometry::shownValue (copy, point.index);
    grabbed.endKind = kind;
    grabbed.timingOnlyNotes = std::move (timingOnly);
    context.gestures.begin (context, std::make_unique<PointDragGesture> (context, grabbed, press));
    pointPress::fixSelectedOriginPoints (context);
    pointPress::auditionPoint (context, copy, grabbed.startValue);
    context.state.gesture.hold.cancel();

    if (kind == firstPoints)
        context.showToast ("Moving the first point of every selected note  -  Shift: stretch the notes", endToastMs);
    else if (kind == lastPoints)
        context.showToast ("Moving the last point of every selected note  -  Shift: stretch the notes", endToastMs);
    context.host.repaintRoll();
    return true;
}

void step (const RollContext& context, model::NoteSequence& sequence, const PointGroupMove& group, int kind,
           bool stretch, double dt, double dv, bool noSnap)
{
    if (kind != firstPoints && kind != lastPoints)
        return;
    const double range = curveGeometry::bendRange (context);
    const auto& scale = context.state.scale;
    const PitchGrid pitchGrid (context.state.grid, scale);
    const bool onScale = ! noSnap && scale.highlight && scale.lock && ! pitchGrid.usesEdoGrid();

    for (const auto* captured : group.notes())
    {
        const auto& copy = *captured;
        const int noteId = copy.id;
        const bool timingOnly = group.movesByTimingOnly (noteId);
        // Without stretch, a note with a curve is left alone here; PointGroupMove::move is what
        // carries its points.
        if (! timingOnly && ! stretch)
            continue;
        const double s = copy.startBeat, l = copy.lengthBeats;
        double start = s, length = 0.0;
        if (kind == lastPoints)
            length = juce::jmax (l + dt, shortestEndNote);
        else
        {
            // The end stays put and only the start moves. With s = 1 and l = 2, dt = -1.5 gives
            // start 0 and length 3, while dt = 3 stops the start 1/64 beat before the end.
            start = s + dt < 0.0 ? 0.0 : juce::jmin (s + l - shortestEndNote, s + dt);
            length = s + l - start;
        }
        if (timingOnly)
        {
            if (kind == lastPoints)
                sequence.setNoteLength (noteId, length);
            else
                sequence.setNoteTiming (noteId, start, length);
            continue;
        }

        // Stretched: the curve keeps its shape over the new span; the grabbed end takes the travel.
        auto record = copy;
        // Point times are fractions of the note's length, so changing only the span scales the
        // curve with it.
        record.startBeat = start;
        record.lengthBeats = length;
        if (! record.pitchPoints.empty())
        {
            const int index = kind == lastPoints ? (int) record.pitchPoints.size() - 1 : 0;
            // The group knows only the selected points; for another point the value is worked out
            // from the captured copy.
            const auto atPress = group.pointAtPress (noteId, index);
            double v = (atPress ? atPress->second : curveGeometry::shownValue (copy, index)) + dv;
            // NaN would pass through both limits below, as its comparisons are false.
            if (! std::isfinite (v))
                v = 0.0;
            v = juce::jlimit (-range, range, v);
            // Keeps the sounding pitch within MIDI 0 to 127: on note 120 an offset of 12 becomes
            // 7.
            v = juce::jlimit ((double) -copy.noteNumber, (double) (127 - copy.noteNumber), v);
            if (onScale)
                v = pitchGrid.snapOffsetToScale (copy.noteNumber, v);
            auto& p = record.pitchPoints[(size_t) index];
            p.pitch = v;
            p.original = false;
        }
        sequence.replaceNote (noteId, record);
    }
}
} // namespace glimmerkey::pianoroll::pointEnds
