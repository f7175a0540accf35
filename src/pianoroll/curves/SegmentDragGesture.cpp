/*
 * Moves two neighbouring pitch points as one segment and refits the note around them, and also
 * runs the timer that turns a held press into a whole-note selection. The constructor takes a
 * snapshot of the note, and each step rebuilds timing and points from that snapshot plus the
 * pointer's distance from the anchor. Pitch is limited and snapped first, then the shift in beats,
 * then the note's edges, and last the points' fractions of the new length. The highlight, the hint
 * and the audition live in shared state, which finish and rolledBack clear by the same route.
 */
#include "pianoroll/curves/SegmentDragGesture.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "platform/Clock.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** How close, in beats, a moved end point may come to the point beside it. */
constexpr double neighbourGap = 1.0 / 1024.0;
constexpr std::uint32_t wholeNoteHoldMs = 1300;
} // namespace

TickResult finishSegmentHold (const RollContext& context)
{
    auto& hold = context.state.curveEdit.noteHold;
    if (! hold.armed || ! hold.segmentHold)
        return {};
    context.host.repaintRoll();
    if (platform::Clock::elapsedMs (hold.startMs, context.nowMs()) < wholeNoteHoldMs)
        return { true, false };
    // The id is read before the reset because hold refers to the shared state itself.
    const int noteId = hold.noteId;
    hold = {};
    auto& selection = context.state.selection;
    selection.clearPoints();
    selection.segments.clear();
    if (const auto* note = context.model.notes().findById (noteId))
        for (int i = 0; i < (int) note->pitchPoints.size(); ++i)
            selection.points.insert (noteId, i);
    selection.wholeNoteSelection = true;
    context.state.layoutStale = true;
    return {};
}

// The base class takes over the adopted transaction. If the note is missing, has no length or
// lacks either end point, the gesture stays invalid: nothing is shown as dragged and step changes
// nothing.
SegmentDragGesture::SegmentDragGesture (const RollContext& context, int noteId_, int first_, juce::Point<float> anchor,
                                        std::unique_ptr<model::EditTransaction> adopted)
    : EditingGesture (context, std::move (adopted)), noteId (noteId_), first (first_), anchorX (anchor.x), anchorY (anchor.y)
{
    if (const auto* note = context.model.notes().findById (noteId);
        note != nullptr && first >= 0 && first + 1 < (int) note->pitchPoints.size() && note->lengthBeats > 0.0)
    {
        noteNumber = note->noteNumber;
        start = note->startBeat;
        length = note->lengthBeats;
        // The snapshot is never modified afterwards. Starting from it each time keeps rounding
        // from adding up and lets the segment return exactly when the pointer does.
        pressPoints = note->pitchPoints;
        valid = true;
    }
    auto& shown = context.state.curveEdit.segmentDrag;
    shown = { valid, noteId, first, first + 1 };
    context.state.curveEdit.dragEditedIds = { noteId };
}

bool SegmentDragGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (! valid || seq == nullptr || ! seq->findNote (noteId) || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    const auto g = context.surface.geometry();
    const auto& mods = press.mods;
    const bool ctrl = bypassesPitchSnap (mods);

    const double linear = g.pixelsToSemitones (press.y - anchorY);
    const double range = curveGeometry::bendRange (context);
    const PitchGrid grid (context.state.grid, context.state.scale);
    // The segment travels by whole rows of the pitch grid: semitones, or an equal division's steps.
    const double step = grid.step();
    // With a step of 1, a pull of 2.6 semitones becomes 3. Ctrl, or a grid without a positive
    // step, leaves the pull as it is.
    const double semitones = ctrl || ! (step > 0.0) ? linear : std::round (linear / step) * step;
    const auto& scale = context.state.scale;
    bool held = false;
    // Each end is limited on its own, first to the bend range and then to notes 0 to 127, so a
    // segment can change slope at a limit. With a range of 12, ends at 10 and 0 raised by 4 become
    // 12 and 4. A limit met by either end sets the hint.
    const auto limitValue = [&] (double v) {
        const double bent = juce::jlimit (-range, range, v);
        const double inRange = juce::jlimit ((double) -noteNumber, (double) (127 - noteNumber), bent);
        held = held || bent != v || inRange != bent;
        // The scale snap works on absolute note numbers, so the offset is added to the note and
        // taken off again afterwards. Ctrl and equal-division grids skip it.
        if (! ctrl && scale.highlight && scale.lock && ! grid.usesEdoGrid())
            return (double) grid.snapToScale (noteNumber + (int) std::lround (inRange)) - noteNumber;
        return inRange;
    };
    const size_t a = (size_t) first, b = a + 1, last = pressPoints.size() - 1;
    const double valueA = limitValue (pressPoints[a].pitch + semitones);
    const double valueB = limitValue (pressPoints[b].pitch + semitones);
    context.state.hover.gestureHint = held ? "Max pitch bend range reached (+/-" + juce::String ((int) range) + "st)" : juce::String();

    // The two points travel by one amount: A lands on the grid, and neither passes the points
    // beside the segment (a first point stops at beat 0, a last one never).
    const auto beatOf = [this] (size_t i) { return start + length * pressPoints[i].time; };
    double beats = g.pixelsPerBeat() > 0.0f ? (press.x - anchorX) / g.pixelsPerBeat() : 0.0;
    // Only A is snapped, and the resulting shift is applied to both points, which keeps the
    // segment's width. If A at beat 1.25 is pulled by 0.6 and the grid puts 1.85 on 1.75, both
    // points move by 0.5.
    if (! bypassesTimeSnap (mods))
        beats = snapBeat (context, beatOf (a) + beats, false) - beatOf (a);
    // The limits are shifts, not positions. They come after the snap because a grid line may lie
    // beyond the neighbouring point.
    const double lowest = a > 0 ? beatOf (a - 1) + neighbourGap - beatOf (a) : -beatOf (a);
    beats = juce::jmax (beats, lowest);
    if (b < last)
        beats = juce::jmin (beats, beatOf (b + 1) - neighbourGap - beatOf (b));

    std::vector<double> beatsOf (pressPoints.size());
    for (size_t i = 0; i < pressPoints.size(); ++i)
        beatsOf[i] = beatOf (i) + (i == a || i == b ? beats : 0.0);
    // The note spans its points: the moved segment carries the edge it ends on.
    const double end = start + length;
    // Example: a note at beat 4, two beats long, has points at 0, 0.5 and 1. Moving its first
    // segment by half a beat puts the points on 4.5, 5.5 and 6, so the note starts at 4.5 with
    // length 1.5 and the times become 0, 0.667 and 1.
    const double newStart = juce::jmax (0.0, a == 0 ? beatsOf[a] : juce::jmin (start, beatsOf.front()));
    const double newEnd = b == last ? beatsOf[b] : juce::jmax (end, beatsOf.back());
    const double newLength = juce::jmax (shortestDraggedLength, newEnd - newStart);

    auto points = pressPoints;
    for (size_t i = 0; i < points.size(); ++i)
    {
        auto& p = points[i];
        p.time = juce::jlimit (0.0, 1.0, (beatsOf[i] - newStart) / newLength);
        // Handles are fractions of the note: they keep their length in beats as the note changes.
        p.handleInX *= length / newLength;
        // When the length goes from 2 to 4 beats, a handle of 0.25 becomes 0.125, which is half a
        // beat both times.
        p.handleOutX *= length / newLength;
    }
    points[a].pitch = valueA;
    points[b].pitch = valueB;
    // Both ends now hold dragged values, so neither counts as an automatic point any more.
    points[a].original = points[b].original = false;
    seq->setNoteTiming (noteId, newStart, newLength);
    seq->setPitchPoints (noteId, points);
    moved = true;

    // A note that is already sounding follows the segment's first point. The bend is measured from
    // the sounding key, which need not be the note's own number.
    if (const int key = noteAudition::sounding (context); key >= 0)
    {
        noteAudition::bend (context, noteAudition::bendFor (context, noteNumber + valueA - key));
        context.state.audition.dragAuditionBentPitch = (int) std::lround (noteNumber + valueA);
    }
    const auto scrolled = autoScrollAtEdges (context, press.x, press.y, false);
    // The anchor is kept in screen pixels, so it has to follow the scrolled content. Otherwise the
    // next step would measure the drag from the wrong place.
    anchorX -= scrolled.beats * g.pixelsPerBeat();
    anchorY -= scrolled.rows * g.rowHeight();
    if (! context.hooks.lfoDialogEditsNote (noteId))
        context.hooks.reanchorNoteLfos (noteId);
    return true;
}

void SegmentDragGesture::clearShown (const RollContext& context) const
{
    noteAudition::stop (context);
    context.state.curveEdit.segmentDrag = {};
    context.state.curveEdit.dragEditedIds.clear();
    context.state.hover.gestureHint = {};
}

// A press that never moved the segment skips the tuning snap. The result tells whether the snap
// changed anything, and the shared state is cleared in either case.
bool SegmentDragGesture::finish (const RollContext& context, const RollPress&)
{
    // The two points land on the snap tuning inside the drag's undo step.
    const bool snapped = moved && sequence() != nullptr
                         && tuningactions::tuneSnapEditedPoints (context, *sequence(), { noteId, first, true, false }) > 0;
    clearShown (context);
    return snapped;
}

void SegmentDragGesture::rolledBack (const RollContext& context)
{
    clearShown (context);
}
} // namespace glimmerkey::pianoroll
