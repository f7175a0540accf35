#include "pianoroll/curves/PointDragGesture.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/curves/CurveValueLimits.h"
#include "pianoroll/curves/PointEnds.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/notes/AuditionExpression.h"
#include "pianoroll/notes/NoteAudition.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "theory/TuningDefinition.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr double shortestNote = 1.0 / 64.0;
constexpr double endGap = 1.0 / 128.0;


/** The shortest length that keeps a point `offset` beats from the fixed edge off that edge. */
double keepClearOf (double offset) noexcept { return juce::jmax (offset / 0.998, offset + endGap); }

void scaleHandles (std::vector<model::PitchPoint>& points, double ratio)
{
    for (auto& p : points)
    {
        p.handleInX *= ratio;
        p.handleOutX *= ratio;
    }
}

void reanchor (const RollContext& context, int noteId)
{
    if (! context.hooks.lfoDialogEditsNote (noteId))
        context.hooks.reanchorNoteLfos (noteId);
}
} // namespace

PointDragGesture::PointDragGesture (const RollContext& context, const Press& p, const RollPress& press)
    : EditingGesture (context), pressed (p), pressPoint (press.point()), downX (press.x), anchorY (press.y), group (p.timingOnlyNotes)
{
    auto& drag = context.state.curveEdit.pointDrag;
    drag.active = true;
    drag.index = pressed.index;
    context.state.curveEdit.dragEditedIds = { pressed.noteId };
}

bool PointDragGesture::movesAsGroup (const RollContext& context) const
{
    const int tool = context.state.tool.tool;
    const auto count = context.state.selection.points.size();
    return (tool == toolPencil || tool == toolPoint) && ! pressed.timeOnly && count > 0
           && (pressed.endKind != 0 || count > 2 || (count == 2 && pressed.selectedPointsDrag));
}

bool PointDragGesture::endsOpenLfoSpan (const RollContext& context) const
{
    // The points before the span keep their indexes while the generator previews into the note;
    // the span's last point is known by its time at the press.
    double start = 0.0, end = 0.0;
    if (! context.hooks.lfoDialogEditsNote (pressed.noteId)
        || ! context.state.curveEdit.lfoRange.rangeTimes (pressed.noteId, start, end))
        return false;
    return pressed.index == context.state.curveEdit.lfoRange.first || std::abs (pressed.startTime - end) <= 0.005;
}

bool PointDragGesture::step (const RollContext& context, const RollPress& press)
{
    // The point waits until the pointer has gone more than four pixels (rounded) from the press,
    // as a note's edges do: a press on the first point that wobbles a pixel or two (or a drag
    // event of no distance) would otherwise snap the note's start to the grid, for a click.
    if (! moved && ! (press.point().getDistanceFrom (pressPoint) >= (float) dragThreshold::pointClick + 0.5f))
        return false;
    auto* seq = sequence();
    const auto found = curveGeometry::noteWithPoint (seq, pressed.noteId, pressed.index, press);
    if (! found)
        return false;
    const auto& note = *found;
    const auto g = context.surface.geometry();
    const auto screen = hits::noteScreen (g, note);
    if (screen.width <= 0.0f || note.lengthBeats <= 0.0)
        return false;

    double t = (press.x - screen.x) / screen.width;
    if (! bypassesTimeSnap (press.mods))
        t = (snapBeat (context, t * note.lengthBeats + note.startBeat, false) - note.startBeat) / note.lengthBeats;

    const bool ctrl = bypassesPitchSnap (press.mods);
    const double raw = g.pixelsToSemitones (press.y - anchorY) + pressed.startValue;
    const auto limited = curveValues::limit (context, note.noteNumber, note.effectivePitch(), raw, ctrl);
    const int range = curveGeometry::bendRange (context);
    context.state.hover.gestureHint = limited.heldByBendRange
                                          ? curveValues::bendLimitHint (range, theory::noteNameWithOctave (note.noteNumber))
                                          : juce::String();
    const double value = pressed.timeOnly ? pressed.startValue : limited.value;

    moved = true;
    if (movesAsGroup (context))
        return groupStep (context, press, value);

    const int last = (int) note.pitchPoints.size() - 1;
    const bool rebase = pressed.index == 0 && last > 0;
    if (pressed.index == last && last > 0)
        moveLastPoint (note, t, value);
    else if (pressed.index == 0 && last > 0)
        moveFirstPoint (note, t, value);
    else if (endsOpenLfoSpan (context))
    {
        // The open LFO generator's span is held by its end points: they stay in place in the
        // curve's order, whatever Alt says, so the span keeps its points.
        seq->movePitchPointBetweenNeighbours (pressed.noteId, pressed.index, juce::jlimit (0.0, 1.0, t), value);
    }
    else
    {
        if (! bypassesTimeSnap (press.mods) && last > 0)
        {
            const auto& points = note.pitchPoints;
            const double lo = pressed.index > 0 ? points[(size_t) pressed.index - 1].time + 1e-4 : 0.0;
            const double hi = pressed.index < last ? points[(size_t) pressed.index + 1].time - 1e-4 : 1.0;
            t = lo <= hi ? juce::jlimit (lo, hi, t) : points[(size_t) pressed.index].time;
        }
        const int moved = seq->movePitchPoint (pressed.noteId, pressed.index, juce::jlimit (0.0, 1.0, t), value);
        if (moved >= 0 && moved != pressed.index)
        {
            auto& selection = context.state.selection;
            if (selection.points.size() == 1)
            {
                selection.clearPoints();
                selection.points.insert (pressed.noteId, moved);
            }
            pressed.index = moved;
            context.state.curveEdit.pointDrag.index = moved;
        }
    }
    tail (context, note, snapToTuning (context, value), rebase, ctrl);
    followEdgeScroll (context, press);
    return true;
}

double PointDragGesture::snapToTuning (const RollContext& context, double value) const
{
    // At every step, so the curve drawn and the pitch heard while dragging are the tuning's.
    auto* seq = sequence();
    if (seq == nullptr || tuningactions::tuneSnapEditedPoints (context, *seq, editedPoints()) == 0)
        return value;
    const auto now = seq->findNote (pressed.noteId);
    if (! now || pressed.index < 0 || pressed.index >= (int) now->pitchPoints.size())
        return value;
    return now->pitchPoints[(size_t) pressed.index].pitch;
}

tuningactions::EditedPoints PointDragGesture::editedPoints() const
{
    return { pressed.noteId, pressed.index, pressed.selectedPointsDrag || pressed.endKind != 0, false, groupSnap.get() };
}

void PointDragGesture::followEdgeScroll (const RollContext& context, const RollPress& press)
{
    // The pointer's travel is measured from the press; when the view scrolls under a still
    // pointer, the press point moves with the content so the point keeps following the pointer.
    const auto g = context.surface.geometry();
    const auto scrolled = autoScrollAtEdges (context, press.x, press.y, false);
    downX -= scrolled.beats * g.pixelsPerBeat();
    anchorY -= scrolled.rows * g.rowHeight();
}

void PointDragGesture::moveLastPoint (const model::NoteData& note, double t, double value)
{
    auto points = note.pitchPoints;
    const double length = note.lengthBeats;
    double newLength = juce::jmax (shortestNote, length * t);
    if (t <= 1.0 && points.size() >= 2)
    {
        const double previous = points[points.size() - 2].time * length;
        newLength = juce::jmax (newLength, keepClearOf (previous));
    }
    std::vector<model::PitchPoint> kept;
    kept.reserve (points.size());
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        auto p = points[i];
        const double time = p.time * length / newLength;
        if (time > 0.999)
            continue;
        p.time = juce::jlimit (0.0, 0.999, time);
        kept.push_back (p);
    }
    auto end = points.back();
    end.time = 1.0;
    end.pitch = value;
    end.original = false;
    kept.push_back (end);
    if (length > 1e-4)
        scaleHandles (kept, length / newLength);
    sequence()->setNoteLength (pressed.noteId, newLength);
    sequence()->setPitchPoints (pressed.noteId, kept);
}

void PointDragGesture::moveFirstPoint (const model::NoteData& note, double t, double value)
{
    const auto& points = note.pitchPoints;
    const double start = note.startBeat, length = note.lengthBeats, end = start + length;
    double newStart = 0.0, newLength = 0.0;
    if (t < 0.0)
    {
        newStart = juce::jmax (0.0, start + length * t);
        newLength = juce::jmax (shortestNote, end - newStart);
    }
    else
    {
        newLength = juce::jmax (shortestNote, end - (start + length * t));
        const double clear = end - (start + points[1].time * length);
        newLength = juce::jmax (newLength, keepClearOf (clear));
        newStart = end - newLength;
    }
    std::vector<model::PitchPoint> kept;
    kept.reserve (points.size());
    auto first = points.front();
    first.time = 0.0;
    first.pitch = value;
    first.original = false;
    kept.push_back (first);
    for (size_t i = 1; i < points.size(); ++i)
    {
        auto p = points[i];
        const double beat = start + p.time * length;
        const double time = (beat - newStart) / newLength;
        const bool isLast = i + 1 == points.size();
        if (time < 0.001 || (! isLast && time > 0.999))
            continue;
        p.time = juce::jlimit (0.001, 1.0, time);
        p.handleInX *= length / newLength;
        p.handleOutX *= length / newLength;
        kept.push_back (p);
    }
    sequence()->setNoteTiming (pressed.noteId, newStart, newLength);
    sequence()->setPitchPoints (pressed.noteId, kept);
}

double PointDragGesture::groupPitchTravel (const RollContext& context, const RollPress& press, double value) const
{
    const auto g = context.surface.geometry();
    const auto& grid = context.state.grid;
    const double linear = g.pixelsToSemitones (press.y - anchorY);
    if (! bypassesPitchSnap (press.mods) && grid.pitchSnap)
    {
        const double step = PitchGrid (grid, context.state.scale).step();
        return std::round (linear / step) * step;
    }
    // The grabbed ends of several notes follow the pointer itself; a group of points keeps the
    // limits the pressed point met.
    return pressed.endKind != 0 ? linear : value - pressed.startValue;
}

bool PointDragGesture::groupStep (const RollContext& context, const RollPress& press, double value)
{
    auto* seq = sequence();
    if (! group.captured())
        group.capture (context, *seq);
    if (groupSnap == nullptr && context.state.grid.tuningSnap)
        groupSnap = std::make_unique<tuningsnap::RepeatedPointSnap> (tuningactions::selectedPointList (context));
    const auto g = context.surface.geometry();
    double dt = g.pixelsPerBeat() > 0.0f ? (press.x - downX) / g.pixelsPerBeat() : 0.0;
    const auto* pressedNote = group.noteAtCapture (pressed.noteId);
    if (! bypassesTimeSnap (press.mods) && pressedNote != nullptr)
    {
        const double beat = pressedNote->startBeat + pressed.startTime * pressedNote->lengthBeats;
        dt = snapBeat (context, beat + dt, false) - beat;
    }
    const double dv = groupPitchTravel (context, press, value);
    const bool ctrl = bypassesPitchSnap (press.mods);
    const int endKind = pressed.endKind;
    const bool stretch = press.mods.isShiftDown() && endKind != 0 && endKind != pointEnds::samePoint;

    model::NoteSequence::BatchScope batch (*seq);
    // Every step starts from the notes as the group first moved. The notes with selected points
    // are put back by the move itself as it writes them (one pass, instead of a restore of each
    // and then a move of each); a stretch rewrites them from there too.
    if (stretch)
        group.restore (*seq);
    else
        group.restoreTimingOnly (*seq);
    pointEnds::step (context, *seq, group, endKind, stretch, dt, dv, ctrl);
    if (! stretch)
        group.move (context, *seq, dt, dv, ctrl);
    noteAudition::bend (context, noteAudition::bendFor (context, snapToTuning (context, value)));
    // Only notes with pitch LFOs have any to keep on their curve, and a point drag gives none
    // one: asking for the rest made the refit share the cells of every note the step moved
    // (a copy of each), for nothing.
    std::vector<int> refit;
    for (const auto* note : group.notes())
        if (! note->pitchLfos.empty() && ! context.hooks.lfoDialogEditsNote (note->id))
            refit.push_back (note->id);
    if (! refit.empty())
        context.hooks.reanchorNotesLfos (refit);
    followEdgeScroll (context, press);
    return true;
}

void PointDragGesture::tail (const RollContext& context, const model::NoteData& note, double value, bool rebase, bool ctrl)
{
    auto* seq = sequence();
    if (rebase && ! ctrl)
    {
        const int before = note.noteNumber;
        if (seq->rebasePitchToCurveStart (pressed.noteId))
            if (const auto after = seq->findNote (pressed.noteId))
                pressed.startValue -= after->noteNumber - before;
    }
    // When the point crosses into another key, that key sounds afresh (the old one ends), so the
    // instrument never bends one key across a wide interval; the bend is then from the new key.
    const double heard = note.noteNumber + value + note.microPitch;
    const int heardKey = (int) std::lround (note.noteNumber + value);
    auto& audition = context.state.audition;
    if (noteAudition::sounding (context) >= 0 && heardKey >= 0 && heardKey <= 127)
    {
        if (audition.dragAuditionBentPitch >= 0 && heardKey != audition.dragAuditionBentPitch)
            noteAudition::start (context, heardKey, noteAudition::bendFor (context, heard - heardKey));
        audition.dragAuditionBentPitch = heardKey;
    }
    // The instrument hears the note's expression where the dragged point now lies.
    if (noteAudition::sounding (context) >= 0)
        if (const auto now = seq->findNote (pressed.noteId); now && pressed.index >= 0 && pressed.index < (int) now->pitchPoints.size())
            auditionexpression::sendNoteAt (context, pressed.noteId, now->pitchPoints[(size_t) pressed.index].time);
    if (const int key = noteAudition::sounding (context); key >= 0)
        noteAudition::bend (context, noteAudition::bendFor (context, heard - key));
    reanchor (context, pressed.noteId);
}

bool PointDragGesture::finish (const RollContext& context, const RollPress&)
{
    // The tuning snap lands inside this drag's transaction, so the drag and its snap undo together.
    const bool snapped = moved && sequence() != nullptr && tuningactions::tuneSnapEditedPoints (context, *sequence(), editedPoints()) > 0;
    noteAudition::stop (context);
    context.state.curveEdit.pointDrag = {};
    context.state.curveEdit.dragEditedIds.clear();
    context.state.hover.gestureHint = {};
    return snapped;
}

void PointDragGesture::rolledBack (const RollContext& context)
{
    noteAudition::stop (context);
    context.state.curveEdit.pointDrag = {};
    context.state.curveEdit.dragEditedIds.clear();
    context.state.hover.gestureHint = {};
}
} // namespace glimmerkey::pianoroll
