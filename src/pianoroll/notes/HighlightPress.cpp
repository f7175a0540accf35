/*
 * Chooses the gesture that a plain left press begins while the select tool is active. The tests
 * run in a fixed order, box handle, selected note, then rubber band, and the first hit takes the
 * press, so a handle lying over a note wins. A false result means the press was not for this tool
 * and nothing was changed.
 */
#include "pianoroll/notes/HighlightPress.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/notes/BoxSelectGesture.h"
#include "pianoroll/notes/NoteMoveGesture.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/notes/SelectionAudition.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/notes/SelectionStretchGesture.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
bool pressHighlightTool (const RollContext& context, const RollPress& press)
{
    const auto& m = press.mods;
    if (context.state.tool.tool != toolSelect || ! m.isLeftButtonDown() || m.isPopupMenu() || m.isMiddleButtonDown()
        || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    auto& selection = context.state.selection;
    const auto& notes = context.model.notes();
    const auto g = context.surface.geometry();

    // Handle numbers start at 0, so only a negative result means that no handle was hit.
    if (const int handle = selectionBoxes::selectionBoxHandleAt (g, notes, selection, press.x, press.y); handle >= 0)
    {
        // The top or bottom handle of one short note starts the quick-detune rail, as with the Pencil.
        if (const auto& arm = context.registries.folderStates.get<NotesState>().armQuickDetune; arm && arm (context, handle))
            return true;
        context.gestures.begin (context, std::make_unique<SelectionStretchGesture> (context, handle, press));
        return true;
    }

    const int id = hits::noteIdAt (context, press.x, press.y);
    // A press on an unselected note does not pass this test: it falls through to the rubber band
    // and, without Shift, clears the selection.
    if (id >= 0 && selection.notes.contains (id))
    {
        context.gestures.begin (context, std::make_unique<NoteMoveGesture> (context, id, press, m.isShiftDown()));
        selectionAudition::start (context, press.x);
        return true;
    }

    // Notes, points, segments and the primary note are reset together so that none of them
    // outlives the others. This happens before the rubber band gesture is built, which therefore
    // starts from an empty selection, or with Shift from the existing one.
    if (! m.isShiftDown())
    {
        selection.notes.clear();
        selection.clearPoints();
        selection.segments.clear();
        selection.primaryId = -1;
        selection.wholeNoteSelection = false;
    }
    context.gestures.begin (context, std::make_unique<BoxSelectGesture> (context, press));
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
