/*
 * Chooses the cursor, help text and highlights while the pointer moves over the note grid with the
 * Point tool or the Pencil. hoverCurveTools() picks one branch by tool and by whether an
 * expression lane is being edited. Each branch tests its targets in a fixed order and stops at the
 * first match, so that order decides what wins where targets overlap. Highlights live in the
 * shared hover and curve state, and a repaint is asked for only when one of them changes.
 */
#include "pianoroll/curves/CurveHover.h"

#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/curves/CurvesState.h"
#include "pianoroll/lanes/GridLaneGeometry.h"
#include "pianoroll/notes/NoteEdges.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/ShortcutRegistry.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
const juce::String handleHint = "Drag to adjust bezier handle  |  Alt+Click point: reset handles";

/** The note whose tail handle (8 to 28 px right of its last point) lies under the pointer. */
int tailHandleAt (const RollContext& context, float x, float y)
{
    // With the last point at x 200 the handle spans 208 to 228, and with rows 20 px high it
    // reaches 14 px above and below the point. Notes without points have no tail, and the first
    // match in list order wins.
    const auto g = context.surface.geometry();
    for (const auto& note : context.model.notes())
    {
        if (note.pitchPoints.empty())
            continue;
        const auto end = curveGeometry::pointOnScreen (g, note, (int) note.pitchPoints.size() - 1);
        if (x >= end.x + 8.0f && x <= end.x + 28.0f && std::abs (y - end.y) <= 0.7f * g.rowHeight())
            return note.id;
    }
    return -1;
}

juce::String pencilKey (const RollContext& context)
{
    if (const auto* shortcuts = context.services.shortcuts)
        return shortcuts->keyLetter ((int) prefs::ShortcutAction::toolPencil);
    // Without a shortcut registry the help text falls back to this letter.
    return "P";
}

void setHover (const RollContext& context, hits::NotePart point)
{
    auto& hovered = context.state.hover.pitchPoint;
    // Pointer moves come in quickly, so the roll is repainted only when the hovered point is
    // another one. An invalid point clears the highlight in the same way.
    if (hovered.ownerId != point.noteId || hovered.index != point.index)
    {
        hovered = { point.noteId, point.index };
        context.host.repaintRoll();
    }
}

bool hoverPointTool (const RollContext& context, const RollPress& move)
{
    auto& curves = context.registries.folderStates.get<CurvesState>();
    const int tail = tailHandleAt (context, move.x, move.y);
    // Compared with the stored id, so that leaving a tail (-1) repaints once to remove its
    // highlight.
    if (tail != curves.tailHandleNoteId)
    {
        curves.tailHandleNoteId = tail;
        context.host.repaintRoll();
    }
    setHover (context, curveGeometry::pointAt (context, move.x, move.y));
    auto& help = context.state.hover.hoverHelp;
    // The tail comes before the Bezier handles: where both lie under the pointer, the tail's
    // dragging hand shows and the handle hint does not.
    if (tail < 0 && curveGeometry::handleAt (context, move.x, move.y).found())
    {
        context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
        help = handleHint;
        return true;
    }
    const bool onObject = tail >= 0 || hits::noteIdAt (context, move.x, move.y) >= 0;
    if (onObject)
        context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
    else
        rollcursors::showToolCursor (context, move.y); // the Point tool's own cursor over empty grid
    help = {};
    return true;
}

/** The grip after a selected bent note's end lights under the pointer, unless a pitch point is
    there too (the point wins). */
bool hoverEndGrip (const RollContext& context, const RollPress& move, bool onPoint)
{
    // A point under the pointer turns the grip into -1, so a grip lit by an earlier move goes dark
    // below.
    const int grip = onPoint ? -1 : hits::noteEndGripAt (context, move.x, move.y);
    if (auto& hovered = context.state.hover.hoveredEndHandle; hovered != grip)
    {
        hovered = grip;
        context.host.repaintRoll();
    }
    if (grip < 0)
        return false;
    context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
    return true;
}

/** While the notes show an expression curve instead of their pitch curves, a press on one of its
    points takes that point: the pointing hand says so. Elsewhere the pencil, not whatever cursor
    the pointer brought along from a panel. */
bool hoverLanePointOnNotes (const RollContext& context, const RollPress& move)
{
    // A negative kind means the lane has no curve to test, so the tool's cursor is shown.
    const int kind = gridlanes::curveKindOfLane (context.state.tool.expressionLaneInEdit);
    if (kind >= 0 && gridlanes::pointAt (context, kind, move.x, move.y).noteId >= 0)
        context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    else
        rollcursors::showToolCursor (context, move.y);
    return true;
}

// Tries end grip, end edge, pitch point, handle, start edge, roll cursor, segment, note and
// finally empty grid. Moving a test changes which target wins: the note test, for example, would
// hide the segments crossing a note if it came earlier.
bool hoverPencil (const RollContext& context, const RollPress& move)
{
    const auto point = curveGeometry::pointAt (context, move.x, move.y);
    // Set before the grip and edge tests, so the point's highlight stays correct even where one of
    // those returns first.
    setHover (context, point);
    auto& help = context.state.hover.hoverHelp;
    if (hoverEndGrip (context, move, point.isValid()))
        return true;
    // The plain end edge of a straight note comes before its points; a start trimmed from the
    // right half of a seam waits for the points and handles.
    const auto edges = noteEdges::pickEdges (context, move.x, move.y);
    if (edges.endId >= 0)
    {
        rollcursors::showResize (context, false, edges.shared);
        // No start id means that only this note's end is under the pointer; with both ids the
        // pointer is on an edge where one note ends and another starts, and the help text leaves
        // out the word "end".
        const bool endOnly = edges.startId < 0;
        help = endOnly ? "Drag: Extend/shorten end  |  Alt+Drag: Unsnapped" : "Drag: Extend/shorten  |  Alt+Drag: Unsnapped";
        return true;
    }
    const auto key = "(" + pencilKey (context) + ") Pencil  |  ";
    if (point.isValid())
    {
        context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
        help = key + "Pitch Point: Drag to bend  |  Alt/MidBtn+Drag: Bezier  |  Alt/MidBtn Click: Remove bezier  |  Ctrl+Drag: Free (unsnapped)";
        return true;
    }
    const int primary = context.state.selection.primaryId;
    if (primary >= 0)
    {
        // Only the primary note's handles are tested here, while the Point tool goes through
        // handleAt(), which also tries other notes.
        const auto hit = hits::curveHandleHitTest (context.surface.geometry(), context.model.notes(), context.state.selection,
                                                   curveGeometry::focusOf (context), primary, move.x, move.y);
        if (hit.index >= 0)
        {
            context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
            help = handleHint;
            return true;
        }
    }
    // Reached only when no end edge was picked, since that case returned above.
    if (edges.startId >= 0)
    {
        rollcursors::showResize (context, true, edges.shared);
        help = "Drag: Trim start  |  Alt+Drag: Unsnapped";
        return true;
    }
    if (hitsRollCursor (context, move.x, move.y))
    {
        context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
        help = {};
        return true;
    }
    // Comes before the note test because a segment can run across the note's body, where its own
    // help text must show.
    if (curveGeometry::segmentAt (context, move.x, move.y).isValid())
    {
        context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
        help = key + "Segment: Hold+Drag to move note  |  Alt/MidBtn+Drag: Bend curve";
        return true;
    }
    if (hits::noteIdAt (context, move.x, move.y) >= 0)
    {
        context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
        help = key + "Note: Drag to move  |  Shift+Drag: Duplicate  |  DblClick: Add pitch point";
        return true;
    }
    rollcursors::showToolCursor (context, move.y); // the pencil over empty grid
    help = key + "Click: Place note  |  DblClick note: Add pitch point";
    return true;
}
} // namespace

bool hoverCurveTools (const RollContext& context, const RollPress& move)
{
    // Non-finite positions and places outside the grid are left to other hover steps, and the
    // highlights stay as they were.
    if (! std::isfinite (move.x) || ! std::isfinite (move.y) || ! context.surface.geometry().noteGridArea().contains (move.x, move.y))
        return false;
    const int tool = context.state.tool.tool;
    // Without this, a grip lit by the Pencil would stay lit after a change of tool, as the other
    // branches never reset it.
    if (tool != toolPencil && context.state.hover.hoveredEndHandle >= 0)
    {
        context.state.hover.hoveredEndHandle = -1; // only the pencil's hover lights a grip
        context.host.repaintRoll();
    }
    if (tool == toolPoint)
        return hoverPointTool (context, move);
    if (tool == toolPencil && context.state.tool.expressionLaneInEdit == 0)
        return hoverPencil (context, move);
    // What remains for the Pencil is the case where an expression lane is being edited, so the
    // lane's points are tested instead of the pitch curve's.
    if (tool == toolPencil)
        return hoverLanePointOnNotes (context, move);
    return false;
}
} // namespace glimmerkey::pianoroll
