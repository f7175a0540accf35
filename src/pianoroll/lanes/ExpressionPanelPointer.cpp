/*
 * Picks the cursor and hover text for a pointer position in the strip below the note grid. The
 * entry function turns away other tools, open overlays and points above the strip, then splits the
 * strip by height and hands the point to one helper per zone. A helper returns true once it has
 * settled the look, and the first hit wins, so the order of the tests is the priority between
 * overlapping targets. Panel, selection and lane data are read afresh from the context on each
 * call; the results go out through the hover state, the hover tips and the host.
 */
#include "pianoroll/lanes/ExpressionPanelPointer.h"

#include "model/CCAutomationLane.h"
#include "pianoroll/core/HoverTipTiming.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/lanes/ExpressionBarLayout.h"
#include "pianoroll/lanes/LaneHandleGestures.h"
#include "pianoroll/lanes/LaneHoverHints.h"
#include "pianoroll/lanes/LanePresses.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/ThemeStore.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
const char* const handleText = "Drag: mirrored handle  |  Alt+Drag: independent handle  |  Alt+Click: remove it";

void hand (const RollContext& context)
{
    context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
}

// Returns true in every case, so a caller can settle the look and end its search in one return
// statement.
bool say (const RollContext& context, const juce::String& text)
{
    hand (context);
    context.state.hover.hoverHelp = text;
    context.host.repaintRoll();
    return true;
}

/** The collapsed strip's pills, in the order they answer. */
bool pointerOnPills (const RollContext& context, juce::Point<float> p)
{
    struct Pill
    {
        int kind;
        const char* text;
    };
    // The number is the key under which the layout holds the pill's bounds, while the row's
    // position sets when it is tested. If two pills overlapped, the earlier row would answer.
    static const Pill pills[] = {
        { 7, "Pitch Division  |  Click to open Tuning Snap (EDO, tunings, reference)" },
        { 6, "Grid  |  Click to pick the snap division (straight, triplet, dotted)" },
        { 1, "Time Snap  |  Click to toggle snapping options" },
        { 2, "Pitch Snap  |  Click to toggle snapping options" },
        { 5, "Tuning  |  Click: tuning settings" },
        { 3, "Scale Lock  |  Click: key & scale settings" },
        { 4, "Points  |  Click: show or hide the pitch point dots" },
    };
    const auto& layout = context.surface.layout();
    for (const auto& pill : pills)
        if (const auto r = layout.boundsOf ("modePill", pill.kind); ! r.isEmpty() && r.contains (p))
            return say (context, pill.text);
    return false;
}

/** The bar's buttons with their tips. */
bool pointerOnButtons (const RollContext& context, const ExpressionBarAreas& a, const LanesState& lanes, int tab, juce::Point<float> p)
{
    // Gives back true like say, but ties its text to the button's rectangle instead of writing the
    // hover help.
    const auto tip = [&] (juce::Rectangle<float> r, const char* title, const char* body, const juce::String& detail) {
        hand (context);
        hovertips::set (context, r, title, body, detail);
        context.host.repaintRoll();
        return true;
    };
    if (a.snap.contains (p))
        return tip (a.snap, "Snap", "Expression points land on the beat grid as you draw and drag them.",
                    lanes.expressionSnap ? "TIP: Click to draw freely, off the grid." : "TIP: Click to snap points to the grid.");
    if (a.lock.contains (p))
        return tip (a.lock, "Lock to notes",
                    "CC points travel with their notes when the notes move. Unlocked, the automation stays put in time.",
                    lanes.ccLockToNotes ? "TIP: Click to unlock." : "TIP: Click to lock.");
    if (a.rec.contains (p))
    {
        const int lane = context.state.panels.expression.laneId;
        const auto found = lanes.ccLaneRecArm.find (lane);
        // Tabs below 4 keep their arm flag in an array indexed by tab; a CC lane is looked up by
        // its id. An id without an entry counts as not armed, and find leaves the map as it is.
        const bool armed = tab < 4 ? lanes.expressionRecArm[(size_t) tab] : (found != lanes.ccLaneRecArm.end() && found->second);
        return tip (a.rec, "Record arm",
                    "Arms this lane for recording. With it armed, press Record on the transport and Play to capture incoming expression here.",
                    armed ? "TIP: Click to disarm." : "TIP: Only armed lanes are written to.");
    }
    if (a.simplify.contains (p))
        return tip (a.simplify, "Simplify", "Thins out the automation points in this lane while keeping its shape, so the curve is easier to edit.",
                    "TIP: Ctrl+Q does the same.");
    return false;
}

// Returns true on every path: the whole bar belongs to the panel, even where nothing can be
// clicked.
bool pointerOnBar (const RollContext& context, const ExpressionBarAreas& a, const LanesState& lanes, int tab, juce::Point<float> p)
{
    if (a.tabScrollArrows[0].contains (p) || a.tabScrollArrows[1].contains (p))
    {
        hand (context);
        return true;
    }
    if (a.tabViewport.contains (p))
    {
        bool onTab = false;
        for (const auto& r : a.tabs)
            onTab = onTab || r.contains (p);
        for (const auto& r : a.ccChips)
            onTab = onTab || r.contains (p);
        // The two velocity mode tabs count only while tab 0 is shown, since their areas mean
        // nothing for the other tabs.
        onTab = onTab || a.addChip.contains (p) || (tab == 0 && (a.velocityModes[0].contains (p) || a.velocityModes[1].contains (p)));
        if (onTab)
        {
            hand (context);
            return true;
        }
        // A scroll range of half a pixel or less counts as none; the empty part of the row then
        // falls through to the normal cursor below.
        if (a.tabMaxScroll > 0.5f)
            return true; // the row scrolls: the text says so, the cursor stays
    }
    if (pointerOnButtons (context, a, lanes, tab, p))
        return true;
    if (a.toggle.contains (p))
    {
        hand (context);
        return true;
    }
    // Without this reset, a hand cursor set over a button would stay on when the pointer moves to
    // bare bar.
    context.host.setRollCursor (juce::MouseCursor::NormalCursor);
    return true;
}

/** A handle of a selected point of the owner closer than 10 px. */
bool onSelectedHandle (const RollContext& context, const LanePointSelection& selection, int owner, int curveKind, juce::Point<float> p)
{
    // The selected indexes refer to the points of one owner, so they must not be applied to
    // another note or lane.
    if (owner < 0 || selection.owner != owner)
        return false;
    const auto points = lanePointsOf (context, owner, curveKind);
    for (const int i : selection.indexes)
    {
        // The selection is stored apart from the points, so an index the list does not hold is
        // passed over rather than read.
        if (i < 0 || i >= (int) points.size())
            continue;
        const auto place = lanePointPlace (context, owner, curveKind, points[(size_t) i]);
        // The limit is strict: with a handle at (100, 50), a pointer at (106, 57) is about 9.2 px
        // away and hits, while (106, 58) is exactly 10 px away and misses.
        if ((place.hasIn && place.in.getDistanceFrom (p) < 10.0f) || (place.hasOut && place.out.getDistanceFrom (p) < 10.0f))
            return true;
    }
    return false;
}

// Gives null when no lane has the panel's id. The caller does not own the result and must not keep
// it across a change to the lanes.
const model::CCAutomationLane* laneShown (const RollContext& context)
{
    const int id = context.state.panels.expression.laneId;
    for (const auto& lane : context.model.lanes())
        if (lane.laneId == id)
            return &lane;
    return nullptr;
}

// Handles are tried before points and points before the curve, so a small target stays reachable
// where it lies on a larger one.
bool pointerOnLane (const RollContext& context, const LanesState& lanes, int tab, juce::Point<float> p)
{
    const auto geo = context.surface.geometry();
    const auto E = geo.expressionLaneArea().toFloat();
    const auto& selection = context.state.selection;
    if (tab == 4)
        if (const auto* lane = laneShown (context))
        {
            // Curve kind -1 goes with a CC lane's id; the note curves below use 0 to 2.
            if (onSelectedHandle (context, lanes.ccSelection, lane->laneId, -1, p))
                return say (context, handleText);
            for (size_t i = 0; i < lane->points.size(); ++i)
                if (juce::Point<float> (geo.beatToX (lane->points[i].time), expressionValueToY (lane->points[i].value, E)).getDistanceFrom (p)
                    < 12.0f)
                    return say (context, ccPointHoverText (context, lane->laneId, (int) i));
            const double beat = geo.xToBeat (p.x);
            // The size test comes first because front and back need a non-empty list. Only the
            // vertical distance to the curve at the pointer's beat is measured, and only between
            // the first and last points.
            if (lane->points.size() >= 2 && beat >= lane->points.front().time && beat <= lane->points.back().time
                && std::abs (p.y - expressionValueToY (lane->valueAt (beat), E)) <= 12.0f)
                return say (context, "Segment  |  Alt+Drag: Bend curve  |  Alt+Click: clear its handles  |  RClick: Add LFO  |  Click: Add point");
        }
    if (tab >= 1 && tab <= 3 && selection.primaryId >= 0)
    {
        const int kind = tab - 1;
        // The id may match no note, and a note one pixel wide or less on screen skips the handle
        // test.
        if (const auto* note = context.model.notes().findById (selection.primaryId))
            if (geo.beatToX (note->endBeat()) - geo.beatToX (note->startBeat) > 1.0f && onSelectedHandle (context, lanes.exprSelection, note->id, kind, p))
                return say (context, handleText);
    }
    // A point or the curve of the primary or any other note (its text is set already).
    if (tab >= 1 && tab <= 3 && noteLaneHoverOverNotes (context, tab - 1, p) != 0)
    {
        // Only the cursor is set, because going through say would overwrite the text that the
        // hover call has just written.
        hand (context);
        return true;
    }
    if (auto* roll = context.host.rollComponent())
    {
        const auto& pencil = rollcursors::of (context).pencil (context.services.themes->currentNoteColour());
        // The cursor is compared first, so moving within the lane does not set the same one again.
        if (roll->getMouseCursor() != pencil)
            roll->setMouseCursor (pencil);
    }
    context.host.repaintRoll();
    return true;
}
} // namespace

bool expressionPanelPointer (const RollContext& context, const RollPress& move)
{
    const int tool = context.state.tool.tool;
    if ((tool != toolPencil && tool != toolCamera) || isOverlayOpen (context.state) || context.registries.modals.anyOverlayOpen (context.state))
        return false;
    const auto& panel = context.state.panels.expression;
    const auto geo = context.surface.geometry();
    const float barTop = geo.noteGridArea().getBottom();
    // With barTop 600 and a bandHeight of 40, rulerTop is 640: y 620 is the bar, 638 the resize
    // edge, 650 the ruler, and 658 or more the lane.
    const float rulerTop = barTop + (float) panel.bandHeight;
    const auto p = move.point();
    if (p.y < barTop)
        return false;
    const auto& lanes = context.registries.folderStates.get<LanesState>();
    const auto& a = layoutBarForInput (context);
    // The tests here show the numbering: 0 has the velocity modes, 1 to 3 are note curves and 4 is
    // a CC lane.
    const int tab = shownLaneTab (panel.laneKind, panel.laneId, context.model.lanes());
    // Collapsed, only the pills and the toggle answer. Elsewhere false is returned with the cursor
    // and text untouched.
    if (! panel.open)
    {
        if (p.y >= rulerTop)
            return false;
        if (pointerOnPills (context, p))
            return true;
        if (! a.toggle.isEmpty() && a.toggle.contains (p))
            return say (context, "Expression  |  Click to expand the panel");
        return false;
    }
    // Tested before the bar and the ruler because the edge takes just under 3 px from each of
    // them.
    if (std::abs (p.y - rulerTop) < 3.0f)
    {
        context.host.setRollCursor (juce::MouseCursor::UpDownResizeCursor);
        return true;
    }
    if (p.y < rulerTop)
        return pointerOnBar (context, a, lanes, tab, p);
    if (p.y < rulerTop + 18.0f)
    {
        // The ruler shows a hand only when a primary note is selected and the tab is not 0.
        if (tab != 0 && context.state.selection.primaryId >= 0)
            hand (context);
        else
            context.host.setRollCursor (juce::MouseCursor::NormalCursor);
        return true;
    }
    return pointerOnLane (context, lanes, tab, p);
}
} // namespace glimmerkey::pianoroll
