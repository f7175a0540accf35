/*
 * Turns presses and drags in the lane area into edits of velocities, note curves and CC lanes, and
 * resizes the panel that holds them. A point drag given a negative index first creates its point
 * in the constructor; its steps then re-read the curve, move that one index and write the whole
 * curve back. The point drags mark the dragged point in the shared LanesState and clear the owner
 * again in finish or rolledBack. LFO refits are throttled while dragging, so finish does a last
 * unthrottled one.
 */
#include "pianoroll/lanes/LaneGestures.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lanes/LaneCurveEdits.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/lfo/LaneLfoRefit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace glimmerkey::pianoroll
{
namespace
{
juce::Rectangle<float> laneArea (const RollContext& context)
{
    return context.surface.geometry().expressionLaneArea().toFloat();
}

LanesState& lanesOf (const RollContext& context)
{
    return context.registries.folderStates.get<LanesState>();
}

/** The index of the point with this time and value after a sort (the first close match). */
int findPoint (const std::vector<model::AutomationPoint>& points, double time, double value, double tolerance)
{
    for (int i = 0; i < (int) points.size(); ++i)
        if (std::abs (points[(size_t) i].time - time) < tolerance && std::abs (points[(size_t) i].value - value) < tolerance)
            return i;
    // Without a match the result is 0, the same as for a match on the first point.
    return 0;
}
} // namespace

void refitLaneLfos (const RollContext& context, int owner, int curveKind, bool throttled)
{
    // The throttle is asked only for throttled calls, so an unthrottled call with a valid owner
    // goes straight to the refit.
    if (owner < 0 || (throttled && ! laneLfoRefit::refitDue (context)))
        return;
    if (curveKind < 0)
        context.hooks.refitCcLaneLfos (owner);
    else
        context.hooks.reanchorNoteExpressionLfos (owner);
}

double snappedLaneValue (const RollContext& context, double value, bool alt)
{
    if (! lanesOf (context).expressionSnap || alt)
        return value;
    const double step = laneValueSnapStep (laneArea (context).getHeight());
    // The clamp matters when 1 is not a multiple of the step: with a step of 0.15, a value of 1.0
    // rounds to 7 steps, which is 1.05, and comes back as 1.0.
    return juce::jlimit (0.0, 1.0, std::round (value / step) * step);
}

//==============================================================================
int velocityStemAt (const RollContext& context, float x)
{
    const auto geo = context.surface.geometry();
    const auto& selection = context.state.selection;
    // With a selection only its notes are painted: a stroke across the lane leaves the others.
    const bool selectionOnly = ! selection.notes.empty() || selection.primaryId >= 0;
    int best = -1;
    float bestDistance = 10.0f;
    bool bestSelected = false;
    for (const auto& note : context.model.notes())
    {
        const bool selected = selection.isSelected (note.id);
        if (note.ghosted || (selectionOnly && ! selected))
            continue;
        const float d = std::abs (geo.beatToX (note.startBeat) - x);
        // The last condition admits a stem at exactly 10 px, which the strict comparison with the
        // starting distance of 10 would refuse. On equal distances a selected note replaces an
        // unselected one, but not the other way round, so the order of the notes does not decide
        // between them.
        if (d < bestDistance || (d == bestDistance && selected && ! bestSelected) || (best < 0 && d <= 10.0f))
        {
            best = note.id;
            bestDistance = d;
            bestSelected = selected;
        }
    }
    return best;
}

int velocityDotAt (const RollContext& context, float px, float py)
{
    const auto lane = laneArea (context);
    if (! lane.contains (px, py))
        return -1;
    const auto geo = context.surface.geometry();
    const auto& selection = context.state.selection;
    const bool release = lanesOf (context).velocityLaneMode == 1;
    const float left = geo.noteGridArea().getX(), right = (float) geo.width();
    // Fills in the dot's place and tells whether it can be taken. Both loops below go through it,
    // so ghost notes and dots left or right of the grid are refused in one place.
    const auto dotOf = [&] (const model::NoteData& n, juce::Point<float>& dot) {
        dot = { geo.beatToX (n.startBeat), velocityToY (release ? n.releaseVelocity : n.velocity, lane) };
        return ! n.ghosted && dot.x >= left && dot.x <= right;
    };
    juce::Point<float> dot;
    // The selection's dots first, with a wider reach.
    for (const auto& note : context.model.notes())
        if (selection.isSelected (note.id) && dotOf (note, dot) && std::abs (px - dot.x) < 12.0f && std::abs (py - dot.y) < 16.0f)
            return note.id;
    // Of unselected notes that start on one beat only the first can be taken: their dots lie on
    // one another.
    std::set<double> seenStarts;
    for (const auto& note : context.model.notes())
    {
        // Skipped before its start beat is recorded, so a ghost note does not hide the visible
        // note that starts on the same beat.
        if (! dotOf (note, dot))
            continue;
        // Start beats are compared exactly: two notes a tiny fraction of a beat apart count as
        // separate and can both be taken.
        if (seenStarts.count (note.startBeat) == 0 || selection.isSelected (note.id))
        {
            if (std::abs (px - dot.x) < 8.0f && std::abs (py - dot.y) < 12.0f)
                return note.id;
            seenStarts.insert (note.startBeat);
        }
    }
    return -1;
}

VelocityPaintGesture::VelocityPaintGesture (const RollContext& context, const RollPress& press) : EditingGesture (context)
{
    // The press takes a stem, else a dot; the drag that follows paints the stems it crosses.
    if (paintAt (context, press, true))
        publishNow (context);
}

bool VelocityPaintGesture::step (const RollContext& context, const RollPress& press)
{
    return paintAt (context, press);
}

// Sets one note's velocity and returns true only if it changed something. The stem search looks at
// x alone, within 10 px. The dot search at the press also needs the right height but reaches
// almost 12 px for selected notes, so a press 11 px beside a selected stem can still take it by
// its dot.
bool VelocityPaintGesture::paintAt (const RollContext& context, const RollPress& press, bool atPress)
{
    auto* seq = sequence();
    int id = velocityStemAt (context, press.x);
    if (id < 0 && atPress)
        id = velocityDotAt (context, press.x, press.y);
    if (seq == nullptr || id < 0)
        return false;
    const int velocity = velocityAtY (press.y, laneArea (context));
    const bool release = lanesOf (context).velocityLaneMode == 1;
    const auto before = seq->findNote (id);
    // An equal value is not written again, so a pointer resting at one height makes no further
    // edits.
    if (! before || (release ? before->releaseVelocity : before->velocity) == velocity)
        return false;
    if (release)
        seq->setReleaseVelocity (id, velocity);
    else
        seq->setNoteVelocity (id, velocity);
    return true;
}

//==============================================================================
LanePointDragGesture::LanePointDragGesture (const RollContext& context, int note, int kind, int at, const RollPress& press)
    : EditingGesture (context), noteId (note), curveKind (kind), index (at)
{
    auto& lanes = lanesOf (context);
    auto* seq = sequence();
    const auto found = seq != nullptr ? seq->findNote (noteId) : std::nullopt;
    // Only a negative index creates a point. For an existing one the constructor just selects it
    // and marks it as dragged.
    if (found && index < 0)
    {
        const auto geo = context.surface.geometry();
        const float x0 = geo.beatToX (found->startBeat), x1 = geo.beatToX (found->endBeat());
        // Curve times are fractions of the note: with the note drawn from x 100 to 300, a press at
        // 150 gives 0.25. The width counts as at least 1 px, so a very narrow note does not divide
        // by zero.
        double t = juce::jlimit (0.0, 1.0, (double) (press.x - x0) / (double) juce::jmax (1.0f, x1 - x0));
        const bool alt = press.mods.isAltDown();
        double v = expressionValueAtY (press.y, laneArea (context));
        if (lanes.expressionSnap && ! alt)
        {
            // The grid lies in song beats, so the fraction is turned into a beat, snapped and
            // turned back. For a note at beat 2 with length 4, 0.3 is beat 3.2; if that snaps to
            // 3, the fraction becomes 0.25.
            const double beat = snapBeat (context, found->startBeat + t * found->lengthBeats, false);
            t = juce::jlimit (0.0, 1.0, (beat - found->startBeat) / found->lengthBeats);
            v = snappedLaneValue (context, v, false);
        }
        auto points = found->expressionCurve (curveKind);
        points.push_back ({ t, v });
        // The new point was appended last and the sort is stable, so it comes after existing
        // points of exactly the same time.
        std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
        // Sorting may have moved the new point, so its index is looked up again by time and value.
        index = findPoint (points, t, v, 0.001);
        lanecurves::setPoints (*seq, noteId, curveKind, points);
        // LFO anchors are point indexes: those at or past the new point move up with their points.
        seq->shiftExpressionLfoAnchors (noteId, curveKind, index);
        // The same relative time in every other selected note, re-valuing a point already there.
        for (const int other : context.state.selection.notes)
        {
            if (other == noteId)
                continue;
            const auto o = seq->findNote (other);
            if (! o)
                continue;
            auto theirs = o->expressionCurve (curveKind);
            // Times are fractions here too, so the new point lands at the same share of a longer
            // or shorter note. A point closer than 0.002 counts as already there and keeps its own
            // time.
            auto near = std::find_if (theirs.begin(), theirs.end(), [t] (const auto& p) { return std::abs (p.time - t) < 0.002; });
            int theirIndex = -1;
            const bool appended = near == theirs.end();
            if (! appended)
            {
                near->value = v;
                theirIndex = (int) (near - theirs.begin());
            }
            else
            {
                theirs.push_back ({ t, v });
                std::stable_sort (theirs.begin(), theirs.end(), [] (const auto& a, const auto& b) { return a.time < b.time; });
                // A tight tolerance is enough, because the very numbers just appended are being
                // looked for. Points within 0.002 of them would have led to the other branch.
                for (int i = 0; i < (int) theirs.size() && theirIndex < 0; ++i)
                    if (std::abs (theirs[(size_t) i].time - t) < 1e-9 && std::abs (theirs[(size_t) i].value - v) < 1e-9)
                        theirIndex = i;
            }
            lanecurves::setPoints (*seq, other, curveKind, theirs);
            // Only an inserted point moves the indexes behind it. Re-valuing an existing one
            // leaves the anchors right as they are.
            if (appended && theirIndex >= 0)
                seq->shiftExpressionLfoAnchors (other, curveKind, theirIndex);
            if (theirIndex >= 0)
                linkedPoints.emplace_back (other, theirIndex);
        }
        publishNow (context);
    }
    // The dragged point becomes the whole selection, replacing points selected before, perhaps on
    // another note.
    lanes.exprSelection.clear();
    lanes.exprSelection.owner = noteId;
    lanes.exprSelection.indexes.insert (index);
    lanes.dragOwner = noteId;
    lanes.dragIndex = index;
    lanes.dragIsBend = false;
}

bool LanePointDragGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    const auto note = seq != nullptr ? seq->findNote (noteId) : std::nullopt;
    if (! note || index < 0 || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    auto points = note->expressionCurve (curveKind);
    // The curve is read afresh on each step, so the index from the press is checked against its
    // present length.
    if (index >= (int) points.size())
        return false;
    const auto geo = context.surface.geometry();
    const float x0 = geo.beatToX (note->startBeat), x1 = geo.beatToX (note->endBeat());
    double t = juce::jlimit (0.0, 1.0, (double) (press.x - x0) / (double) juce::jmax (1.0f, x1 - x0));
    const bool alt = press.mods.isAltDown();
    if (lanesOf (context).expressionSnap && ! alt)
        t = juce::jlimit (0.0, 1.0, (snapBeat (context, note->startBeat + t * note->lengthBeats, false) - note->startBeat) / note->lengthBeats);
    // A point stays 0.001 inside its neighbours, so the drag never reorders the curve.
    const auto keepInside = [] (const std::vector<model::AutomationPoint>& curve, int at, double time) {
        // With neighbours at 0.2 and 0.5 the point may move between 0.201 and 0.499. The ends of
        // the curve are bounded by 0 and 1. If the neighbours are too close to leave room, lo
        // exceeds hi and the point keeps its present time.
        const double lo = at > 0 ? curve[(size_t) at - 1].time + 0.001 : 0.0;
        const double hi = at + 1 < (int) curve.size() ? curve[(size_t) at + 1].time - 0.001 : 1.0;
        return lo <= hi ? juce::jlimit (lo, hi, time) : curve[(size_t) at].time;
    };
    auto& p = points[(size_t) index];
    p.time = keepInside (points, index, t);
    p.value = snappedLaneValue (context, expressionValueAtY (press.y, laneArea (context)), alt);
    lanecurves::setPoints (*seq, noteId, curveKind, points);
    // The points the new point gave the other selected notes take the same place along them.
    for (const auto& [other, at] : linkedPoints)
    {
        const auto o = seq->findNote (other);
        if (! o)
            continue;
        auto theirs = o->expressionCurve (curveKind);
        if (at < 0 || at >= (int) theirs.size())
            continue;
        // The wanted time is the pointer's, before the main curve's limits, and is then limited by
        // this curve's own neighbours. Linked points can therefore sit at different times while
        // sharing one value.
        theirs[(size_t) at].time = keepInside (theirs, at, t);
        theirs[(size_t) at].value = p.value;
        lanecurves::setPoints (*seq, other, curveKind, theirs);
    }
    // New notes in Auto mode start from the expression the user last set.
    if (curveKind >= 0 && curveKind < 3)
        context.state.look.newNoteExpression.inherited[curveKind] = p.value;
    // Asked once for the whole group. The refits then run unthrottled, so the linked notes are
    // refitted on the same step as the dragged one.
    if (laneLfoRefit::refitDue (context))
    {
        refitLaneLfos (context, noteId, curveKind, false);
        for (const auto& linked : linkedPoints)
            refitLaneLfos (context, linked.first, curveKind, false);
    }
    return true;
}

bool LanePointDragGesture::finish (const RollContext& context, const RollPress&)
{
    lanesOf (context).dragOwner = -1;
    // The last step may have fallen inside the throttle's pause, so the LFOs are refitted once
    // more to the final curve.
    refitLaneLfos (context, noteId, curveKind, false);
    for (const auto& linked : linkedPoints)
        refitLaneLfos (context, linked.first, curveKind, false);
    linkedPoints.clear();
    return false;
}

void LanePointDragGesture::rolledBack (const RollContext& context)
{
    lanesOf (context).dragOwner = -1;
}

//==============================================================================
CcPointDragGesture::CcPointDragGesture (const RollContext& context, int lane, int at, const RollPress& press)
    : EditingGesture (context), laneId (lane), index (at)
{
    auto& lanes = lanesOf (context);
    auto* seq = sequence();
    if (seq != nullptr && index < 0)
    {
        const auto geo = context.surface.geometry();
        const bool alt = press.mods.isAltDown();
        // CC points lie at song beats, not at fractions of a note, so the only limit here is beat
        // 0.
        double beat = juce::jmax (0.0, geo.xToBeat (press.x));
        double v = expressionValueAtY (press.y, laneArea (context));
        if (lanes.expressionSnap && ! alt)
        {
            beat = snapBeatNonNegative (context, beat, false);
            v = snappedLaneValue (context, v, false);
        }
        // The selection holds point indexes, and inserting a point would leave those behind it
        // pointing at the wrong ones.
        lanes.ccSelection.clear();
        seq->addCCLanePoint (laneId, beat, v);
        // Must come before the search below, which reads the roll's lanes and not the sequence.
        context.model.syncLanes();
        for (const auto& l : context.model.lanes())
            if (l.laneId == laneId)
                for (int i = 0; i < (int) l.points.size(); ++i)
                    if (std::abs (l.points[(size_t) i].time - beat) < 0.001)
                    {
                        // Found by time alone, within 0.001 beat. If nothing matches, the index
                        // stays negative and step refuses to move anything.
                        index = i;
                        break;
                    }
        publishNow (context);
    }
    lanes.dragOwner = laneId;
    lanes.dragIndex = index;
    lanes.dragIsBend = false;
}

bool CcPointDragGesture::step (const RollContext& context, const RollPress& press)
{
    auto* seq = sequence();
    if (seq == nullptr || index < 0 || ! std::isfinite (press.x) || ! std::isfinite (press.y))
        return false;
    const auto lane = seq->findCCLane (laneId);
    if (! lane || index >= (int) lane->points.size())
        return false;
    const auto geo = context.surface.geometry();
    const bool alt = press.mods.isAltDown();
    double beat = juce::jmax (0.0, geo.xToBeat (press.x));
    if (lanesOf (context).expressionSnap && ! alt)
        beat = snapBeatNonNegative (context, beat, false);
    auto points = lane->points;
    // A thousandth of a beat inside its neighbours, so the point never shares a time with one; the
    // first point stops at beat 0, the last may go on to the right.
    const double lo = index > 0 ? points[(size_t) index - 1].time + 0.001 : 0.0;
    const double hi = index + 1 < (int) points.size() ? points[(size_t) index + 1].time - 0.001 : std::numeric_limits<double>::max();
    auto& p = points[(size_t) index];
    p.time = lo <= hi ? juce::jlimit (lo, hi, beat) : p.time;
    p.value = snappedLaneValue (context, expressionValueAtY (press.y, laneArea (context)), alt);
    // The LFOs anchored at the point move with it.
    lanecurves::moveCcPoints (*seq, laneId, points);
    // The refit comes before the sync, so the roll's lanes are read after both the point and its
    // LFOs have been dealt with.
    refitLaneLfos (context, laneId, -1, true);
    context.model.syncLanes();
    return true;
}

bool CcPointDragGesture::finish (const RollContext& context, const RollPress&)
{
    lanesOf (context).dragOwner = -1;
    refitLaneLfos (context, laneId, -1, false);
    context.model.syncLanes();
    return false;
}

void CcPointDragGesture::rolledBack (const RollContext& context)
{
    lanesOf (context).dragOwner = -1;
    // The roll keeps its own view of the lanes, which still shows the drag until it is synced with
    // the sequence again.
    context.model.syncLanes();
}

//==============================================================================
void ExpressionPanelResizeGesture::drag (const RollContext& context, const RollPress& press)
{
    auto& panel = context.state.panels.expression;
    // Dragging the edge up grows the panel, from 60 to 400 px high; the grid keeps at least 120 px.
    const int roomLeft = context.surface.geometry().height() - 120 - panel.bandHeight - 18 - 88;
    // A roll 500 px high with a band of 24 leaves 500 - 120 - 24 - 18 - 88 = 250 px. In a very low
    // roll the room falls below the minimum; the cap is then the minimum itself, so the limits on
    // the next line never cross.
    const int maxHeight = juce::jlimit (minExpressionLaneHeight, maxExpressionLaneHeight, roomLeft);
    // Measured from the height at the press, not from the last step, so rounding does not add up:
    // from 100 px, with the press at y 300 and the pointer at 260, the panel becomes 140 px high.
    const int height = juce::jlimit (minExpressionLaneHeight, maxHeight, startHeight + (pressY - (int) press.y));
    if (height == panel.height)
        return;
    panel.height = height;
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

void ExpressionPanelResizeGesture::end (const RollContext& context, const RollPress& press)
{
    drag (context, press);
}

// The height changes live during the drag, so cancelling has to put the starting height back and
// ask for a new layout.
void ExpressionPanelResizeGesture::cancel (const RollContext& context)
{
    context.state.panels.expression.height = startHeight;
    context.state.layoutStale = true;
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll
