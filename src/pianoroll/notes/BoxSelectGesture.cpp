/*
 * Selects notes or pitch points with a rubber band whose first corner is kept as a beat and a row.
 * The constructor copies the selection and the scroll position; each drag step stretches the band,
 * selects from its corners and then scrolls at the edges. The end selects once more and puts the
 * scroll back, while a cancel restores the copied selection. The band lives in the overlay state,
 * where stretchBand writes the corners that select then reads.
 */
#include "pianoroll/notes/BoxSelectGesture.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/notes/SelectionBoxes.h"

#include <cmath>
#include <iterator>

namespace glimmerkey::pianoroll
{
// Points or notes is settled at the press, so changing the tool during the drag does not change
// what the band catches.
BoxSelectGesture::BoxSelectGesture (const RollContext& context, const RollPress& press, bool selectsPoints)
    : pointsMode (selectsPoints || context.state.tool.tool == toolPoint)
{
    const auto g = context.surface.geometry();
    auto& state = context.state;
    startBeat = g.xToBeat (press.x);
    // Rows are counted from the top of the content: with the grid at 40, rows of 20 px and a
    // scroll of 10, a press at y 100 is row 3 + 10 = 13. The lower limit of 1 px guards the
    // division.
    startRow = (press.y - g.noteGridArea().getY()) / juce::jmax (1.0f, g.rowHeight()) + state.view.scrollY;
    savedScrollX = state.view.scrollX;
    savedScrollY = state.view.scrollY;
    state.gesture.dragSavedScrollX = savedScrollX;
    state.gesture.dragSavedScrollY = savedScrollY;
    // These copies serve cancel, and the point and segment copies are also the base a Shift band
    // adds to.
    pressNotes = state.selection.notes;
    pressPrimary = state.selection.primaryId;
    pressPoints = state.selection.points;
    pressSegments = state.selection.segments;
    pressGroupPoints = state.selection.groupPointSelection;
    additive = press.mods.isShiftDown();
    state.overlays.band = { true, pointsMode, press.x, press.y, press.x, press.y };
    if (pointsMode)
        context.host.setRollCursor (juce::MouseCursor::CrosshairCursor);
}

bool stretchBand (const RollContext& context, double startBeat, double startRow, const RollPress& pointer)
{
    if (! std::isfinite (pointer.x) || ! std::isfinite (pointer.y))
        return false;
    const auto g = context.surface.geometry();
    auto& band = context.state.overlays.band;
    band.x0 = g.beatToX (startBeat);
    // Computed anew from the current scroll on every step. Row 13 with the grid at 40, 20 px rows
    // and a scroll of 10 lies at y 100; once the view has scrolled to 12 it lies at y 60.
    band.y0 = g.noteGridArea().getY() + g.rowHeight() * (float) (startRow - context.state.view.scrollY);
    band.x1 = pointer.x;
    band.y1 = pointer.y;
    return true;
}

void finishPointBand (const RollContext& context, bool announce)
{
    auto& selection = context.state.selection;
    // Counts the whole point selection, so points kept through Shift are included, not just those
    // the band caught.
    const auto count = selection.points.size();
    if (announce && count > 0)
        context.showToast (juce::String ((int) count) + (count == 1 ? " point selected" : " points selected"), 4000);
    if (count == 2)
    {
        // Entries are pairs of note id and point index, and a segment is named by its first point:
        // (7, 2) and (7, 3) select segment (7, 2), while (7, 2) and (7, 4) select none. This
        // relies on the set giving the lower index first.
        const auto first = *selection.points.begin(), second = *std::next (selection.points.begin());
        if (first.first == second.first && second.second == first.second + 1)
            selection.segments.insert (first.first, first.second);
    }
}

void BoxSelectGesture::select (const RollContext& context, const RollPress& press)
{
    // The stretch comes first because the selection below reads the corners it writes. For a
    // pointer that is not finite the selection stays as the last step left it.
    if (! stretchBand (context, startBeat, startRow, press))
        return;
    const auto g = context.surface.geometry();
    const auto& band = context.state.overlays.band;
    if (pointsMode)
    {
        // Every step starts again from the press's points, so a band pulled back lets points go.
        auto& selection = context.state.selection;
        selection.points = additive ? pressPoints : PointSelection {};
        selection.segments = additive ? pressSegments : PointSelection {};
        // Shift has already been settled by the base chosen above, so the last argument is true
        // whether or not it is held.
        selection.groupPointSelection = selectionBoxes::selectPointsInBand (g, context.model.notes(), selection, band.x0,
                                                                            band.y0, band.x1, band.y1, true);
        return;
    }
    selectionBoxes::selectNotesInBand (g, context.model.notes(), context.state.selection, band.x0, band.y0, band.x1,
                                       band.y1, additive);
}

void BoxSelectGesture::drag (const RollContext& context, const RollPress& press)
{
    // Read anew on each step, so pressing or letting go of Shift during the drag takes effect at
    // once.
    additive = press.mods.isShiftDown();
    select (context, press);
    // Scrolling follows the selection, so notes it brings under the band are caught by the next
    // step or by the end.
    autoScrollAtEdges (context, press.x, press.y, false);
    context.host.repaintRoll();
}

void BoxSelectGesture::end (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    // A release carries the keys held then, and no buttons: Shift held through the drag still adds.
    additive = additive || press.mods.isShiftDown();
    // Must run before the scroll is put back: the pointer is in pixels, and in the restored view
    // the same pixel would mean another beat and row.
    select (context, press);
    state.overlays.band.active = false;
    if (pointsMode)
        finishPointBand (context, false);
    if (! pointsMode && state.tool.tool == toolPencil && ! state.selection.notes.empty())
    {
        state.selection.wholeNoteSelection = true;
        state.selection.groupSelection = true;
    }
    // Exact comparison works here because the saved values are plain copies; an unscrolled view is
    // left alone and its layout is not marked stale.
    if (state.view.scrollX != savedScrollX || state.view.scrollY != savedScrollY)
    {
        state.view.scrollX = savedScrollX;
        state.view.scrollY = savedScrollY;
        state.layoutStale = true;
    }
    context.host.repaintRoll();
}

// The drag steps changed the live selection directly, so the copies taken at the press are written
// back whole.
void BoxSelectGesture::cancel (const RollContext& context)
{
    auto& state = context.state;
    state.overlays.band.active = false;
    state.selection.notes = pressNotes;
    state.selection.primaryId = pressPrimary;
    state.selection.points = pressPoints;
    state.selection.segments = pressSegments;
    state.selection.groupPointSelection = pressGroupPoints;
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll
