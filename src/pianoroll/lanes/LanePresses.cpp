/*
 * Decides what a press, wheel turn or pointer move over the expression bar and its lanes does. A
 * press goes first to pressStripUnderGrid for the resize edge and the bar, or to
 * pressExpressionLanes, which hands it to the velocity, note curve or CC lane by the shown tab.
 * There an ordered list of tests finds what was hit and starts a gesture, makes a small edit or
 * opens a menu. A true result means the press is used up; false leaves it to other handlers.
 * Selections and hover marks live in LanesState, the panel's own state in the roll state.
 */
#include "pianoroll/lanes/LanePresses.h"

#include "model/CCAutomationLane.h"
#include "model/CurveEvaluation.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollWheelRouter.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/UiWakeUp.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/lanes/ExpressionBarLayout.h"
#include "pianoroll/lanes/LaneGestures.h"
#include "pianoroll/lanes/LaneHandleGestures.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/lanes/LaneHoverHints.h"
#include "pianoroll/lanes/LaneMenus.h"
#include "pianoroll/lanes/LanePointMenus.h"
#include "pianoroll/lanes/LaneRuler.h"
#include "pianoroll/lanes/LaneSelectionGestures.h"
#include "pianoroll/lanes/LaneCurveEdits.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/lanes/ExpressionPanelPointer.h"
#include "pianoroll/paint/HelpOverlay.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
LanesState& laneStateOf (const RollContext& context)
{
    return context.registries.folderStates.get<LanesState>();
}

// Tag the shared hold slot with the kind of curve the held handle belongs to; armLaneHandleHold
// also picks the hover field to mark by them.
constexpr int expressionHandleHold = 3, ccHandleHold = 5;

/** A plain left press held still on a handle for a moment toggles the point's handles between
    linked and independent (the timer resolves it); any other press forgets a hold. */
void armLaneHandleHold (const RollContext& context, int holdKind, int owner, int index, bool inHandle, const RollPress& press)
{
    auto& hold = context.state.gesture.hold;
    // Alt or Shift changes what a handle press means and a second click is no hold, so each of
    // these drops a hold that was already waiting.
    if (! press.mods.isLeftButtonDown() || press.mods.isAnyModifierKeyDown() || press.clicks != 1 || owner < 0 || index < 0)
    {
        hold.cancel();
        return;
    }
    hold = { holdKind, owner, index, inHandle, false, context.nowMs(), press.x, press.y };
    auto& hover = context.state.hover;
    (holdKind == expressionHandleHold ? hover.expressionPoint : hover.lanePoint) = { owner, index };
    // The hold is resolved by the timer, so one that is armed while the timer rests would never
    // fire.
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
}

bool panelOpen (const RollContext& context)
{
    // Also true while a closing panel is still partly drawn, so its layout and hover last until it
    // is gone. The press handlers test `open` itself and stop at once.
    const auto& panel = context.state.panels.expression;
    return panel.open || panel.progress > 0.001f;
}

int shownTab (const RollContext& context)
{
    const auto& panel = context.state.panels.expression;
    return shownLaneTab (panel.laneKind, panel.laneId, context.model.lanes());
}

void toggleExpressionPanel (const RollContext& context)
{
    auto& panel = context.state.panels.expression;
    panel.open = ! panel.open;
    // Progress is to be measured from this moment, not from the last time the panel moved, so the
    // stamp is set before the timer is woken.
    panel.lastStepMs = context.nowMs();
    context.state.layoutStale = true;
    uiWakeUp::wakeUiTimer (context);
    context.host.repaintRoll();
}

// Null when the panel's lane id names no lane in the list; callers must allow for that.
const model::CCAutomationLane* shownLane (const RollContext& context)
{
    const int id = context.state.panels.expression.laneId;
    for (const auto& lane : context.model.lanes())
        if (lane.laneId == id)
            return &lane;
    return nullptr;
}

bool pressVelocityLane (const RollContext& context, const RollPress& press)
{
    context.gestures.begin (context, std::make_unique<VelocityPaintGesture> (context, press));
    return true;
}

/** The point of the considered notes (selected or primary) nearest the press, strictly within
    10 px; ties keep the earlier point. */
bool nearestNotePoint (const RollContext& context, int kind, juce::Point<float> at, int& noteId, int& index)
{
    const auto geo = context.surface.geometry();
    const auto lane = geo.expressionLaneArea().toFloat();
    // `best` is both the reach and the nearest distance so far, so each hit narrows the search and
    // a point exactly 10 px away is not taken.
    float best = 10.0f;
    noteId = index = -1;
    for (const auto& note : context.model.notes())
    {
        if (! context.state.selection.isSelected (note.id))
            continue;
        const float x0 = geo.beatToX (note.startBeat), w = geo.beatToX (note.endBeat()) - x0;
        const auto& points = note.expressionCurve (kind);
        for (int i = 0; i < (int) points.size(); ++i)
        {
            // A point's time is a fraction of its note's length, not a beat: for a note drawn from
            // x 100 to 300, time 0.25 lies at x 150.
            const juce::Point<float> p (x0 + w * (float) points[(size_t) i].time, expressionValueToY (points[(size_t) i].value, lane));
            const float d = p.getDistanceFrom (at);
            if (d < best)
            {
                best = d;
                noteId = note.id;
                index = i;
            }
        }
    }
    return noteId >= 0;
}

/** The primary note's first expression LFO of the lane's kind whose range holds the press's
    place in the note; -1 when none does or the press lies outside the note. */
int expressionLfoAt (const RollContext& context, int kind, float x)
{
    const auto* note = context.model.notes().findById (context.state.selection.primaryId);
    if (note == nullptr)
        return -1;
    const auto geo = context.surface.geometry();
    const float x0 = geo.beatToX (note->startBeat), x1 = geo.beatToX (note->endBeat());
    // A note a pixel wide or less has no usable inside, and the division below would blow up for
    // one of no width.
    if (x1 - x0 <= 1.0f || x < x0 || x > x1)
        return -1;
    // The LFO ranges use the same 0..1 scale as the points. In a note from x 100 to 300 a press at
    // 160 gives 0.3, which a range of 0.25 to 0.5 holds. The height of the press plays no part.
    const double t = juce::jlimit (0.0, 1.0, (double) (x - x0) / (double) (x1 - x0));
    for (size_t i = 0; i < note->expressionLfos.size(); ++i)
    {
        const auto& lfo = note->expressionLfos[i];
        if (lfo.type == kind && lfo.startTime <= t && t <= lfo.endTime)
            return (int) i;
    }
    return -1;
}

juce::Point<int> screenPointOf (const RollContext& context, const RollPress& press)
{
    // Pop-ups need screen coordinates; without a roll component the point stays in the roll's own.
    auto at = press.point().roundToInt();
    if (auto* roll = context.hooks.rollComponent())
        at = roll->localPointToGlobal (at);
    return at;
}

/** The segment i, i+1 of the primary note's curve under the press whose curve, as drawn (its
    handles bend it), passes within 12 px of it; -1 when none. */
int noteSegmentAt (const RollContext& context, int kind, juce::Point<float> at)
{
    const auto* note = context.model.notes().findById (context.state.selection.primaryId);
    if (note == nullptr)
        return -1;
    const auto geo = context.surface.geometry();
    const auto lane = geo.expressionLaneArea().toFloat();
    const float x0 = geo.beatToX (note->startBeat), w = geo.beatToX (note->endBeat()) - x0;
    const auto& points = note->expressionCurve (kind);
    if (w <= 1.0f || points.size() < 2 || at.x < x0 || at.x > x0 + w)
        return -1;
    const double t = (at.x - x0) / w;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto& a = points[i];
        const auto& b = points[i + 1];
        if (t < a.time || t > b.time)
            continue;
        // Measured straight up and down at the press's x, not to the nearest place on the curve,
        // so a steep segment has to be met more exactly. The whole curve is evaluated because the
        // handles bend it between the points.
        if (std::abs (expressionValueToY (model::evaluateExpressionCurve (points, t), lane) - at.y) <= 12.0f)
            return (int) i;
    }
    return -1;
}

/** Alt or the middle button on a point: Alt on a selected point with handles takes its handles
    away (one undo step); otherwise the point is selected and its out handle dragged (pulled out
    of the point when it has none). */
void pressPointHandles (const RollContext& context, int owner, int curveKind, int index, const RollPress& press, LanePointSelection& selection)
{
    // `curveKind` 0 to 2 is a curve of the note `owner`; -1 means a CC lane, with `owner` its lane
    // id. The points are a local copy, so changes to `p` reach the model only through
    // writeLanePoints.
    auto points = lanePointsOf (context, owner, curveKind);
    if (index < 0 || index >= (int) points.size())
        return;
    auto& p = points[(size_t) index];
    const bool hasHandles = p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
    if (hasHandles && selection.holds (owner, index) && press.mods.isAltDown())
    {
        keyedits::asOneStep (context, [&] (model::NoteSequence& seq) {
            p.handleInX = p.handleInY = p.handleOutX = p.handleOutY = 0.0;
            p.broken = false;
            writeLanePoints (context, seq, owner, curveKind, points);
            return true;
        });
        context.model.syncLanes();
        context.host.repaintRoll();
        return;
    }
    // Shift keeps the points selected so far; otherwise the pressed one stands alone. It must be
    // in the selection before the drag begins, as handles are offered on selected points.
    if (! press.mods.isShiftDown())
        selection.clear();
    selection.owner = owner;
    selection.indexes.insert (index);
    // The first flag picks the out handle, the second says that the point has none yet and one is
    // to be pulled from it.
    context.gestures.begin (context, std::make_unique<LaneHandleDragGesture> (context, owner, curveKind, index, false, ! hasHandles, false, press));
}

// The tests run from the most exact target to the least: a handle, a point, a segment with Alt,
// the right-button menus, the Highlight Select box, and last the empty lane. Moving one up would
// hide those after it, since points lie on segments and segments cross the empty lane. Every path
// returns true, so a press in this lane goes no further.
bool pressNoteLane (const RollContext& context, const RollPress& press, int tab)
{
    auto& lanes = laneStateOf (context);
    const int kind = tab - 1;
    auto* seq = context.model.model();
    const bool right = press.mods.isPopupMenu();
    // A handle of a selected point of the owner note, unless a point lies right under the press.
    if (const auto handle = laneHandleAt (context, lanes.exprSelection.owner, kind, press.point()))
    {
        // The drag begins at once and the hold is armed beside it, so the same press can become
        // either one.
        context.gestures.begin (context, std::make_unique<LaneHandleDragGesture> (context, lanes.exprSelection.owner, kind, handle->first,
                                                                                  handle->second, false, press.mods.isAltDown(), press));
        armLaneHandleHold (context, expressionHandleHold, lanes.exprSelection.owner, handle->first, handle->second, press);
        return true;
    }
    int noteId = -1, index = -1;
    // A point or the curve of a note that is not selected (the lane's hover offers its edits too):
    // the press takes that note first.
    if (! nearestNotePoint (context, kind, press.point(), noteId, index))
    {
        int hovered = -1;
        if (noteLaneHoverOverNotes (context, kind, press.point(), &hovered) != 0 && hovered >= 0
            && ! context.state.selection.isSelected (hovered))
        {
            context.state.selection.selectOnly (hovered);
            // The point indexes belonged to the note selected before and would name unrelated
            // points of the new one.
            lanes.exprSelection.clear();
        }
    }
    if (nearestNotePoint (context, kind, press.point(), noteId, index))
    {
        // Right press or double click on a point after the first deletes it while 3 or more remain;
        // a right press on a point of a selection of several opens the point menu instead.
        const bool rightRemoves = right && notePointRightPress (context, noteId, kind, index) == PointRightPress::remove;
        // Index 0 is never removed this way. A double click on it, or on a curve of two points,
        // falls through and is treated as a plain press; a right press there gets the menu.
        if ((rightRemoves || press.clicks >= 2) && index >= 1 && seq != nullptr)
        {
            const auto note = seq->findNote (noteId);
            // Checked again on the sequence's own note, because a double click gets here without
            // asking notePointRightPress.
            if (note && note->expressionCurve (kind).size() >= 3)
            {
                model::EditTransaction step (*seq);
                lanecurves::removePoint (*seq, noteId, kind, index);
                step.commit();
                lanes.exprSelection.clear();
                context.model.syncNotes();
                context.host.repaintRoll();
                return true;
            }
        }
        if (press.mods.isAltDown() || press.mods.isMiddleButtonDown())
        {
            pressPointHandles (context, noteId, kind, index, press, lanes.exprSelection);
            return true;
        }
        if (right)
        {
            lanePointMenus::showNotePointMenu (context, noteId, tab, index);
            return true;
        }
        // The pressed point's note becomes the primary one, which the segment, LFO and box tests
        // work on in later presses.
        context.state.selection.primaryId = noteId;
        // A press on one of several selected points moves them all.
        if (lanes.exprSelection.holds (noteId, index) && lanes.exprSelection.indexes.size() >= 2)
        {
            context.gestures.begin (context, std::make_unique<LaneGroupDragGesture> (context, noteId, kind, index, press));
            return true;
        }
        const bool shiftAdds = press.mods.isShiftDown() && lanes.exprSelection.owner == noteId;
        // Copied before the gesture begins and put back afterwards, so the points kept by Shift
        // survive whatever selection the gesture sets up. Points of another note are not kept,
        // since a selection has one owner.
        const auto kept = shiftAdds ? lanes.exprSelection.indexes : std::set<int>();
        context.gestures.begin (context, std::make_unique<LanePointDragGesture> (context, noteId, kind, index, press));
        for (const int i : kept)
            lanes.exprSelection.indexes.insert (i);
        return true;
    }
    // Alt on a segment of the primary note's curve bends it.
    if (press.mods.isAltDown() && ! right)
        if (const int first = noteSegmentAt (context, kind, press.point()); first >= 0)
        {
            context.gestures.begin (context, std::make_unique<LaneSegmentBendGesture> (context, context.state.selection.primaryId, kind, first, press));
            return true;
        }
    if (right)
    {
        // Asked before the segment test, because an LFO's range lies over segments of the same
        // curve; the other way round, a press on the curve would never reach the LFO's menu.
        if (const int lfo = expressionLfoAt (context, kind, press.x); lfo >= 0 && lanes.showExpressionLfoMenu)
        {
            lanes.showExpressionLfoMenu (context, context.state.selection.primaryId, lfo, screenPointOf (context, press));
            return true;
        }
        if (const int first = noteSegmentAt (context, kind, press.point()); first >= 0)
        {
            lanePointMenus::showSegmentMenu (context, context.state.selection.primaryId, tab, first);
            return true;
        }
        // With nothing under it, a right press just drops the point selection, and repaints only
        // if there was one.
        if (! lanes.exprSelection.indexes.empty())
        {
            lanes.exprSelection.clear();
            context.host.repaintRoll();
        }
        return true;
    }
    if (! press.mods.isLeftButtonDown())
    {
        context.host.repaintRoll();
        return true;
    }
    // Highlight Select held: a box over the primary note's points.
    if (laneHighlightSelectHeld (context, press.mods))
    {
        context.gestures.begin (context, std::make_unique<LaneMarqueeGesture> (context, context.state.selection.primaryId, kind, press));
        return true;
    }
    // The primary note by position: the selected note whose span holds the press.
    const auto geo = context.surface.geometry();
    auto& selection = context.state.selection;
    // True when the note is drawn wider than a pixel and the press lies between its ends, both
    // included.
    const auto spans = [&] (int id) {
        const auto* n = context.model.notes().findById (id);
        if (n == nullptr)
            return false;
        const float x0 = geo.beatToX (n->startBeat), x1 = geo.beatToX (n->endBeat());
        return x1 - x0 > 1.0f && press.x >= x0 && press.x <= x1;
    };
    // The primary note keeps its place when it holds the press, even if another selected note
    // overlaps it there. Otherwise the first selected note that does becomes primary.
    if (! spans (selection.primaryId))
        for (const int id : selection.notes)
            if (spans (id))
            {
                selection.primaryId = id;
                break;
            }
    // Index -1 tells the gesture that no existing point was hit. When no selected note spans the
    // press, nothing begins and the press is still used up.
    if (spans (selection.primaryId))
        context.gestures.begin (context, std::make_unique<LanePointDragGesture> (context, selection.primaryId, kind, -1, press));
    context.host.repaintRoll();
    return true;
}

// Follows the same order as the note lane with a few differences: the owner is a lane, point times
// are beats of the sequence and not fractions of a note, and no note has to be selected. `lane`
// and `points` refer into the context's list, so they are not read after a sync.
bool pressCcLane (const RollContext& context, const RollPress& press)
{
    auto& lanes = laneStateOf (context);
    const auto* lane = shownLane (context);
    const auto geo = context.surface.geometry();
    const auto area = geo.expressionLaneArea().toFloat();
    // A press on a lane that is gone, or more than 12 px outside the area, is used up without an
    // edit.
    if (lane == nullptr || ! area.expanded (12.0f).contains (press.point()))
    {
        context.host.repaintRoll();
        return true;
    }
    const int laneId = lane->laneId;
    // Nearest point strictly within 10 px, by binary search around the press (points are sorted).
    const auto& points = lane->points;
    // The reach turned into beats limits the search: at 40 px per beat, 10 px is 0.25, so a press
    // at beat 8 looks at points from 7.75 to 8.25. The distance test below then adds the height.
    const double from = geo.xToBeat (press.x - 10.0f), to = geo.xToBeat (press.x + 10.0f);
    auto it = std::lower_bound (points.begin(), points.end(), from, [] (const auto& p, double b) { return p.time < b; });
    int index = -1;
    float best = 10.0f;
    for (; it != points.end() && it->time <= to; ++it)
    {
        const juce::Point<float> p (geo.beatToX (it->time), expressionValueToY (it->value, area));
        const float d = p.getDistanceFrom (press.point());
        if (d < best)
        {
            best = d;
            index = (int) (it - points.begin());
        }
    }
    auto* seq = context.model.model();
    const bool right = press.mods.isPopupMenu();
    // Handles answer the left button alone here; a right or middle press goes on to the point
    // tests.
    if (! right && press.mods.isLeftButtonDown())
        if (const auto handle = laneHandleAt (context, laneId, -1, press.point()))
        {
            context.gestures.begin (context, std::make_unique<LaneHandleDragGesture> (context, laneId, -1, handle->first, handle->second, false,
                                                                                      press.mods.isAltDown(), press));
            armLaneHandleHold (context, ccHandleHold, laneId, handle->first, handle->second, press);
            return true;
        }
    // A double click is left out, so with Alt held it still reaches the removal below.
    if (index >= 0 && ! right && press.clicks < 2 && (press.mods.isAltDown() || press.mods.isMiddleButtonDown()))
    {
        pressPointHandles (context, laneId, -1, index, press, lanes.ccSelection);
        context.host.repaintRoll();
        return true;
    }
    // A right press answered with `nothing` comes in here as well: the size test below then fails,
    // and the press is used up with the lane's last point untouched.
    if (index >= 0 && seq != nullptr && ((right && ccPointRightPress (context, laneId, index) != PointRightPress::menu) || press.clicks >= 2))
    {
        if (points.size() >= 2)
        {
            model::EditTransaction step (*seq);
            seq->removeCCLanePoint (laneId, index);
            step.commit();
            context.model.syncLanes();
            // The selection goes after a removal, since every later point has moved down by one
            // index.
            lanes.ccSelection.clear();
        }
        context.host.repaintRoll();
        return true;
    }
    // With a sequence present, only a right press on one of several selected points gets this far;
    // the others were handled above.
    if (right && index >= 0)
    {
        lanePointMenus::showCcPointMenu (context, laneId);
        context.host.repaintRoll();
        return true;
    }
    if (right)
    {
        // LFO ranges and points are both in beats here, so one value serves both searches. The
        // LFOs are asked first because they lie over the segments.
        const double beat = geo.xToBeat (press.x);
        // Over one of the lane's LFO segments the press opens that LFO's menu.
        for (size_t i = 0; i < lane->lfos.size(); ++i)
            if (lane->lfos[i].startTime <= beat && beat <= lane->lfos[i].endTime && lanes.showCcLaneLfoMenu)
            {
                lanes.showCcLaneLfoMenu (context, laneId, (int) i, screenPointOf (context, press));
                return true;
            }
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (points[i].time <= beat && beat <= points[i + 1].time
                && std::abs (expressionValueToY (lane->valueAt (beat), area) - press.y) <= 12.0f)
            {
                lanePointMenus::showSegmentMenu (context, laneId, 4, (int) i);
                return true;
            }
        if (! lanes.ccSelection.indexes.empty())
            lanes.ccSelection.clear();
        context.host.repaintRoll();
        return true;
    }
    // Shift makes no difference here: a press on a member of a larger selection moves the whole
    // group and changes nothing in the selection.
    if (index >= 0 && lanes.ccSelection.holds (laneId, index) && lanes.ccSelection.indexes.size() >= 2)
    {
        context.gestures.begin (context, std::make_unique<LaneGroupDragGesture> (context, laneId, -1, index, press));
        context.host.repaintRoll();
        return true;
    }
    // Needs an empty place; on a point the same keys go on to the plain point press below.
    if (index < 0 && laneHighlightSelectHeld (context, press.mods))
    {
        context.gestures.begin (context, std::make_unique<LaneMarqueeGesture> (context, laneId, -1, press));
        return true;
    }
    // Bends the first segment that spans the press and passes within 12 px above or below it. If
    // none does, the press carries on as one on an empty place.
    if (index < 0 && press.mods.isAltDown())
    {
        const double beat = geo.xToBeat (press.x);
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (points[i].time <= beat && beat <= points[i + 1].time
                && std::abs (expressionValueToY (lane->valueAt (beat), area) - press.y) <= 12.0f)
            {
                context.gestures.begin (context, std::make_unique<LaneSegmentBendGesture> (context, laneId, -1, (int) i, press));
                context.host.repaintRoll();
                return true;
            }
    }
    if (index >= 0)
    {
        // With point 2 selected, a plain press on 5 leaves just 5, and a Shift press leaves 2 and
        // 5. A point that is already selected keeps the selection as it is.
        if (! press.mods.isShiftDown() && ! lanes.ccSelection.holds (laneId, index))
            lanes.ccSelection.clear();
        lanes.ccSelection.owner = laneId;
        lanes.ccSelection.indexes.insert (index);
    }
    // Reached with a point's index or with -1 for an empty place; the selection is settled before
    // the gesture begins.
    context.gestures.begin (context, std::make_unique<CcPointDragGesture> (context, laneId, index, press));
    context.host.repaintRoll();
    return true;
}
} // namespace

// Says what a right press on the point would do without doing it. The first point, and any point
// of a curve with fewer than three, gets the menu, so deleting by right press leaves at least two.
// In a curve of three, index 1 gives `remove` and index 0 gives `menu`.
PointRightPress notePointRightPress (const RollContext& context, int noteId, int kind, int index)
{
    const auto& selection = laneStateOf (context).exprSelection;
    const auto* note = context.model.notes().findById (noteId);
    if (note == nullptr || index < 1 || note->expressionCurve (kind).size() < 3)
        return PointRightPress::menu;
    // A press on a note that is not selected selects it alone first, with none of its points.
    const bool ofSeveral = context.state.selection.isSelected (noteId) && selection.holds (noteId, index) && selection.indexes.size() >= 2;
    return ofSeveral ? PointRightPress::menu : PointRightPress::remove;
}

// Differs from the note version in two ways: the first point can go like any other, and a lane may
// shrink to one point. For that last point, or a lane that is gone, the answer is `nothing`.
PointRightPress ccPointRightPress (const RollContext& context, int laneId, int index)
{
    const auto& selection = laneStateOf (context).ccSelection;
    if (selection.holds (laneId, index) && selection.indexes.size() >= 2)
        return PointRightPress::menu;
    for (const auto& lane : context.model.lanes())
        if (lane.laneId == laneId)
            return lane.points.size() >= 2 ? PointRightPress::remove : PointRightPress::nothing;
    return PointRightPress::nothing;
}

namespace
{
bool inTabStrip (const ExpressionBarAreas& a, juce::Point<float> p)
{
    return a.tabViewport.contains (p);
}
} // namespace

// Lays the bar out afresh from the present state, so presses and the wheel are tested against
// areas that match the current scroll, tab and lanes even if no paint has run since they changed.
const ExpressionBarAreas& layoutBarForInput (const RollContext& context)
{
    // Must come first: the shown tab is worked out from the lane list, and the layout is given a
    // pointer to that list.
    context.model.syncLanes();
    const auto geo = context.surface.geometry();
    const auto& panel = context.state.panels.expression;
    ExpressionBarInputs in;
    in.scale = geo.uiScale();
    in.barTop = geo.noteGridArea().getBottom();
    in.barHeight = (float) panel.bandHeight;
    in.componentWidth = (float) geo.width();
    in.gridRight = geo.noteGridArea().getRight();
    if (context.state.panels.helpShown)
        in.helpPanel = helpPanelBoxes (geo).panel;
    in.open = panelOpen (context);
    in.tab = shownTab (context);
    in.ccLaneId = panel.laneId;
    in.lanes = &context.model.lanes();
    const auto& areas = layoutExpressionBar (in, laneStateOf (context));
    auto& shared = context.state.panels.expression;
    // Two of the areas are passed on in the panel's state, for code that works with the roll state
    // and not with LanesState.
    shared.expressionTab = areas.toggle;
    shared.stripRight = areas.modePillsLeft;
    return areas;
}

// Handles the band between the grid and the ruler, and the edge below it. Anything outside gives
// false, so the lanes and the other handlers get their turn.
bool pressStripUnderGrid (const RollContext& context, const RollPress& press)
{
    const auto geo = context.surface.geometry();
    auto& panel = context.state.panels.expression;
    const float barTop = geo.noteGridArea().getBottom();
    const float rulerTop = barTop + (float) panel.bandHeight;
    // Tested before the bar, because the edge reaches into it: with the bar's top at 500 and a
    // band of 24, a press above 521 and below 527 resizes, though 522 is still inside the bar.
    if (panel.open && std::abs (press.y - rulerTop) < 3.0f)
    {
        context.gestures.begin (context, std::make_unique<ExpressionPanelResizeGesture> ((int) press.y, panel.height));
        return true;
    }
    if (press.y < barTop || press.y >= rulerTop)
        return false;
    const auto& a = layoutBarForInput (context);
    auto& lanes = laneStateOf (context);
    const auto p = press.point();
    const bool right = press.mods.isPopupMenu();
    if (panel.open)
    {
        for (int side = 0; side < 2; ++side)
            if (a.tabScrollArrows[(size_t) side].contains (p))
            {
                // One tab along; the layout keeps the scroll inside the row.
                const float step = 90.0f * context.surface.geometry().uiScale();
                // With a scale of 1, a scroll of 150 and a maximum of 200, the right arrow stops
                // at 200 instead of going to 240.
                lanes.laneTabScroll = juce::jlimit (0.0f, a.tabMaxScroll, lanes.laneTabScroll + (side == 0 ? -step : step));
                context.state.layoutStale = true;
                context.host.repaintRoll();
                return true;
            }
        // The tab row scrolls, so a tab or chip can have an area reaching past the visible strip;
        // a press out there must not choose it.
        const bool inStrip = a.tabViewport.contains (p);
        for (int i = 0; i < 4; ++i)
            if (inStrip && a.tabs[(size_t) i].contains (p))
            {
                panel.laneKind = i;
                context.host.repaintRoll();
                return true;
            }
        const auto& ccLanes = context.model.lanes();
        // Chips and lanes are paired by index, and the loop stops at the shorter of the two lists.
        for (size_t i = 0; i < a.ccChips.size() && i < ccLanes.size(); ++i)
            if (inStrip && a.ccChips[i].contains (p))
            {
                // A right press opens the chip's menu and leaves the shown lane as it is;
                // otherwise kind and id are set together, since the shown tab depends on both.
                if (right)
                    lanemenus::showLaneMenu (context, ccLanes[i].laneId);
                else
                {
                    panel.laneKind = 4;
                    panel.laneId = ccLanes[i].laneId;
                }
                context.host.repaintRoll();
                return true;
            }
        if (inStrip && a.addChip.contains (p))
        {
            lanemenus::showAddLaneMenu (context, a.addChip);
            return true;
        }
        if (inStrip && shownTab (context) == 0)
            for (int i = 0; i < 2; ++i)
                if (a.velocityModes[(size_t) i].contains (p))
                {
                    lanes.velocityLaneMode = i;
                    context.host.repaintRoll();
                    return true;
                }
        // The buttons share one repaint at the end. Simplify returns by itself, and uses up the
        // press even when it opens nothing.
        bool hit = true;
        if (a.snap.contains (p))
            lanes.expressionSnap = ! lanes.expressionSnap;
        else if (a.lock.contains (p))
            lanes.ccLockToNotes = ! lanes.ccLockToNotes;
        else if (a.rec.contains (p))
        {
            // The four fixed tabs are armed by tab number, CC lanes by lane id, so the mark stays
            // with its lane whatever place its chip has in the row.
            const int tab = shownTab (context);
            if (tab < 4)
                lanes.expressionRecArm[(size_t) tab] = ! lanes.expressionRecArm[(size_t) tab];
            else
                lanes.ccLaneRecArm[panel.laneId] = ! lanes.ccLaneRecArm[panel.laneId];
        }
        else if (a.simplify.contains (p))
        {
            // The velocity lane has nothing to thin; the others open the point-count simplify.
            if (shownTab (context) != 0 && lanes.openSimplify)
                lanes.openSimplify (context);
            return true;
        }
        else
            hit = false;
        if (hit)
        {
            context.host.repaintRoll();
            return true;
        }
    }
    // Outside the `open` block because it is also what opens the panel; on a closed one it is the
    // only button that answers.
    if (! a.toggle.isEmpty() && a.toggle.contains (p))
    {
        toggleExpressionPanel (context);
        return true;
    }
    // The mode pills share the bar: their own press handler comes later in the order.
    return inTabStrip (a, p);
}

// The ruler is the strip of 18 px above the lane. With the lane's top at 560, presses from 542 are
// used up. A CC lane takes over at 548, so points near its top edge can be caught from outside;
// the other lanes begin at 560.
bool pressExpressionLanes (const RollContext& context, const RollPress& press)
{
    if (! context.state.panels.expression.open)
        return false;
    const auto geo = context.surface.geometry();
    const auto lane = geo.expressionLaneArea().toFloat();
    const int tab = shownTab (context);
    // The CC lane takes presses 12 px around it; the others from the ruler's bottom down.
    if (tab == 4)
    {
        if (press.y < lane.getY() - 12.0f)
            return press.y >= lane.getY() - 18.0f; // the ruler
        return pressCcLane (context, press);
    }
    if (press.y < lane.getY() - 18.0f)
        return false;
    if (press.y < lane.getY())
        return true; // the ruler
    return tab == 0 ? pressVelocityLane (context, press) : pressNoteLane (context, press, tab);
}

// Returns false when the panel is closed, the tabs all fit or the pointer is elsewhere, so the
// wheel can still serve the rest of the roll.
bool wheelLaneTabs (const RollContext& context, const RollWheel& wheel)
{
    if (! context.state.panels.expression.open)
        return false;
    const auto& a = layoutBarForInput (context);
    if (! (a.tabMaxScroll > 0.5f) || ! a.tabViewport.contains (wheel.x, wheel.y))
        return false;
    // The stronger axis wins, so a sideways swipe and an upright wheel both scroll the row. A
    // positive turn scrolls back: 0.5 at a scale of 1 takes 45 px off.
    const float d = std::abs (wheel.dx) > std::abs (wheel.dy) ? wheel.dx : wheel.dy;
    auto& lanes = laneStateOf (context);
    lanes.laneTabScroll = juce::jlimit (0.0f, a.tabMaxScroll, lanes.laneTabScroll - 90.0f * context.surface.geometry().uiScale() * d);
    context.host.repaintRoll();
    return true;
}

// Clears the hover marks, finds them again for this position and compares them with the old ones.
// The help text goes from general to exact, and the last step leaves the cursor and the return
// value to expressionPanelPointer.
bool hoverExpressionPanel (const RollContext& context, const RollPress& move)
{
    auto& lanes = laneStateOf (context);
    const int stem = lanes.hoveredVelocityStem, exprNote = lanes.hoveredExprNote, exprIndex = lanes.hoveredExprIndex;
    const int ccLane = lanes.hoveredCcLane, ccIndex = lanes.hoveredCcIndex;
    lanes.hoveredVelocityStem = lanes.hoveredExprNote = lanes.hoveredExprIndex = lanes.hoveredCcLane = lanes.hoveredCcIndex = -1;
    const auto geo = context.surface.geometry();
    const float barTop = geo.noteGridArea().getBottom();
    bool over = false;
    if (move.y >= barTop && panelOpen (context))
    {
        over = true;
        const auto lane = geo.expressionLaneArea().toFloat();
        const int tab = shownTab (context);
        if (lane.contains (move.point()))
        {
            if (tab == 0)
                lanes.hoveredVelocityStem = velocityStemAt (context, move.x);
            else if (tab < 4)
            {
                int id = -1, index = -1;
                // The same search as the press uses, so the point that lights up is the one a
                // press would take. It covers the selected notes; others get their hint further
                // down.
                if (nearestNotePoint (context, tab - 1, move.point(), id, index))
                {
                    lanes.hoveredExprNote = id;
                    lanes.hoveredExprIndex = index;
                }
            }
            else if (const auto* l = shownLane (context))
            {
                float best = 10.0f;
                const double from = geo.xToBeat (move.x - 10.0f), to = geo.xToBeat (move.x + 10.0f);
                const auto& pts = l->points;
                // Relies on the points being sorted by time, as in pressCcLane, and has the same
                // 10 px reach, so hover and press agree on the point.
                auto it = std::lower_bound (pts.begin(), pts.end(), from, [] (const auto& p, double b) { return p.time < b; });
                for (; it != pts.end() && it->time <= to; ++it)
                {
                    const float d = juce::Point<float> (geo.beatToX (it->time), expressionValueToY (it->value, lane)).getDistanceFrom (move.point());
                    if (d < best)
                    {
                        best = d;
                        lanes.hoveredCcLane = l->laneId;
                        lanes.hoveredCcIndex = (int) (it - pts.begin());
                    }
                }
            }
        }
    }
    if (move.y >= barTop)
        if (const auto hint = expressionPanelHint (context, move.point()); hint.isNotEmpty())
            context.state.hover.hoverHelp = hint;
    // Over a note curve's point or segment the lane says how to edit it: the primary note first,
    // so its points win over another note's, then every other note.
    if (over && shownTab (context) >= 1 && shownTab (context) <= 3 && geo.expressionLaneArea().toFloat().contains (move.point()))
        if (int noteId = -1, index = -1; const int what = noteLaneHoverOverNotes (context, shownTab (context) - 1, move.point(), &noteId, &index))
        {
            // Set after the panel's general hint, so the advice for this very point or segment
            // replaces it.
            context.state.hover.hoverHelp = noteLaneHoverText (context, what, noteId, shownTab (context) - 1, index);
            context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
        }
    // Inside the panel every move repaints. Outside it, a repaint is needed just once, when the
    // pointer has left a marked point or stem.
    if (stem != lanes.hoveredVelocityStem || exprNote != lanes.hoveredExprNote || exprIndex != lanes.hoveredExprIndex
        || ccLane != lanes.hoveredCcLane || ccIndex != lanes.hoveredCcIndex || over)
        context.host.repaintRoll();
    // With the Pencil or the Camera the panel also decides the cursor (and the buttons' tips) and
    // keeps the pointer from the grid's hover.
    return expressionPanelPointer (context, move);
}
} // namespace glimmerkey::pianoroll
