/*
 * Adds a pitch point to a note when a press on it ends as a click. The constructor keeps the
 * note's id, the press position and the modifiers; follow() gives the insert up once the pointer
 * strays, and release() does the edit in the caller's sequence and then updates the selection.
 */
#include "pianoroll/notes/PendingPointInsert.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/PointInsertion.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/tuning/TuningSnapActions.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// The zone is a square, tested per axis with its border included; a NaN or infinite coordinate
// counts as outside.
bool withinClickZone (float x, float y, float fromX, float fromY) noexcept
{
    return std::isfinite (x) && std::isfinite (y) && std::abs (x - fromX) <= dragThreshold::pointClick
           && std::abs (y - fromY) <= dragThreshold::pointClick;
}
} // namespace

PendingPointInsert::PendingPointInsert (int id, const RollPress& press)
    : noteId (id), pressX (press.x), pressY (press.y), pressShift (press.mods.isShiftDown()),
      pressCtrl (bypassesPitchSnap (press.mods))
{
    // An id of -1 makes release() return false without touching the sequence.
    if (! std::isfinite (press.x) || ! std::isfinite (press.y))
        noteId = -1;
}

// Leaving the zone once is final: coming back before the release doesn't arm the insert again.
void PendingPointInsert::follow (const RollPress& press) noexcept
{
    if (isArmed() && ! withinClickZone (press.x, press.y, pressX, pressY))
        drop();
}

bool PendingPointInsert::release (const RollContext& context, model::NoteSequence& sequence, const RollPress& press)
{
    // Read before drop(), which runs ahead of every return so that no outcome leaves the insert
    // armed.
    const int id = noteId;
    drop();
    if (id < 0 || ! withinClickZone (press.x, press.y, pressX, pressY))
        return false;
    const auto note = sequence.findNote (id);
    if (! note)
        return false;
    // A modifier counts if it was held at either the press or the release.
    const bool shift = pressShift || press.mods.isShiftDown();
    const bool ctrl = pressCtrl || bypassesPitchSnap (press.mods);
    const auto g = context.surface.geometry();
    // Time and pitch come from the press position, so a small wander before the release doesn't
    // shift the point.
    const double t = curvePoints::timeUnderPointer (context, *note, pressX, ! shift);
    double offset = g.pixelsToSemitonesAt (note->effectivePitch(), pressY - hits::noteScreen (g, *note).centre);
    if (! std::isfinite (offset))
        return false;
    if (! ctrl)
    {
        if (context.state.grid.pitchSnap)
            offset = PitchGrid (context.state.grid, context.state.scale).snapDelta (note->effectivePitch(), offset);
        // Runs even with pitch snap off; only the pitch-snap bypass skips both steps.
        offset = curvePoints::offsetOnScale (context, *note, offset);
    }
    if (! curvePoints::insertPitchPoint (context, sequence, id, t, offset))
        return false;
    tuningactions::tuneSnapPointAtTime (context, sequence, id, t);

    auto& selection = context.state.selection;
    if (! shift)
    {
        selection.clearPoints();
        selection.segments.clear();
    }
    else if (const auto after = sequence.findNote (id); after && ! after->pitchPoints.empty())
    {
        // Shift keeps the selection and adds the new point: the one nearest the click's time.
        int nearest = 0;
        // On a tie the earlier point wins: with points at 0.25 and 0.75 and t = 0.5, index 0
        // stays.
        for (int i = 1; i < (int) after->pitchPoints.size(); ++i)
            if (std::abs (after->pitchPoints[(size_t) i].time - t) < std::abs (after->pitchPoints[(size_t) nearest].time - t))
                nearest = i;
        selection.points.insert (id, nearest);
    }
    return true;
}
} // namespace glimmerkey::pianoroll
