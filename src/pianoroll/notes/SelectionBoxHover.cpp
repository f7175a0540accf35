#include "pianoroll/notes/SelectionBoxHover.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>

namespace glimmerkey::pianoroll::selectionBoxHover
{
namespace
{
using C = juce::MouseCursor;

C::StandardCursorType pointBoxCursor (int handle) noexcept
{
    switch (handle)
    {
        case 8: return C::DraggingHandCursor;
        case 1: case 5: return C::UpDownResizeCursor;
        case 3: case 7: return C::LeftRightResizeCursor;
        case 0: case 4: return C::TopLeftCornerResizeCursor;
        default: return C::TopRightCornerResizeCursor; // 2 and 6
    }
}
} // namespace

bool hover (const RollContext& context, const RollPress& move)
{
    const auto& state = context.state;
    if (! std::isfinite (move.x) || ! std::isfinite (move.y) || isOverlayOpen (state))
        return false;
    const auto g = context.surface.geometry();
    const auto& notes = context.model.notes();
    const int tool = state.tool.tool;
    if ((tool == toolSelect || (tool == toolPencil && state.selection.wholeNoteSelection))
        && selectionBoxes::selectionBoxHandleAt (g, notes, state.selection, move.x, move.y) >= 0)
    {
        context.host.setRollCursor (C::PointingHandCursor);
        context.host.repaintRoll();
        return true;
    }
    const int handle = selectionBoxes::pointSelectionBoxHandleAt (g, notes, state.selection, tool,
                                                                  selectionBoxes::pointBoxMargin (g, state.look.noteWidthFactor),
                                                                  move.x, move.y);
    if (handle < 0)
        return false;
    context.host.setRollCursor (pointBoxCursor (handle));
    context.state.hover.hoverHelp = handle == 8 ? "Drag to move selected points" : "Drag to scale selected points";
    return true;
}
} // namespace glimmerkey::pianoroll::selectionBoxHover
