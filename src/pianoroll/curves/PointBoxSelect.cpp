/*
 * Selects pitch points with a rubber band drawn by the right button. pressRightPointBox starts the
 * gesture, whose constructor keeps the press corner and the starting selection. Each drag
 * stretches the band and rebuilds the point selection from that starting state, then scrolls at
 * the edges; end does a last pass and closes the band, while cancel puts the kept selection back.
 */
#include "pianoroll/curves/PointBoxSelect.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/notes/BoxSelectGesture.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr int highlightSelectGesture = 0;

bool pointBoxModifierHeld (const RollContext& context, const juce::ModifierKeys& m)
{
    const bool ctrl = m.isCtrlDown() || m.isCommandDown();
    // The registry decides from the full set of modifiers; without one, Ctrl or Command is enough,
    // whatever Alt and Shift do.
    if (const auto* shortcuts = context.services.shortcuts)
        return shortcuts->isModifierHeld (highlightSelectGesture, ctrl, m.isAltDown(), m.isShiftDown());
    return ctrl;
}
} // namespace

PointBoxSelectGesture::PointBoxSelectGesture (const RollContext& context, const RollPress& press)
{
    const auto g = context.surface.geometry();
    auto& state = context.state;
    startBeat = g.xToBeat (press.x);
    // Kept in rows of content, not pixels, so that scrolling does not move the corner: 60 px below
    // the grid's top with 20 px rows and scrollY 40 gives row 43. The divisor is held at 1 or
    // more, so a zero row height cannot divide.
    startRow = (press.y - g.noteGridArea().getY()) / juce::jmax (1.0f, g.rowHeight()) + state.view.scrollY;
    additive = press.mods.isShiftDown();
    if (! additive)
    {
        state.selection.clearPoints();
        state.selection.segments.clear();
    }
    // Copied after the clearing above, so without Shift the band starts from an empty selection
    // and with Shift from the existing one.
    pressPoints = state.selection.points;
    pressSegments = state.selection.segments;
    state.overlays.band = { true, true, press.x, press.y, press.x, press.y };
}

const RollGestureKind& PointBoxSelectGesture::kind() const noexcept { return boxSelectKind; }

void PointBoxSelectGesture::select (const RollContext& context, const RollPress& press)
{
    if (! stretchBand (context, startBeat, startRow, press))
        return;
    const auto g = context.surface.geometry();
    const auto& band = context.state.overlays.band;
    // The band's second corner may lie left of or above the first, so the corners are sorted: a
    // drag from (200, 150) to (80, 90) gives left 80, top 90, right 200, bottom 150.
    const auto box = juce::Rectangle<float>::leftTopRightBottom (juce::jmin (band.x0, band.x1), juce::jmin (band.y0, band.y1),
                                                                 juce::jmax (band.x0, band.x1), juce::jmax (band.y0, band.y1));
    auto& selection = context.state.selection;
    // Starting over at each step lets go of points that the band covered earlier and has since
    // left.
    selection.points = pressPoints;
    for (const auto& note : context.model.notes())
    {
        if (note.ghosted)
            continue;
        for (int i = 0; i < (int) note.pitchPoints.size(); ++i)
        {
            const auto at = curveGeometry::pointOnScreen (g, note, i);
            // Compared by hand because juce::Rectangle::contains leaves out the right and bottom
            // edges, which count as inside here.
            if (at.x >= box.getX() && at.x <= box.getRight() && at.y >= box.getY() && at.y <= box.getBottom())
                selection.points.insert (note.id, i);
        }
    }
}

void PointBoxSelectGesture::drag (const RollContext& context, const RollPress& press)
{
    select (context, press);
    autoScrollAtEdges (context, press.x, press.y, false);
    context.host.repaintRoll();
}

void PointBoxSelectGesture::end (const RollContext& context, const RollPress& press)
{
    // Selects once more at the release position, which may differ from that of the last drag.
    select (context, press);
    context.state.overlays.band.active = false;
    finishPointBand (context, true);
    context.host.repaintRoll();
}

void PointBoxSelectGesture::cancel (const RollContext& context)
{
    auto& state = context.state;
    state.overlays.band.active = false;
    state.selection.points = pressPoints;
    state.selection.segments = pressSegments;
    context.host.repaintRoll();
}

bool pressRightPointBox (const RollContext& context, const RollPress& press)
{
    const auto& m = press.mods;
    const auto& state = context.state;
    const auto grid = context.surface.geometry().noteGridArea();
    if (! m.isRightButtonDown() || ! pointBoxModifierHeld (context, m) || state.lfo.envelopeEdit.isSet()
        || state.tool.expressionLaneInEdit != 0 || ! std::isfinite (press.x) || ! std::isfinite (press.y)
        || press.x <= grid.getX() || press.y <= grid.getY())
        return false;
    context.gestures.begin (context, std::make_unique<PointBoxSelectGesture> (context, press));
    // The cursor needs the theme's note colour, so without a theme store the box still starts but
    // the cursor is not changed here.
    if (const auto* themes = context.services.themes)
        rollcursors::show (context, rollcursors::of (context).toolCursor (toolPoint, themes->currentNoteColour()));
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
