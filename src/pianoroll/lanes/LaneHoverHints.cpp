/*
 * Turns a pointer position over the expression panel into help text, and hit-tests the note curves
 * drawn in its lane. expressionPanelHint splits the panel from top to bottom into bar, ruler and
 * lane and passes bar and lane positions on to barHint and laneHint; an empty string means there
 * is nothing to say. The hover functions form a second path: noteLaneHoverOverNotes picks
 * candidate notes, noteLaneHoverAt measures the pointer against one note's curve, and
 * noteLaneHoverText words the resulting code. Both paths read the roll's copy of the model and the
 * shared LanesState, whose hover index is refreshed here before it is queried.
 */
#include "pianoroll/lanes/LaneHoverHints.h"

#include "model/CurveEvaluation.h"
#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lanes/ExpressionBarLayout.h"
#include "pianoroll/lanes/LanePresses.h"
#include "pianoroll/lanes/LanesState.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// The first area that contains the pointer wins, so the order of the tests is the priority
// wherever areas overlap.
juce::String barHint (const RollContext& context, const ExpressionBarAreas& a, const LanesState& lanes, juce::Point<float> p, int tab)
{
    static const char* const tabHints[] = {
        "Velocity  |  Note strike intensity (MIDI velocity 0-127)",
        "Pressure / MPE Z  |  Aftertouch per note (channel pressure or MPE Z-axis)",
        "Slide / MPE Y  |  Timbre control per note (CC74 or MPE Y-axis)",
        "Pan / MPE X  |  Left-right stereo position (CC10 or MPE X-axis)",
    };
    if (a.tabScrollArrows[0].contains (p) || a.tabScrollArrows[1].contains (p))
        return "Lane tabs  |  Click: scroll the row one tab (more lanes than fit)";
    // Tabs and chips are looked up only inside the viewport, so the part of a chip scrolled beyond
    // its edge gives no hint.
    if (a.tabViewport.contains (p))
    {
        for (int i = 0; i < 4; ++i)
            if (a.tabs[(size_t) i].contains (p))
                return tabHints[i];
        for (const auto& chip : a.ccChips)
            if (chip.contains (p))
                return "Automation lane  |  LClick: Show  |  RClick: Lane options";
        if (a.addChip.contains (p))
            return "Add an automation lane  |  MIDI CC, or Learn one from a controller";
        // The strike and release buttons count only while tab 0 is shown; on another tab the same
        // spot falls through to the tests below.
        if (tab == 0 && a.velocityModes[0].contains (p))
            return "Strike  |  Edit note-on velocity (how hard the note is hit)";
        if (tab == 0 && a.velocityModes[1].contains (p))
            return "Release  |  Edit note-off velocity (how fast the key is released)";
        // Reached when no tab or chip was hit. A scroll range of half a pixel or less counts as a
        // row that fits, and control then goes on to the areas after the viewport.
        if (a.tabMaxScroll > 0.5f)
            return "Lane tabs  |  Wheel: scroll the row (more lanes than fit)";
    }
    if (a.snap.contains (p))
        return "Snap expression points to beat grid";
    if (a.lock.contains (p))
        return lanes.ccLockToNotes ? "Locked: CC points move with notes  |  Click to unlock" : "Lock CC points to move with notes when dragged";
    if (a.rec.contains (p))
    {
        const int lane = context.state.panels.expression.laneId;
        // Tabs 0 to 3 index a fixed array, while a CC lane's flag is looked up by lane id. count
        // comes before at, so a lane with no entry reads as not armed.
        const bool armed = tab < 4 ? lanes.expressionRecArm[(size_t) tab] : (lanes.ccLaneRecArm.count (lane) != 0 && lanes.ccLaneRecArm.at (lane));
        return armed ? "Recording armed  |  Press Record on transport + Play to capture  |  Click to disarm"
                     : "Arm recording for this lane  |  Also enable Record on transport bar to capture";
    }
    if (a.simplify.contains (p))
        return "Simplify  |  Reduce automation points while preserving shape  |  Ctrl+Q";
    if (a.toggle.contains (p))
        return "Expression  |  Click to collapse the panel";
    return {};
}

juce::String laneHint (const RollContext& context, const LanesState& lanes, int tab)
{
    // Tabs 0 and 4 must return before the labels are read: the table holds tabs 1 to 3 only, so
    // tab 3 takes labels[2].
    if (tab == 0)
        return "Velocity  |  Click/Drag: Set velocity  |  Ctrl+A: Select all";
    if (tab == 4)
        return "Automation lane  |  Click: Add point  |  Drag point: Move  |  RClick: Delete point  |  Ruler: Time select";
    static const char* const labels[] = { "Pressure / Z (Aftertouch)", "Slide / Y (CC74)", "Pan / X (CC10)" };
    juce::String hint (labels[tab - 1]);
    const auto& selection = context.state.selection;
    // The primary note counts even when it is missing from the set, but never twice: notes {4, 7}
    // with primary 9 give 3, with primary 7 give 2.
    const int selectedNotes = (int) selection.notes.size() + (selection.primaryId >= 0 && ! selection.notes.contains (selection.primaryId) ? 1 : 0);
    if (selection.primaryId < 0)
        return hint + "  |  Select a note to edit expression";
    // Selected points take precedence over selected notes: with three points and two notes
    // selected, the hint speaks of the points.
    const int points = (int) lanes.exprSelection.indexes.size();
    if (points >= 2)
        // Ctrl+C copies a range marked on the lane's ruler, else the selected notes: the points
        // themselves are not what it copies, so their hint does not offer it.
        return hint + "  |  " + juce::String (points) + " pts selected  |  RClick: Add LFO  |  Del: Delete  |  Drag: Move";
    if (selectedNotes >= 2)
        return hint + "  |  " + juce::String (selectedNotes)
               + " notes selected  |  Click + drag: paint the point onto ALL of them (one Undo)  |  Select one note to edit it alone";
    return hint + "  |  Click: Add point  |  Drag point: Move  |  Ctrl+Click: Select multi  |  RClick: Add LFO (2+ pts)  |  Ruler: Time select";
}
} // namespace

juce::String expressionPanelHint (const RollContext& context, juce::Point<float> p)
{
    const auto& panel = context.state.panels.expression;
    const auto geo = context.surface.geometry();
    // The panel starts at the grid's bottom edge. With barTop 400 and bandHeight 30, the bar
    // covers y 400 to 430, the ruler 430 to 448, and the lane starts at 448.
    const float barTop = geo.noteGridArea().getBottom();
    const float rulerTop = barTop + (float) panel.bandHeight;
    if (p.y < barTop)
        return {};
    const auto& lanes = context.registries.folderStates.get<LanesState>();
    const auto& a = layoutBarForInput (context);
    const int tab = shownLaneTab (panel.laneKind, panel.laneId, context.model.lanes());
    if (! panel.open)
        return p.y < rulerTop && a.toggle.contains (p) ? "Expression  |  Click to expand the panel" : juce::String();
    if (p.y < rulerTop)
        return barHint (context, a, lanes, p, tab);
    // The ruler strip always returns here, if need be with an empty string, so that it never shows
    // the lane's hint.
    if (p.y < rulerTop + 18.0f)
        return tab != 0 && context.state.selection.primaryId >= 0
                   ? "Ruler  |  LClick: Set paste cursor  |  RDrag: Select range  |  Ctrl+C: Copy selection"
                   : juce::String();
    return laneHint (context, lanes, tab);
}

int noteLaneHoverAt (const RollContext& context, const model::NoteData& note, int kind, juce::Point<float> pointer, int* pointIndex)
{
    const auto geo = context.surface.geometry();
    const auto lane = geo.expressionLaneArea().toFloat();
    const float x0 = geo.beatToX (note.startBeat), x1 = geo.beatToX (note.endBeat());
    // This also keeps the division by the note's width further down away from zero.
    if (x1 - x0 <= 1.0f)
        return 0;
    const auto& points = note.expressionCurve (kind);
    // A point's time is a fraction of the note: on a note drawn from x 100 to 300, time 0.25 lies
    // at x 150. The first point in reach by index wins, not the nearest, and the whole pass runs
    // before the curve test, so a point beats the curve running through it.
    for (size_t i = 0; i < points.size(); ++i)
        if (juce::Point<float> (x0 + (float) points[i].time * (x1 - x0), expressionValueToY (points[i].value, lane)).getDistanceFrom (pointer)
            < 10.0f)
        {
            // Written for a point hit alone; with a result of 0 or 2 the caller's variable keeps
            // its old value.
            if (pointIndex != nullptr)
                *pointIndex = (int) i;
            return 1;
        }
    if (points.size() >= 2 && pointer.x >= x0 && pointer.x <= x1)
    {
        // The pointer's place as a fraction of the note, the unit the curve is evaluated in: x 250
        // on a note from 100 to 300 gives 0.75. The distance taken next is purely vertical, at
        // that x.
        const double u = juce::jlimit (0.0, 1.0, (double) (pointer.x - x0) / (double) (x1 - x0));
        if (std::abs (pointer.y - expressionValueToY (model::evaluateExpressionCurve (points, u), lane)) <= 12.0f)
            return 2;
    }
    return 0;
}

int noteLaneHoverOverNotes (const RollContext& context, int kind, juce::Point<float> pointer, int* noteId, int* pointIndex)
{
    const auto hit = [noteId] (const model::NoteData& note, int what) {
        if (noteId != nullptr)
            *noteId = note.id;
        return what;
    };
    const auto& notes = context.model.notes();
    const int primary = context.state.selection.primaryId;
    // The primary note is tested in full before the others, so even its bare curve (2) wins over a
    // point of another note under the same pointer.
    if (const auto* note = primary >= 0 ? notes.findById (primary) : nullptr)
        if (const int what = noteLaneHoverAt (context, *note, kind, pointer, pointIndex); what != 0)
            return hit (*note, what);
    // Only the notes whose span comes within a point's reach of the pointer can be hit.
    const auto geo = context.surface.geometry();
    auto& index = context.registries.folderStates.get<LanesState>().hoverIndex;
    index.refresh (notes, context.model.copiedVersion());
    std::vector<const model::NoteData*> near;
    // The 10 px on both sides match a point's reach: a note ending at x 200 is still found with
    // the pointer at 209, where its last point can be hit.
    index.query (notes, geo.xToBeat (pointer.x - 10.0f), geo.xToBeat (pointer.x + 10.0f), near);
    for (const auto* note : near)
        if (note->id != primary)
            if (const int what = noteLaneHoverAt (context, *note, kind, pointer, pointIndex); what != 0)
                return hit (*note, what);
    return 0;
}

namespace
{
juce::String pointText (PointRightPress right)
{
    const juce::String text ("Drag to move  |  Alt+Click: bezier handles");
    switch (right)
    {
        case PointRightPress::remove: return text + "  |  RClick: delete";
        case PointRightPress::menu: return text + "  |  RClick: menu";
        case PointRightPress::nothing: break;
    }
    return text;
}
} // namespace

// The note id, kind and index matter for a point (1) only; a segment's text ignores them.
juce::String noteLaneHoverText (const RollContext& context, int what, int noteId, int kind, int index)
{
    if (what == 1)
        return pointText (notePointRightPress (context, noteId, kind, index));
    if (what == 2)
        return "Segment  |  Alt+Drag: Bend curve  |  Alt+Click: clear its handles  |  Click: Add point";
    return {};
}

juce::String ccPointHoverText (const RollContext& context, int laneId, int index)
{
    return pointText (ccPointRightPress (context, laneId, index));
}
} // namespace glimmerkey::pianoroll
