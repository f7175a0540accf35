/*
 * Picks curve points with a dragged box and moves the picked points as a group. Both gestures work
 * on a CC lane when the curve kind is negative and on a note's curve otherwise, and they meet in
 * the shared LanesState: the marquee fills ccSelection or exprSelection with point indexes, and
 * the group drag reads that set at each step. The indexes refer to positions in the curve, so they
 * must go on meaning the same points while a drag runs.
 */
#include "pianoroll/lanes/LaneSelectionGestures.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/lanes/LaneCurveEdits.h"
#include "pianoroll/lanes/LaneGestures.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/ShortcutRegistry.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// The context is const but the state behind it is not: the gestures write the marquee, the
// selection and the drag mark through this reference.
LanesState& laneFolderOf (const RollContext& context)
{
    return context.registries.folderStates.get<LanesState>();
}

// Null when no lane has the id; callers then find no points. The pointer leads into the model's
// lane list, so callers use it at once and do not store it.
const model::CCAutomationLane* ccLaneById (const RollContext& context, int laneId)
{
    for (const auto& lane : context.model.lanes())
        if (lane.laneId == laneId)
            return &lane;
    return nullptr;
}
} // namespace

bool laneHighlightSelectHeld (const RollContext& context, const juce::ModifierKeys& m)
{
    // Ctrl and Command are folded into one flag, so a binding cannot tell them apart. Without a
    // registry that flag alone decides.
    if (const auto* shortcuts = context.services.shortcuts)
        return shortcuts->isModifierHeld (0, m.isCtrlDown() || m.isCommandDown(), m.isAltDown(), m.isShiftDown());
    return m.isCtrlDown() || m.isCommandDown();
}

//==============================================================================
LaneMarqueeGesture::LaneMarqueeGesture (const RollContext& context, int ownerId, int kind, const RollPress& press)
    : owner (ownerId), curveKind (kind)
{
    auto& lanes = laneFolderOf (context);
    auto& marquee = curveKind < 0 ? lanes.ccMarquee : lanes.exprMarquee;
    auto& selection = curveKind < 0 ? lanes.ccSelection : lanes.exprSelection;
    marquee.active = true;
    marquee.anchor = marquee.current = press.point();
    // With Shift a plain click keeps the earlier selection; once the pointer moves, drag rebuilds
    // it from the box alone.
    if (! press.mods.isShiftDown())
        selection.clear();
    context.host.repaintRoll();
}

void LaneMarqueeGesture::drag (const RollContext& context, const RollPress& press)
{
    auto& lanes = laneFolderOf (context);
    auto& marquee = curveKind < 0 ? lanes.ccMarquee : lanes.exprMarquee;
    auto& selection = curveKind < 0 ? lanes.ccSelection : lanes.exprSelection;
    marquee.current = press.point();
    const auto box = marquee.area();
    const auto geo = context.surface.geometry();
    const auto area = geo.expressionLaneArea().toFloat();
    // Rebuilt from nothing at each move, so points drop out again when the box shrinks away from
    // them.
    selection.clear();
    selection.owner = owner;
    if (curveKind < 0)
    {
        if (const auto* lane = ccLaneById (context, owner))
            for (int i = 0; i < (int) lane->points.size(); ++i)
            {
                const auto& p = lane->points[(size_t) i];
                if (box.contains (geo.beatToX (p.time), expressionValueToY (p.value, area)))
                    selection.indexes.insert (i);
            }
    }
    else if (const auto* note = context.model.notes().findById (owner))
    {
        // Curve times are fractions of the note: with x0 at 100 and w at 200 pixels, a point at
        // time 0.25 is tested at x 150.
        const float x0 = geo.beatToX (note->startBeat), w = geo.beatToX (note->endBeat()) - x0;
        const auto& points = note->expressionCurve (curveKind);
        for (int i = 0; i < (int) points.size(); ++i)
            if (box.contains (x0 + w * (float) points[(size_t) i].time, expressionValueToY (points[(size_t) i].value, area)))
                selection.indexes.insert (i);
    }
    if (selection.indexes.empty())
        selection.owner = -1;
    context.host.repaintRoll();
}

void LaneMarqueeGesture::end (const RollContext& context, const RollPress& press)
{
    // A press that drew no box leaves the selection as the press left it.
    const auto& lanes = laneFolderOf (context);
    if ((curveKind < 0 ? lanes.ccMarquee : lanes.exprMarquee).anchor != press.point())
        drag (context, press);
    // Hides the box only. The selection stays, also when the gesture is cancelled midway.
    cancel (context);
}

void LaneMarqueeGesture::cancel (const RollContext& context)
{
    auto& lanes = laneFolderOf (context);
    (curveKind < 0 ? lanes.ccMarquee : lanes.exprMarquee).active = false;
    context.host.repaintRoll();
}

//==============================================================================
LaneGroupDragGesture::LaneGroupDragGesture (const RollContext& context, int ownerId, int kind, int pressedIndex, const RollPress& press)
    : EditingGesture (context), owner (ownerId), curveKind (kind)
{
    // If the owner cannot be found, atPress stays empty and step then refuses to write.
    if (curveKind < 0)
    {
        if (const auto* lane = ccLaneById (context, owner))
            atPress = lane->points;
    }
    else if (const auto* note = context.model.notes().findById (owner))
        atPress = note->expressionCurve (curveKind);
    // The press goes through the same mapping as the later moves, because step uses only the
    // difference between the two.
    const auto at = pointerAt (context, press);
    pressTime = at.first;
    pressValue = at.second;
    auto& lanes = laneFolderOf (context);
    lanes.dragOwner = owner;
    lanes.dragIndex = pressedIndex;
    lanes.dragIsBend = false;
}

std::pair<double, double> LaneGroupDragGesture::pointerAt (const RollContext& context, const RollPress& press) const
{
    const auto geo = context.surface.geometry();
    const auto area = geo.expressionLaneArea().toFloat();
    const double value = expressionValueAtY (juce::jlimit (area.getY(), area.getBottom(), press.y), area);
    if (curveKind < 0)
    {
        // A CC lane's points move by the lane's value steps when they are on and Alt is not held.
        const bool alt = press.mods.isAltDown();
        // Press and pointer are each snapped and the points move by the difference, so a point
        // that sat off the steps is carried along rather than pulled onto one.
        if (laneFolderOf (context).expressionSnap && ! alt)
            return { snapBeatNonNegative (context, geo.xToBeat (press.x), false), snappedLaneValue (context, value, false) };
        return { geo.xToBeat (press.x), value };
    }
    const auto* note = context.model.notes().findById (owner);
    if (note == nullptr)
        return { 0.0, value };
    const float x0 = geo.beatToX (note->startBeat), w = geo.beatToX (note->endBeat()) - x0;
    // A note drawn one pixel wide or less gives no usable width to divide by; its time reads 0, so
    // only values can move.
    return { w > 1.0f ? (press.x - x0) / w : 0.0, value };
}

// Adds the whole travel since the press to the copy in atPress, not to the curve's current points.
// Limits therefore do not pile up: dragging against an edge and back restores the original shape.
bool LaneGroupDragGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    const auto& selected = (curveKind < 0 ? laneFolderOf (context).ccSelection : laneFolderOf (context).exprSelection).indexes;
    if (seq == nullptr || atPress.empty() || selected.empty() || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    const auto at = pointerAt (context, press);
    double dt = at.first - pressTime;
    const double dv = at.second - pressValue;
    auto points = atPress;
    if (curveKind < 0)
    {
        // No selected point passes an unselected neighbour (0.001 apart) or goes before beat 0.
        for (const int i : selected)
        {
            if (i < 0 || i >= (int) points.size())
                continue;
            const double t = atPress[(size_t) i].time;
            // One travel is narrowed by each selected point in turn, so the group keeps its
            // spacing in time. With points at beats 1, 2 and 3 and only the middle one selected, a
            // travel of +1.5 is cut to 0.999 and the point stops at 2.999.
            dt = juce::jmax (dt, -t);
            if (i > 0 && selected.count (i - 1) == 0)
                dt = juce::jmax (dt, atPress[(size_t) i - 1].time + 0.001 - t);
            if (i + 1 < (int) points.size() && selected.count (i + 1) == 0)
                dt = juce::jmin (dt, atPress[(size_t) i + 1].time - 0.001 - t);
        }
    }
    for (const int i : selected)
    {
        if (i < 0 || i >= (int) points.size())
            continue;
        auto& p = points[(size_t) i];
        // On a note curve each time is limited by itself, so a group pushed past an edge closes
        // up: times 0.2 and 0.5 moved by -0.3 become 0 and 0.2. Values are limited the same way
        // for both kinds of owner.
        p.time = curveKind < 0 ? juce::jmax (0.0, atPress[(size_t) i].time + dt) : juce::jlimit (0.0, 1.0, atPress[(size_t) i].time + dt);
        p.value = juce::jlimit (0.0, 1.0, atPress[(size_t) i].value + dv);
    }
    if (curveKind < 0)
        lanecurves::moveCcPoints (*seq, owner, points);
    else
        lanecurves::setPoints (*seq, owner, curveKind, points);
    refitLaneLfos (context, owner, curveKind, true);
    // Comes after both the points and the LFO refit, so one sync covers both.
    if (curveKind < 0)
        context.model.syncLanes();
    return true;
}

bool LaneGroupDragGesture::finish (const RollContext& context, const RollPress&)
{
    laneFolderOf (context).dragOwner = -1;
    refitLaneLfos (context, owner, curveKind, false);
    if (curveKind < 0)
        context.model.syncLanes();
    return false;
}

// Puts back no points itself; it only ends the drag mark and syncs the lanes.
void LaneGroupDragGesture::rolledBack (const RollContext& context)
{
    laneFolderOf (context).dragOwner = -1;
    if (curveKind < 0)
        context.model.syncLanes();
}
} // namespace glimmerkey::pianoroll
