/*
 * Places, finds and drags the Bezier-style handles of lane points, and bends the segment between
 * two points. CC lanes and note curves share the code: a negative curve kind means a CC lane with
 * times in beats, the others a note with times as fractions of its length. The gestures copy the
 * points from the roll's model, change them and hand them to writeLanePoints, which also refits
 * LFOs and syncs CC lanes for the next read. Handles are stored as offsets from their point, and
 * lanePointPlace turns them into pixels.
 */
#include "pianoroll/lanes/LaneHandleGestures.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollHelpers.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/PressClick.h"
#include "pianoroll/lanes/LaneCurveEdits.h"
#include "pianoroll/lanes/LaneGestures.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/lanes/HandlePick.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
LanesState& handleLanesOf (const RollContext& context)
{
    return context.registries.folderStates.get<LanesState>();
}

/** The width in pixels of one handle-x unit: a beat on a CC lane, the note's length on a curve. */
float handleUnitWidth (const RollContext& context, int owner, int curveKind)
{
    const auto geo = context.surface.geometry();
    if (curveKind < 0)
        return geo.pixelsPerBeat();
    const auto* note = context.model.notes().findById (owner);
    // A note that is gone gives 0, which the drag steps check before they divide by the width.
    return note != nullptr ? geo.beatToX (note->endBeat()) - geo.beatToX (note->startBeat) : 0.0f;
}
} // namespace

// Returns a copy, so changing the result has no effect until it goes through writeLanePoints. An
// unknown owner gives an empty list, which the callers' index checks then refuse.
std::vector<model::AutomationPoint> lanePointsOf (const RollContext& context, int owner, int curveKind)
{
    if (curveKind < 0)
    {
        for (const auto& lane : context.model.lanes())
            if (lane.laneId == owner)
                return lane.points;
        return {};
    }
    const auto* note = context.model.notes().findById (owner);
    return note != nullptr ? note->expressionCurve (curveKind) : std::vector<model::AutomationPoint>();
}

LanePointPlace lanePointPlace (const RollContext& context, int owner, int curveKind, const model::AutomationPoint& p)
{
    const auto geo = context.surface.geometry();
    const auto area = geo.expressionLaneArea().toFloat();
    LanePointPlace place;
    float x = 0.0f;
    if (curveKind < 0)
        x = geo.beatToX (p.time);
    else if (const auto* note = context.model.notes().findById (owner))
        x = geo.beatToX (note->startBeat) + handleUnitWidth (context, owner, curveKind) * (float) p.time;
    const float w = handleUnitWidth (context, owner, curveKind);
    place.point = { x, expressionValueToY (p.value, area) };
    // Handle heights are value offsets, positive upwards, while y grows downwards. In an area 110
    // px high an offset of 0.1 lies 110 * 0.1 / 1.1 = 10 px above the point. The drag steps use
    // the inverse, so the factor 1.1 must stay the same in both.
    place.in = { x + w * (float) p.handleInX, place.point.y - area.getHeight() * (float) p.handleInY / 1.1f };
    place.out = { x + w * (float) p.handleOutX, place.point.y - area.getHeight() * (float) p.handleOutY / 1.1f };
    // A handle with both offsets at 0 counts as absent: it cannot be picked, and setting both to 0
    // is how a handle is removed.
    place.hasIn = p.handleInX != 0.0 || p.handleInY != 0.0;
    place.hasOut = p.handleOutX != 0.0 || p.handleOutY != 0.0;
    return place;
}

std::optional<std::pair<int, bool>> laneHandleAt (const RollContext& context, int owner, int curveKind, juce::Point<float> at)
{
    const auto& lanes = handleLanesOf (context);
    const auto& selection = curveKind < 0 ? lanes.ccSelection : lanes.exprSelection;
    if (owner < 0 || selection.owner != owner)
        return std::nullopt;
    const auto points = lanePointsOf (context, owner, curveKind);
    // Within 7 px of a point the press belongs to the point, even an unselected one, so a short
    // handle cannot cover it.
    for (const auto& p : points)
        if (lanePointPlace (context, owner, curveKind, p).point.getDistanceFrom (at) <= 7.0f)
            return std::nullopt;
    std::vector<handlePick::Candidate> candidates;
    for (const int i : selection.indexes)
    {
        // The selection may hold indexes from before points were removed, so those outside the
        // curve are passed over.
        if (i < 0 || i >= (int) points.size())
            continue;
        const auto place = lanePointPlace (context, owner, curveKind, points[(size_t) i]);
        if (place.hasIn)
            candidates.push_back ({ i, false, place.point, place.in });
        if (place.hasOut)
            candidates.push_back ({ i, true, place.point, place.out });
    }
    const auto choice = handlePick::pick (candidates, at);
    if (! choice.found())
        return std::nullopt;
    // The flag is turned round: the pick reports an out handle, while the caller gets true for an
    // in handle.
    return std::make_pair (choice.pointIndex, ! choice.outHandle);
}

void writeLanePoints (const RollContext& context, model::NoteSequence& sequence, int owner, int curveKind,
                      const std::vector<model::AutomationPoint>& points)
{
    if (curveKind < 0)
        lanecurves::moveCcPoints (sequence, owner, points);
    else
        lanecurves::setPoints (sequence, owner, curveKind, points);
    refitLaneLfos (context, owner, curveKind, true);
    // lanePointsOf reads CC lanes from the roll's model, so without this sync the next step would
    // start from the old points.
    if (curveKind < 0)
        context.model.syncLanes();
}

//==============================================================================
LaneHandleDragGesture::LaneHandleDragGesture (const RollContext& context, int ownerId, int kind, int at, bool inHandle, bool newHandles,
                                              bool breakThem, const RollPress& press)
    : EditingGesture (context), owner (ownerId), curveKind (kind), index (at), isIn (inHandle), undecided (newHandles),
      breakHandles (breakThem), pressAt (press.point())
{
    auto& lanes = handleLanesOf (context);
    lanes.dragOwner = owner;
    lanes.dragIndex = index;
    lanes.dragIsBend = false;
}

bool LaneHandleDragGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (seq == nullptr || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    bool justDecided = false;
    if (undecided)
    {
        // New handles wait for 8 px of travel, so a small tremor neither creates them nor settles
        // the side. Moving left then drags the in handle, moving right or straight up or down the
        // out handle.
        if (press.point().getDistanceFrom (pressAt) < 8.0f)
            return false;
        isIn = pressAt.x > press.x;
        undecided = false;
        justDecided = true;
    }
    auto points = lanePointsOf (context, owner, curveKind);
    const float unit = handleUnitWidth (context, owner, curveKind);
    const auto area = context.surface.geometry().expressionLaneArea().toFloat();
    if (index < 0 || index >= (int) points.size() || unit <= 0.0f || area.getHeight() <= 0.0f)
        return false;
    auto& p = points[(size_t) index];
    const auto place = lanePointPlace (context, owner, curveKind, p);
    float dx = press.x - place.point.x, dy = press.y - place.point.y;
    // Shift keeps the handle level or upright, whichever the pointer is nearer to. Equal distances
    // keep it level.
    if (press.mods.isShiftDown())
    {
        if (std::abs (dx) < std::abs (dy))
            dx = 0.0f;
        else
            dy = 0.0f;
    }
    const double hx = dx / unit, hy = -dy * 1.1 / area.getHeight();
    // On the step that settles the side the handles mirror even with breakHandles set, so both
    // come into being. From the next step on, only the dragged one moves.
    p.broken = ! justDecided && breakHandles;
    if (isIn)
    {
        p.handleInX = hx;
        p.handleInY = hy;
        if (! p.broken)
        {
            p.handleOutX = -hx;
            p.handleOutY = -hy;
        }
    }
    else
    {
        p.handleOutX = hx;
        p.handleOutY = hy;
        if (! p.broken)
        {
            p.handleInX = -hx;
            p.handleInY = -hy;
        }
    }
    // Heights keep value + height inside 0..1; joined handles that no longer mirror are broken.
    clampHandleOffsets (p);
    // For a point at 0.9 with the out handle pulled up by 0.3, the out height is cut to 0.1 while
    // the in height stays -0.3. They no longer add up to 0, so the point is marked broken.
    if (! p.broken && std::abs (p.handleInY + p.handleOutY) > 1.0e-6)
        p.broken = true;
    writeLanePoints (context, *seq, owner, curveKind, points);
    return true;
}

bool LaneHandleDragGesture::finish (const RollContext& context, const RollPress& release)
{
    handleLanesOf (context).dragOwner = -1;
    // Alt and a click on a handle the point already had: that handle goes.
    bool removed = false;
    // A press for new handles that never travelled 8 px is still undecided and has nothing to
    // remove.
    if (auto* seq = sequence(); seq != nullptr && breakHandles && ! undecided && ! movedPastClick (context, pressAt, release))
    {
        auto points = lanePointsOf (context, owner, curveKind);
        if (index >= 0 && index < (int) points.size())
        {
            auto& p = points[(size_t) index];
            (isIn ? p.handleInX : p.handleOutX) = 0.0;
            (isIn ? p.handleInY : p.handleOutY) = 0.0;
            writeLanePoints (context, *seq, owner, curveKind, points);
            removed = true;
        }
    }
    refitLaneLfos (context, owner, curveKind, false);
    if (curveKind < 0)
        context.model.syncLanes();
    return removed;
}

void LaneHandleDragGesture::rolledBack (const RollContext& context)
{
    handleLanesOf (context).dragOwner = -1;
    context.model.syncLanes();
}

//==============================================================================
LaneSegmentBendGesture::LaneSegmentBendGesture (const RollContext& context, int ownerId, int kind, int firstIndex, const RollPress& press)
    : EditingGesture (context), owner (ownerId), curveKind (kind), first (firstIndex), pressAt (press.point())
{
    auto points = lanePointsOf (context, owner, curveKind);
    if (auto* seq = sequence(); seq != nullptr && first >= 0 && first + 1 < (int) points.size())
    {
        // The flags are kept before both points are marked broken, since a plain click has to give
        // them back in finish. Marked broken, the points can have their facing handles bent
        // without the outer ones having to mirror them.
        firstWasBroken = points[(size_t) first].broken;
        secondWasBroken = points[(size_t) first + 1].broken;
        points[(size_t) first].broken = points[(size_t) first + 1].broken = true;
        writeLanePoints (context, *seq, owner, curveKind, points);
        publishNow (context);
    }
    auto& lanes = handleLanesOf (context);
    auto& selection = curveKind < 0 ? lanes.ccSelection : lanes.exprSelection;
    selection.clear();
    selection.owner = owner;
    selection.indexes = { first, first + 1 };
    lanes.dragOwner = owner;
    lanes.dragIndex = first;
    lanes.dragIsBend = true;
}

bool LaneSegmentBendGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    auto points = lanePointsOf (context, owner, curveKind);
    const auto geo = context.surface.geometry();
    const auto area = geo.expressionLaneArea().toFloat();
    if (seq == nullptr || first < 0 || first + 1 >= (int) points.size() || area.getHeight() <= 1.0f || ! std::isfinite (press.x)
        || ! std::isfinite (press.y))
        return false;
    auto& a = points[(size_t) first];
    auto& b = points[(size_t) first + 1];
    if (curveKind < 0)
    {
        const float ppb = geo.pixelsPerBeat();
        if (b.time - a.time <= 0.001 || ppb <= 0.0f)
            return false;
        const auto pa = lanePointPlace (context, owner, curveKind, a).point, pb = lanePointPlace (context, owner, curveKind, b).point;
        // Both facing handles end at the pointer, each measured from its own point. At 60 px per
        // beat, with points 2 beats apart and the pointer 30 px right of the first, the offsets
        // are 0.5 and -1.5 beats.
        a.handleOutX = (press.x - pa.x) / ppb;
        a.handleOutY = (pa.y - press.y) * 1.1 / area.getHeight();
        b.handleInX = (press.x - pb.x) / ppb;
        b.handleInY = (pb.y - press.y) * 1.1 / area.getHeight();
    }
    else
    {
        const auto* note = context.model.notes().findById (owner);
        const float w = handleUnitWidth (context, owner, curveKind);
        const double span = b.time - a.time;
        if (note == nullptr || w <= 1.0f || span <= 1.0e-6)
            return false;
        const float x0 = geo.beatToX (note->startBeat);
        // The pointer's place along the segment stays between 5 and 95 percent, so the handles
        // never reach past either point. Between times 0.2 and 0.6, a pointer at 0.3 gives offsets
        // 0.1 and -0.3; one beyond the second point stops at 0.58.
        const double u = juce::jlimit (0.05, 0.95, ((press.x - x0) / w - a.time) / span);
        const double t = a.time + u * span;
        const double v = juce::jlimit (0.0, 1.0, expressionValueAtY (press.y, area));
        a.handleOutX = t - a.time;
        a.handleOutY = v - a.value;
        b.handleInX = t - b.time;
        b.handleInY = v - b.value;
        a.broken = b.broken = true;
    }
    writeLanePoints (context, *seq, owner, curveKind, points);
    return true;
}

bool LaneSegmentBendGesture::finish (const RollContext& context, const RollPress& release)
{
    handleLanesOf (context).dragOwner = -1;
    handleLanesOf (context).dragIsBend = false;
    // A click straightens the segment: the facing handles of its two points go.
    bool straightened = false;
    if (auto* seq = sequence(); seq != nullptr && ! movedPastClick (context, pressAt, release))
    {
        auto points = lanePointsOf (context, owner, curveKind);
        if (first >= 0 && first + 1 < (int) points.size())
        {
            auto& a = points[(size_t) first];
            auto& b = points[(size_t) first + 1];
            // Only the handles facing the segment go. The outer ones shape the neighbouring
            // segments and stay.
            a.handleOutX = a.handleOutY = b.handleInX = b.handleInY = 0.0;
            a.broken = firstWasBroken;
            b.broken = secondWasBroken;
            writeLanePoints (context, *seq, owner, curveKind, points);
            straightened = true;
        }
    }
    // The write above refits with the throttle, so this call makes sure the LFOs match the final
    // curve.
    refitLaneLfos (context, owner, curveKind, false);
    if (curveKind < 0)
        context.model.syncLanes();
    return straightened;
}

void LaneSegmentBendGesture::rolledBack (const RollContext& context)
{
    finish (context, {});
    context.model.syncLanes();
}
} // namespace glimmerkey::pianoroll
