/*
 * Decides whether a press may enter the note grid, judging its beat and row by the surface's
 * current geometry. The refusal asks the Highlight Select test first, so a selection box can still
 * begin left of bar 1.
 */
#include "pianoroll/press/GridEntryChecks.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollSurface.h"
#include "prefs/ShortcutRegistry.h"

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int highlightSelectGesture = 0;
constexpr int refusalToastMs = 4000;
} // namespace

bool startsHighlightSelectBeforeBarOne (const RollContext& context, const RollPress& press)
{
    const auto& m = press.mods;
    const auto* shortcuts = context.services.shortcuts;
    if (shortcuts == nullptr || ! m.isLeftButtonDown() || m.isPopupMenu()
        || ! shortcuts->isModifierHeld (highlightSelectGesture, m.isCtrlDown() || m.isCommandDown(), m.isAltDown(), m.isShiftDown()))
        return false;
    const auto g = context.surface.geometry();
    return ! g.isOutsideRows (press.y) && g.xToBeat (press.x) < 0.0;
}

bool refusePressOutsidePlayableArea (const RollContext& context, const RollPress& press)
{
    const auto g = context.surface.geometry();
    const auto grid = g.noteGridArea();
    // Points left of or above the grid are not refused here, so they stay open to other handlers.
    if (press.x < grid.getX() || press.y < grid.getY() || startsHighlightSelectBeforeBarOne (context, press))
        return false;
    const bool beforeBarOne = g.xToBeat (press.x) < 0.0;
    if (! beforeBarOne && ! g.isOutsideRows (press.y))
        return false;
    // A press that is both before bar 1 and off the rows gets the bar 1 message. The gesture's
    // modifier does not help there, as its test also requires a keyboard row.
    context.showToast (beforeBarOne ? "Before bar 1 - the song starts at the bright line"
                                    : "Past the end of the keyboard - no notes out here",
                       refusalToastMs);
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
