/*
 * Edits pitch curves on a double-click: straightens a segment, removes a point or adds one.
 * noteOrPoint looks for a point first, and only when there is none does it consider adding to the
 * note under the pointer. Each insertion leaves a time stamp in CurvesState, which the removal
 * branch reads so that a fast further click does not undo it. Returning true means the
 * double-click is used up, which also happens in cases where nothing is changed.
 */
#include "pianoroll/curves/CurveDoubleClicks.h"

#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/curves/CurvePresses.h"
#include "pianoroll/curves/CurvesState.h"
#include "pianoroll/curves/PointInsertion.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/core/RollPress.h"
#include "platform/Clock.h"

#include <cmath>

namespace glimmerkey::pianoroll::curveDoubleClicks
{
namespace
{
/** A double-click this soon after adding a point leaves the points alone. */
constexpr std::uint32_t insertGuardMs = 500;

/** The note under the pointer, or the primary note when the pointer is within 4 px of it. */
int noteNear (const RollContext& context, float x, float y)
{
    // A note directly under the pointer wins, even when the primary note is just beside it.
    const int id = hits::noteIdAt (context, x, y, false, false);
    const int primary = context.state.selection.primaryId;
    if (id >= 0 || primary < 0)
        return id;
    // Tries the eight places around the pointer, 4 px away in x, y or both; the centre is left out
    // because it was tested above.
    for (const float dx : { -4.0f, 0.0f, 4.0f })
        for (const float dy : { -4.0f, 0.0f, 4.0f })
            if ((dx != 0.0f || dy != 0.0f) && hits::noteIdAt (context, x + dx, y + dy, false, false) == primary)
                return primary;
    return -1;
}
} // namespace

bool straightenSegment (const RollContext& context, const RollPress& press)
{
    // Only while the notes show their pitch curves, not an expression lane.
    if (! press.mods.isAltDown() || context.state.tool.expressionLaneInEdit != 0)
        return false;
    const auto segment = curveGeometry::segmentAt (context, press.x, press.y);
    auto* seq = context.model.model();
    if (! segment.isValid() || seq == nullptr)
        return false;
    return flattenSegment (context, segment);
}

bool noteOrPoint (const RollContext& context, const RollPress& press)
{
    auto* seq = context.model.model();
    if (seq == nullptr)
        return false;
    const int id = noteNear (context, press.x, press.y);
    const auto* note = id >= 0 ? context.model.notes().findById (id) : nullptr;
    if (note == nullptr)
        return false;
    auto& curves = context.registries.folderStates.get<CurvesState>();
    auto& selection = context.state.selection;
    const auto now = context.nowMs();

    const bool pitchCurvesShown = context.state.tool.expressionLaneInEdit == 0;
    if (const auto point = pitchCurvesShown ? curveGeometry::pointAt (context, press.x, press.y) : hits::NotePart {}; point.isValid())
    {
        // Consumed without removing anything. After an insertion at 1000 ms a double-click at 1300
        // ms is ignored, while one at 1500 ms removes the point, as 500 is no longer below the
        // guard. The valid flag keeps an unset time stamp from counting as an insertion.
        if (press.clicks > 2 || (curves.lastPointInsertValid && platform::Clock::elapsedMs (curves.lastPointInsertMs, now) < insertGuardMs))
            return true;
        {
            // The LFOs are anchored again before the commit, so they belong to the same undo step
            // as the removal. The inner scope ends the transaction before the notes are synced and
            // repainted.
            model::EditTransaction remove (*seq);
            seq->removePitchPoint (point.noteId, point.index);
            context.hooks.reanchorNoteLfos (point.noteId);
            remove.commit();
        }
        selection.points.erase (point.noteId, point.index);
        context.model.syncNotes();
        context.host.repaintRoll();
        return true;
    }

    // The press that has just selected a note must not also add a point to it, so such a
    // double-click is consumed here, as is one on an unselected note or with Alt.
    const bool pressSelectedIt = context.registries.folderStates.get<NotesState>().pressSelectedNewNote;
    if (! selection.isSelected (id) || pressSelectedIt || press.mods.isAltDown())
        return true;
    // The selection shrinks to this one note, and old points and segments are dropped, since their
    // indices may no longer fit after the insertion.
    selection.primaryId = id;
    selection.notes.clear();
    selection.notes.insert (id);
    selection.clearPoints();
    selection.segments.clear();

    const auto g = context.surface.geometry();
    const double t = curvePoints::timeUnderPointer (context, *note, press.x, true);
    double value = g.pixelsToSemitonesAt (note->effectivePitch(), press.y - hits::noteScreen (g, *note).centre);
    if (! bypassesPitchSnap (press.mods))
    {
        // With pitch snapping the point goes on the curve as it is, so adding it bends nothing.
        if (context.state.grid.pitchSnap)
            value = note->pitchAt (note->startBeat + note->lengthBeats * t);
        // The scale rule applies whether or not pitch snapping is on; only the bypass modifier
        // skips both steps.
        value = curvePoints::offsetOnScale (context, *note, value);
    }
    curvePoints::insertPitchPointAt (context, id, t, value);
    // Arms the guard in the removal branch, using the time read when this double-click came in.
    curves.lastPointInsertMs = now;
    curves.lastPointInsertValid = true;
    return true;
}

void registerCurveDoubleClicks (RollRegistries& r)
{
    r.doubleClicks.bind ("segmentStraighten", straightenSegment);
    r.doubleClicks.bind ("noteOrPoint", noteOrPoint);
}
} // namespace glimmerkey::pianoroll::curveDoubleClicks
