/*
 * Runs the two mouse drags on the LFO range curve: moving an interior point and bending a segment.
 * Each drag step reads the current range, edits a copy and hands it to lfoRange::push, which keeps
 * the generator's preview in step. Both gestures store the curve as it was at the press, and
 * cancel pushes that back. Neither step changes the number of points, so the index taken at the
 * press keeps its meaning.
 */
#include "pianoroll/lfogen/LfoRangeGestures.h"

#include "pianoroll/gestures/EdgeAutoScroll.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lfogen/LfoRangeCurve.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr float bendStartPx = 4.0f;
// Smaller than the bend threshold: a travel of 3.5 px is no longer a click but does not yet start
// a bend without Alt.
constexpr float clickTravelPx = 3.0f;

// Asked again on each drag step, because the generator or the note may go away while the button is
// held.
const model::NoteData* rangeNoteOf (const RollContext& context)
{
    if (! lfoRange::isOpen (context))
        return nullptr;
    const auto* note = context.model.notes().findById (context.state.curveEdit.lfoRange.noteId);
    return note != nullptr && note->lengthBeats > 0.0 ? note : nullptr;
}

/** Puts the range curve back as it was at the press (an Escape). */
void restoreRange (const RollContext& context, const std::vector<model::PitchPoint>& atPress)
{
    const auto& range = context.state.curveEdit.lfoRange;
    // Delta 0 promises an unchanged number of points, hence the size test. An unchanged curve is
    // not pushed again.
    if (lfoRange::isOpen (context) && atPress.size() == range.originalPoints.size() && atPress != range.originalPoints)
        lfoRange::push (context, atPress, range.first, 0);
}
} // namespace

LfoRangePointDrag::LfoRangePointDrag (const RollContext& context, int i) : index (i), atPress (lfoRange::points (context))
{
}

void LfoRangePointDrag::drag (const RollContext& context, const RollPress& press)
{
    const auto* note = rangeNoteOf (context);
    const auto& range = context.state.curveEdit.lfoRange;
    if (note == nullptr || index <= range.first || index >= range.last || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return;
    const auto g = context.surface.geometry();
    const auto s = hits::noteScreen (g, *note);
    // The lower bound of 1 px avoids dividing by zero on a very narrow note.
    double t = (press.x - s.x) / juce::jmax (1.0f, s.width);
    const auto& m = press.mods;
    // Alt or Shift frees the time; Ctrl, further down, frees the pitch.
    if (! m.isAltDown() && ! m.isShiftDown())
        t = (snapBeat (context, note->startBeat + t * note->lengthBeats, false) - note->startBeat) / note->lengthBeats;
    auto edited = range.originalPoints;
    // The point stays between its neighbours, so the order of times holds. Neighbours at 0.25 and
    // 0.5 allow 0.251 to 0.499; when they are closer than 0.002 there is no room and the step is
    // dropped.
    const double lo = edited[(size_t) index - 1].time + 0.001, hi = edited[(size_t) index + 1].time - 0.001;
    if (lo > hi)
        return;
    // Held after snapping, so a grid line beyond a neighbour cannot carry the point past it.
    t = juce::jlimit (lo, hi, t);

    const double base = note->effectivePitch();
    double v = g.pixelsToSemitonesAt (base, press.y - s.centre);
    const auto& grid = context.state.grid;
    const auto& scale = context.state.scale;
    const PitchGrid pitchGrid (grid, scale);
    if (! m.isCtrlDown() && grid.pitchSnap)
        v = pitchGrid.snapDelta (base, v);
    if (! m.isCtrlDown() && scale.highlight && scale.lock && ! pitchGrid.usesEdoGrid())
        v = pitchGrid.snapOffsetToScale (note->noteNumber, v);

    auto& p = edited[(size_t) index];
    // A step that changes nothing is not pushed, which spares the generator a new preview.
    if (std::abs (p.time - t) < 1e-9 && std::abs (p.pitch - v) < 1e-9)
        return;
    p.time = t;
    p.pitch = v;
    p.original = false;
    lfoRange::push (context, edited, index, 0);
    autoScrollAtEdges (context, press.x, press.y, false);
}

void LfoRangePointDrag::cancel (const RollContext& context) { restoreRange (context, atPress); }

// An immediate bend skips the start threshold and also turns into a placed point if released
// without travel.
LfoRangeBend::LfoRangeBend (const RollContext& context, int s, const RollPress& press, bool immediate)
    : segment (s), pressed (press), bending (immediate), placesOnClick (immediate), atPress (lfoRange::points (context))
{
}

void LfoRangeBend::drag (const RollContext& context, const RollPress& press)
{
    const float travel = press.point().getDistanceFrom (pressed.point());
    // Once set it stays set, so returning to the starting place does not turn a drag into a click.
    moved = moved || travel >= clickTravelPx;
    if (! bending)
    {
        if (travel <= bendStartPx)
            return;
        bending = true;
    }
    const auto* note = rangeNoteOf (context);
    const auto& range = context.state.curveEdit.lfoRange;
    if (note == nullptr || segment < range.first || segment >= range.last || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return;
    auto edited = range.originalPoints;
    auto& a = edited[(size_t) segment];
    auto& b = edited[(size_t) segment + 1];
    const double span = b.time - a.time;
    // Guards the division by span below.
    if (span < 0.001)
        return;
    // Automatic points first take the value the curve shows there.
    for (auto* p : { &a, &b })
        if (p->original)
        {
            // Evaluated on the untouched range, not the copy, so changing the first end cannot
            // affect the second one's value.
            p->pitch = model::evaluatePitchCurve (range.originalPoints, p->time);
            p->original = false;
        }
    const auto g = context.surface.geometry();
    const auto s = hits::noteScreen (g, *note);
    const double f = (g.xToBeat (press.x) - note->startBeat) / note->lengthBeats;
    // The pointer's place along the segment, held off both ends. For a segment from 0.2 to 0.6 and
    // a pointer at 0.3, u is 0.25, giving handle x values of 0.1 and -0.3, which both reach time
    // 0.3.
    const double u = juce::jlimit (0.05, 0.95, (f - a.time) / span);
    const double v = g.pixelsToSemitonesAt (note->effectivePitch(), press.y - s.centre);
    // Only the handles facing into this segment are set; the outer ones keep their values, so the
    // neighbouring segments' handles stay as they were.
    a.broken = b.broken = true;
    a.handleOutX = u * span;
    a.handleOutY = v - a.pitch;
    b.handleInX = -(1.0 - u) * span;
    b.handleInY = v - b.pitch;
    lfoRange::push (context, edited, segment, 0);
    // The bend reads the pointer against the content, so a scroll needs no anchor shift.
    autoScrollAtEdges (context, press.x, press.y, false);
}

void LfoRangeBend::end (const RollContext& context, const RollPress&)
{
    // An Alt click on the range curve that never moved places a point there.
    if (placesOnClick && ! moved)
    {
        // An Alt bend begins at once, so even a pixel or two of travel may have bent the curve;
        // that is undone before the point is placed where the press began.
        restoreRange (context, atPress);
        lfoRange::placePoint (context, pressed.x, pressed.y, pressed.mods);
    }
}

void LfoRangeBend::cancel (const RollContext& context) { restoreRange (context, atPress); }
} // namespace glimmerkey::pianoroll
