/*
 * Hit-tests and edits the range curve that the LFO generator rides on. A left press either starts
 * a point drag or a bend, or places a point through placePoint and setPoint; a right press removes
 * one. Edits are made on a copy of the points and sent through push to the generator's editRange
 * callback, so nothing here writes the shared range state directly. That state, in
 * curveEdit.lfoRange, is read again on each call, and isOpen must hold before its indexes are
 * used.
 */
#include "pianoroll/lfogen/LfoRangeCurve.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/lfogen/LfoGeneratorState.h"
#include "pianoroll/lfogen/LfoRangeGestures.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>

namespace glimmerkey::pianoroll::lfoRange
{
namespace
{
constexpr float rangePointRadius = 12.0f;
constexpr float rangeCurveBand = 12.0f;
// In fractions of the note's length, not beats: on a 4 beat note it comes to 0.0004 beat.
constexpr double insideEnds = 1e-4;

const auto& rangeOf (const RollContext& context) { return context.state.curveEdit.lfoRange; }

// A note without length is refused too, since placePoint divides by the length.
const model::NoteData* rangeNote (const RollContext& context)
{
    if (! isOpen (context))
        return nullptr;
    const auto* note = context.model.notes().findById (rangeOf (context).noteId);
    return note != nullptr && note->lengthBeats > 0.0 ? note : nullptr;
}

// Needs an open range, because it indexes the points unchecked. With a span of 0.25 to 0.75,
// 0.25005 counts as being on the end and 0.2502 as inside.
bool strictlyInside (const RollContext& context, double t)
{
    const auto& r = rangeOf (context);
    const auto& p = r.originalPoints;
    return t > p[(size_t) r.first].time + insideEnds && t < p[(size_t) r.last].time - insideEnds;
}

bool leftPress (const juce::ModifierKeys& m)
{
    return m.isLeftButtonDown() && ! m.isRightButtonDown() && ! m.isMiddleButtonDown();
}
} // namespace

// Besides the open flag this guarantees 0 <= first < last < size and a callback to send edits to.
// The other functions lean on it for their unchecked indexing.
bool isOpen (const RollContext& context)
{
    const auto& r = rangeOf (context);
    return r.open && r.noteId >= 0 && r.first >= 0 && r.first < r.last && r.last < (int) r.originalPoints.size()
           && context.registries.folderStates.get<LfoGeneratorState>().editRange != nullptr;
}

// A reference to the live state: copy it before editing, or to remember the curve as it is now.
const std::vector<model::PitchPoint>& points (const RollContext& context) { return rangeOf (context).originalPoints; }

// A point's time is a fraction of the note's width and its pitch an offset from the note's
// effective pitch. For a note drawn from x 100 with width 200, time 0.25 lies at x 150.
juce::Point<float> pointOnScreen (const RollContext& context, const model::NoteData& note, const model::PitchPoint& p)
{
    const auto g = context.surface.geometry();
    const auto s = hits::noteScreen (g, note);
    return { s.x + s.width * (float) p.time, s.centre + g.semitonesToPixelsAt (note.effectivePitch(), p.pitch) };
}

int pointAt (const RollContext& context, float x, float y)
{
    const auto* note = rangeNote (context);
    if (note == nullptr)
        return -1;
    const auto& r = rangeOf (context);
    // A span that takes no time has no inside to shape.
    if (! (r.originalPoints[(size_t) r.last].time > r.originalPoints[(size_t) r.first].time))
        return -1;
    int best = -1;
    // Starts at the radius and is compared with a strict less-than, so a point exactly 12 px away
    // is missed and the earlier of two equally near points stays.
    float nearest = rangePointRadius;
    for (int i = r.first + 1; i < r.last; ++i)
    {
        const float d = pointOnScreen (context, *note, r.originalPoints[(size_t) i]).getDistanceFrom ({ x, y });
        if (d < nearest)
        {
            nearest = d;
            best = i;
        }
    }
    return best;
}

// Segment is written only when the result is true, whereas onCurve may already be set when the
// result is false.
bool insertHitTest (const RollContext& context, float x, float y, int& segment, bool& onCurve)
{
    const auto* note = rangeNote (context);
    if (note == nullptr)
        return false;
    const auto g = context.surface.geometry();
    const auto s = hits::noteScreen (g, *note);
    // Written as a negation so that a NaN width is refused as well; it also keeps the division
    // below away from zero.
    if (! (s.width > 1.0f))
        return false;
    const double f = (x - s.x) / s.width;
    if (! strictlyInside (context, f))
        return false;
    const auto& r = rangeOf (context);
    // A press on a curve point of another note, or on one of this note's points on or outside the
    // span's ends, is not taken by the range.
    if (const auto point = curveGeometry::pointAt (context, x, y); point.isValid())
    {
        if (point.noteId != r.noteId || point.index >= (int) note->pitchPoints.size()
            || ! strictlyInside (context, note->pitchPoints[(size_t) point.index].time))
            return false;
    }
    const double base = note->effectivePitch();
    // Both curves are measured at the pointer's own time, so the distance is vertical only. The
    // note's curve counts as well because the preview can draw it away from the range curve.
    const float onNote = s.centre + g.semitonesToPixelsAt (base, model::evaluatePitchCurve (note->pitchPoints, f));
    const float onRange = s.centre + g.semitonesToPixelsAt (base, model::evaluatePitchCurve (r.originalPoints, f));
    onCurve = std::abs (y - onNote) <= rangeCurveBand || std::abs (y - onRange) <= rangeCurveBand;
    if (! onCurve && hits::noteIdAt (context, x, y) != r.noteId)
        return false;
    segment = r.first;
    // The last point at or before the pointer starts the segment. With the span's points at 0,
    // 0.25, 0.5 and 1, a press at 0.6 gives the segment starting at 0.5.
    for (int i = r.first; i < r.last; ++i)
        if (r.originalPoints[(size_t) i].time <= f)
            segment = i;
    return true;
}

void placePoint (const RollContext& context, float x, float y, const juce::ModifierKeys& mods)
{
    const auto* note = rangeNote (context);
    if (note == nullptr)
        return;
    const auto g = context.surface.geometry();
    const auto s = hits::noteScreen (g, *note);
    const double width = note->lengthBeats * g.pixelsPerBeat();
    double t = width > 0.0 ? juce::jlimit (0.0, 1.0, (x - s.x) / width) : 0.0;
    if (! mods.isShiftDown())
    {
        // The snap is done in beats and turned back into a fraction. On a note at beat 4 with
        // length 2, t 0.3 is beat 4.6; if that snaps to 4.5, t becomes 0.25. Should the span start
        // at 0.25, the snapped point would fall on its end and be refused by setPoint, so the
        // unsnapped 0.3 is kept.
        const double beat = snapBeat (context, note->startBeat + t * note->lengthBeats, false);
        const double snapped = juce::jlimit (0.0, 1.0, (beat - note->startBeat) / note->lengthBeats);
        if (strictlyInside (context, snapped))
            t = snapped;
    }
    const double base = note->effectivePitch();
    double v = g.pixelsToSemitonesAt (base, y - s.centre);
    const bool ctrl = mods.isCtrlDown();
    const auto& grid = context.state.grid;
    const auto& scale = context.state.scale;
    const PitchGrid pitchGrid (grid, scale);
    // The pitch grid comes first and the scale second, so the scale has the last word when both
    // are on. An EDO grid skips the scale step.
    if (! ctrl && grid.pitchSnap)
        v = pitchGrid.snapDelta (base, v);
    if (! ctrl && scale.highlight && scale.lock && ! pitchGrid.usesEdoGrid())
        v = pitchGrid.snapOffsetToScale (note->noteNumber, v);
    setPoint (context, t, v);
}

void setPoint (const RollContext& context, double t, double v)
{
    // The one gate for placed points: strictlyInside rejects the span's ends and everything beyond
    // them.
    if (! isOpen (context) || ! std::isfinite (t) || ! std::isfinite (v) || ! strictlyInside (context, t))
        return;
    const auto& r = rangeOf (context);
    auto edited = r.originalPoints;
    // Changing the near point instead of inserting avoids two points at practically the same time.
    // It keeps its own time and takes only the pitch.
    for (int i = r.first + 1; i < r.last; ++i)
        if (std::abs (edited[(size_t) i].time - t) <= insideEnds)
        {
            edited[(size_t) i].pitch = v;
            // If this stayed set, a later bend would replace the chosen pitch with the value
            // evaluated from the curve.
            edited[(size_t) i].original = false;
            push (context, edited, i, 0);
            return;
        }
    // Without an interior point at or after t, the new one goes just before the span's last point.
    // For a span of 0, 0.5 and 1 and t 0.7, it is inserted at index 2.
    int at = r.last;
    for (int i = r.first + 1; i < r.last; ++i)
        if (edited[(size_t) i].time >= t)
        {
            at = i;
            break;
        }
    model::PitchPoint added;
    added.time = t;
    added.pitch = v;
    edited.insert (edited.begin() + at, added);
    push (context, edited, at, 1);
}

void removePoint (const RollContext& context, int index)
{
    if (! isOpen (context))
        return;
    const auto& r = rangeOf (context);
    // The span's ends are refused, so first and last still mark real points after a removal.
    if (index <= r.first || index >= r.last)
        return;
    auto edited = r.originalPoints;
    edited.erase (edited.begin() + index);
    push (context, edited, index, -1);
}

// The index and delta must describe the same edit as the points. The roll is repainted even when
// no callback is set.
void push (const RollContext& context, const std::vector<model::PitchPoint>& edited, int at, int delta)
{
    if (const auto& edit = context.registries.folderStates.get<LfoGeneratorState>().editRange)
        edit (edited, at, delta);
    context.host.repaintRoll();
}

bool press (const RollContext& context, const RollPress& press)
{
    if (! isOpen (context) || ! leftPress (press.mods) || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    auto& selection = context.state.selection;
    const int noteId = rangeOf (context).noteId;
    // Points are tried before the curve; otherwise a press on a point, which usually lies on the
    // curve, would start a bend.
    if (const int hit = pointAt (context, press.x, press.y); hit >= 0)
    {
        selection.primaryId = noteId;
        // The point is what the press picked: a segment picked before is let go.
        selection.activeSegmentNote = selection.activeSegmentIndex = -1;
        context.gestures.begin (context, std::make_unique<LfoRangePointDrag> (context, hit));
        context.host.repaintRoll();
        return true;
    }
    int segment = -1;
    bool onCurve = false;
    if (! insertHitTest (context, press.x, press.y, segment, onCurve))
        return false;
    // Off the curve but over the note, a press without Alt is given back to the caller.
    if (! onCurve)
    {
        if (! press.mods.isAltDown())
            return false;
        placePoint (context, press.x, press.y, press.mods);
        return true;
    }
    selection.primaryId = noteId;
    // Shift keeps the selected points and segments; the active segment is let go either way.
    if (! press.mods.isShiftDown())
    {
        selection.clearPoints();
        selection.segments.clear();
    }
    selection.activeSegmentNote = selection.activeSegmentIndex = -1;
    context.gestures.begin (context, std::make_unique<LfoRangeBend> (context, segment, press, press.mods.isAltDown()));
    context.host.repaintRoll();
    return true;
}

// False when no interior point is hit, so the caller can use the right press for something else.
bool pressRemove (const RollContext& context, const RollPress& press)
{
    if (! isOpen (context) || ! press.mods.isPopupMenu())
        return false;
    const int hit = pointAt (context, press.x, press.y);
    if (hit < 0)
        return false;
    removePoint (context, hit);
    return true;
}
} // namespace glimmerkey::pianoroll::lfoRange
