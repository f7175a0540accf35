/*
 * Builds the lane point and segment menus and carries out what is chosen in them. Each show
 * function copies ids and point indexes into a callback, and the matching apply function finds the
 * note or lane again when the choice arrives. Edits go through keyedits::asOneStep, after which
 * the roll's copy of the notes or lanes is synced and the roll repainted. The copied value, the
 * point selections and the hooks that open the LFO and simplify tools are shared through
 * LanesState; note curves and CC lanes keep separate clipboards.
 */
#include "pianoroll/lanes/LanePointMenus.h"

#include "model/CCAutomationLane.h"
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/lanes/LaneCurveEdits.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/sessions/DeferredRollCalls.h"

#include <cmath>

namespace glimmerkey::pianoroll::lanePointMenus
{
namespace
{
LanesState& pointLanes (const RollContext& context)
{
    return context.registries.folderStates.get<LanesState>();
}

juce::String pointsText (int n)
{
    return juce::String (n) + (n > 1 ? " points" : " point");
}

// Values are stored as 0..1 and shown as 0..127, rounded to the nearest: 0.5 gives 63.5 and shows
// as 64. The stored value keeps its full precision when copied.
int shown127 (double value)
{
    return (int) std::lround (value * 127.0);
}

void present (const RollContext& context, const juce::PopupMenu& menu, std::function<void (const RollContext&, int)> act)
{
    // The callback is handed a context when it runs, so the actions capture ids and indexes and no
    // reference to the context the menu was opened with. The segment menu comes this way too; its
    // id 1 has the same number as deleteItem.
    notemenu::present (context, menu,
                       menuCallbacks::forMenu (later::RollRef (context), { deleteItem, copyItem, pasteItem, lfoItem, simplifyItem },
                                               std::move (act)));
}

// Returns a pointer into the context's own lane list, or null when no lane has the id, which the
// callers test.
const model::CCAutomationLane* laneOf (const RollContext& context, int laneId)
{
    for (const auto& lane : context.model.lanes())
        if (lane.laneId == laneId)
            return &lane;
    return nullptr;
}
} // namespace

// One point of value 0.5 with an empty clipboard gets "Delete 1 point" and "Copy value (64)".
// Three points get delete, the LFO item and, on a note lane, simplify; paste joins them once the
// clipboard is 0 or more.
juce::PopupMenu buildPointMenu (int n, double shownValue, double clipboard, bool withSimplify)
{
    juce::PopupMenu menu;
    menu.addItem (deleteItem, "Delete " + pointsText (n));
    menu.addSeparator();
    if (n == 1 && shownValue >= 0.0)
        menu.addItem (copyItem, "Copy value (" + juce::String (shown127 (shownValue)) + ")");
    if (clipboard >= 0.0 && n >= 1)
        menu.addItem (pasteItem, "Paste value (" + juce::String (shown127 (clipboard)) + ") to " + pointsText (n));
    if (n >= 2)
    {
        menu.addSeparator();
        menu.addItem (lfoItem, "Add LFO...");
    }
    if (withSimplify && n >= 3)
        menu.addItem (simplifyItem, "Simplify " + juce::String (n) + " points  (Ctrl+Q)");
    return menu;
}

void showNotePointMenu (const RollContext& context, int noteId, int laneType, int index)
{
    auto& lanes = pointLanes (context);
    auto& selection = lanes.exprSelection;
    if (! selection.holds (noteId, index))
    {
        selection.owner = noteId;
        selection.indexes = { index };
    }
    // The set yields its indexes in ascending order. The apply functions count on that: front() is
    // the lowest, back() the highest, and walking backwards deletes from the top down.
    const std::vector<int> indexes (selection.indexes.begin(), selection.indexes.end());
    const int n = (int) indexes.size();
    // Stays negative when the note or the point is gone, which leaves the copy item out of the
    // menu.
    double value = -1.0;
    if (const auto* note = context.model.notes().findById (noteId))
    {
        const auto& curve = note->expressionCurve (laneType - 1);
        if (index >= 0 && index < (int) curve.size())
            value = curve[(size_t) index].value;
    }
    context.host.repaintRoll();
    present (context, buildPointMenu (n, value, lanes.copiedExprValue, true),
             [noteId, laneType, indexes] (const RollContext& c, int chosen) { applyNotePointChoice (c, noteId, laneType, indexes, chosen); });
}

void applyNotePointChoice (const RollContext& context, int noteId, int laneType, const std::vector<int>& indexes, int chosen)
{
    auto& lanes = pointLanes (context);
    auto* seq = context.model.model();
    if (seq == nullptr || indexes.empty())
        return;
    // Lane types count from 1 and curve kinds from 0, so slide, type 2, reads curve 1. The LFO
    // hook below is given the lane type again, as kind + 1.
    const int kind = juce::jlimit (0, 2, laneType - 1);
    const auto note = seq->findNote (noteId);
    if (! note)
        return;
    const auto& curve = note->expressionCurve (kind);
    const int count = (int) curve.size();
    if (chosen == deleteItem)
    {
        // With two points nothing may go, so this leaves before an edit is started or the
        // selection cleared.
        if (count <= 2)
            return;
        keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
            // Works on a copy that is written back whole. Deleting 1 and 2 of four points erases
            // 2, then 1, and leaves the old 0 and 3; the other way round, index 2 would by then
            // name the last point.
            auto points = curve;
            // From the highest index down, so the lower indexes still name the same points;
            // a curve keeps at least its two ends.
            for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
                if (points.size() > 2 && *it >= 0 && *it < (int) points.size())
                    points.erase (points.begin() + *it);
            lanecurves::setPoints (s, noteId, kind, points);
            return true;
        });
        // The remaining points have new indexes, so the old selection would name the wrong ones.
        lanes.exprSelection.clear();
        context.model.syncNotes();
    }
    else if (chosen == copyItem)
    {
        // Copying takes the lowest index alone and changes no note, so it needs no undo step and
        // no sync.
        if (indexes.front() >= 0 && indexes.front() < count)
            lanes.copiedExprValue = curve[(size_t) indexes.front()].value;
    }
    else if (chosen == pasteItem)
    {
        const double v = lanes.copiedExprValue;
        if (v < 0.0)
            return;
        // Replaces the values and leaves every time as it was, so the order of the points holds
        // and the selection can stay.
        keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
            auto points = curve;
            for (const int i : indexes)
                if (i >= 0 && i < (int) points.size())
                    points[(size_t) i].value = v;
            lanecurves::setPoints (s, noteId, kind, points);
            return true;
        });
        context.model.syncNotes();
    }
    else if (chosen == lfoItem)
    {
        // The indexes name points of the curve as shown; the generator finds them again once an
        // open one's preview, which may have spliced in points of its own, is gone.
        if (indexes.size() >= 2 && lanes.openExpressionLfo)
            lanes.openExpressionLfo (context, noteId, kind + 1, curve, indexes.front(), indexes.back());
    }
    else if (chosen == simplifyItem)
    {
        if (lanes.openSimplify)
            lanes.openSimplify (context);
    }
    context.host.repaintRoll();
}

void showCcPointMenu (const RollContext& context, int laneId)
{
    auto& lanes = pointLanes (context);
    // Unlike the note menu, this one never takes over the selection: without selected points in
    // this very lane no menu opens.
    if (lanes.ccSelection.owner != laneId || lanes.ccSelection.indexes.empty())
        return;
    const std::vector<int> indexes (lanes.ccSelection.indexes.begin(), lanes.ccSelection.indexes.end());
    const int n = (int) indexes.size();
    double value = -1.0;
    if (const auto* lane = laneOf (context, laneId); lane != nullptr && n == 1 && indexes.front() < (int) lane->points.size())
        value = lane->points[(size_t) indexes.front()].value;
    present (context, buildPointMenu (n, value, lanes.copiedCcValue, false),
             [laneId, indexes] (const RollContext& c, int chosen) { applyCcPointChoice (c, laneId, indexes, chosen); });
}

void applyCcPointChoice (const RollContext& context, int laneId, const std::vector<int>& indexes, int chosen)
{
    auto& lanes = pointLanes (context);
    auto* seq = context.model.model();
    if (seq == nullptr || indexes.empty())
        return;
    // Synced first, because laneOf searches the context's list and the lane may have changed while
    // the menu was open.
    context.model.syncLanes();
    const auto* lane = laneOf (context, laneId);
    if (lane == nullptr)
        return;
    // A copy, so the times and values read below stay those from before the edits made through the
    // sequence.
    const auto points = lane->points;
    const int count = (int) points.size();
    if (chosen == deleteItem)
    {
        if (count < 2)
            return;
        keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
            // Counts the points still there as they go. With all of three selected, 2 and 1 are
            // removed, `left` reaches 1 and point 0 stays.
            int left = count;
            // A lane keeps at least one point.
            for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
                if (left > 1 && *it >= 0 && *it < left)
                {
                    s.removeCCLanePoint (laneId, *it);
                    --left;
                }
            return true;
        });
        lanes.ccSelection.clear();
        context.model.syncLanes();
    }
    else if (chosen == copyItem)
    {
        if (indexes.front() >= 0 && indexes.front() < count)
            lanes.copiedCcValue = points[(size_t) indexes.front()].value;
    }
    else if (chosen == pasteItem)
    {
        const double v = lanes.copiedCcValue;
        if (v < 0.0)
            return;
        keyedits::asOneStep (context, [&] (model::NoteSequence& s) {
            // The setter takes time and value together, so each point's own time is handed back
            // and it moves only up or down.
            for (const int i : indexes)
                if (i >= 0 && i < count)
                    s.setCCLanePoint (laneId, i, points[(size_t) i].time, v);
            return true;
        });
        context.model.syncLanes();
    }
    else if (chosen == lfoItem)
    {
        if (indexes.size() >= 2 && lanes.openCcLaneLfo)
            lanes.openCcLaneLfo (context, laneId, points, indexes.front(), indexes.back());
    }
    context.host.repaintRoll();
}

void showSegmentMenu (const RollContext& context, int ownerId, int laneType, int first)
{
    juce::PopupMenu menu;
    menu.addItem (1, "Add LFO...");
    present (context, menu, [ownerId, laneType, first] (const RollContext& c, int chosen) {
        applySegmentChoice (c, ownerId, laneType, first, chosen);
    });
}

void applySegmentChoice (const RollContext& context, int ownerId, int laneType, int first, int chosen)
{
    if (chosen != 1)
        return;
    auto& lanes = pointLanes (context);
    // The segment is one of the curve as shown, as in the point menus.
    if (laneType == 4)
    {
        // For type 4 the owner is a lane id; for the other types it is a note id. Either is looked
        // up now, and if it is gone no LFO opens.
        context.model.syncLanes();
        if (const auto* lane = laneOf (context, ownerId); lane != nullptr && lanes.openCcLaneLfo)
            lanes.openCcLaneLfo (context, ownerId, lane->points, first, first + 1);
    }
    else if (lanes.openExpressionLfo)
    {
        if (const auto* note = context.model.notes().findById (ownerId))
            lanes.openExpressionLfo (context, ownerId, laneType, note->expressionCurve (juce::jlimit (0, 2, laneType - 1)), first, first + 1);
    }
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::lanePointMenus
