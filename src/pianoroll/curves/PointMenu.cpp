/*
 * Builds the menu of a pitch point and carries out the chosen item. planFor freezes the selection
 * and the numbering of the items in a Plan, menuOf lays the items out from it and choose reads the
 * chosen id back, so both must keep to the same ids. The menu is asynchronous: the notes may
 * change while it is open, and the edits therefore check each note and index again. The edits made
 * here share one order: change inside a transaction, commit, sync the roll, repaint.
 */
#include "pianoroll/curves/PointMenu.h"

#include "model/CurveEvaluation.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lfogen/LfoGeneratorState.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "uikit/MenuPlacement.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace glimmerkey::pianoroll::pointMenu
{
namespace
{
/** The pitch Copy Pitch keeps: one for the note menu and the point menu, so a pitch copied from
    a note pastes onto points and back. */
double& pitchClipboard (const RollContext& context)
{
    // A negative value means that nothing has been copied: pastePitch then does nothing and menuOf
    // disables its item.
    return context.registries.folderStates.get<NoteCommandsState>().copiedPitch;
}

bool hasHandles (const model::PitchPoint& p) noexcept
{
    // Comparing with exactly 0.0 is enough, because smoothPoints removes handles by writing exact
    // zeros.
    return p.handleInX != 0.0 || p.handleInY != 0.0 || p.handleOutX != 0.0 || p.handleOutY != 0.0;
}

std::vector<std::pair<int, int>> targetsOf (const Plan& plan, bool all)
{
    // The clicked point comes from the plan's own fields, since it need not be among the captured
    // ones.
    if (! all)
        return { { plan.noteId, plan.index } };
    return { plan.captured.begin(), plan.captured.end() };
}

void deletePoints (const RollContext& context, std::vector<std::pair<int, int>> targets)
{
    auto* seq = context.model.model();
    if (seq == nullptr)
        return;
    // Later points of a note go first, so no removal shifts a point still to go.
    std::sort (targets.begin(), targets.end(), [] (const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    model::EditTransaction edit (*seq);
    for (const auto& [noteId, index] : targets)
    {
        // Looked up afresh for each target, because the removal before it may have changed the
        // same note. A note or point that has gone is skipped and the others are still deleted.
        const auto note = seq->findNote (noteId);
        if (! note || index < 0 || index >= (int) note->pitchPoints.size())
            continue;
        // Without its last point the note ends at the one now last: with points at 0, 0.5 and 1 on
        // 4 beats, removing the last gives 2 beats. The length is never set below 0.125, and a
        // note left without points keeps its length.
        const bool wasLast = index == (int) note->pitchPoints.size() - 1;
        seq->removePitchPoint (noteId, index);
        if (wasLast)
            if (const auto after = seq->findNote (noteId); after && ! after->pitchPoints.empty())
                seq->setNoteLength (noteId, juce::jmax (after->lengthBeats * after->pitchPoints.back().time, 0.125));
    }
    edit.commit();
    // The selection names points by index, and after a removal an index may mean another point, so
    // points and segments are both dropped.
    context.state.selection.clearPoints();
    context.state.selection.segments.clear();
    context.model.syncNotes();
    context.host.repaintRoll();
}

void copyPitch (const RollContext& context, const Plan& plan)
{
    if (plan.captured.empty())
        return;
    // Just the first captured point is copied, as an absolute pitch: 1.5 on note 60 is kept as
    // 61.5.
    const auto [noteId, index] = *plan.captured.begin();
    if (const auto* note = context.model.notes().findById (noteId); note != nullptr && index >= 0 && index < (int) note->pitchPoints.size())
        pitchClipboard (context) = note->noteNumber + note->pitchPoints[(size_t) index].pitch;
}

void pastePitch (const RollContext& context, const Plan& plan)
{
    const double pitch = pitchClipboard (context);
    auto* seq = context.model.model();
    if (pitch < 0.0 || seq == nullptr)
        return;
    model::EditTransaction edit (*seq);
    // The absolute pitch becomes an offset from each note: 61.5 is 1.5 on note 60 and -2.5 on note
    // 64. The points keep their times.
    for (const auto& [noteId, index] : plan.captured)
        if (const auto note = seq->findNote (noteId); note && index >= 0 && index < (int) note->pitchPoints.size())
            seq->movePitchPoint (noteId, index, note->pitchPoints[(size_t) index].time, pitch - note->noteNumber);
    edit.commit();
    context.model.syncNotes();
    context.host.repaintRoll();
}
} // namespace

Plan planFor (const RollContext& context, int noteId, int index)
{
    Plan plan;
    plan.noteId = noteId;
    plan.index = index;
    const auto& selection = context.state.selection;
    plan.captured = selection.points;
    const auto n = selection.points.size();
    const bool clickedSelected = selection.points.contains (noteId, index);
    plan.wholeSelection = selection.movesWithPointGroup (noteId, index, context.state.tool.tool);
    // A click on one of several selected points that do not act as a group offers two deletions,
    // the point alone (id 1) and the whole selection (id 2).
    if (! plan.wholeSelection && n > 1 && clickedSelected)
        plan.deleteSelectedId = 2;
    // The second delete item takes id 2 when it is there, so the items after it start at 3
    // instead.
    plan.base = plan.deleteSelectedId > 0 ? 3 : 2;
    // The clicked point alone decides between "Smooth" and "Remove Smoothing", and choose applies
    // that answer to all its targets.
    if (const auto* note = context.model.notes().findById (noteId); note != nullptr && index >= 0 && index < (int) note->pitchPoints.size())
        plan.hadHandles = hasHandles (note->pitchPoints[(size_t) index]);
    // The LFO goes over the selected points of one note: from the lowest to the highest, or over
    // the first run of its selected segments when it has any.
    if (n >= 2)
    {
        const int lfoNote = selection.points.begin()->first;
        int first = -1, last = -1;
        bool oneNote = lfoNote >= 0;
        for (const auto& [id, i] : selection.points)
        {
            // One point of another note is enough to rule the LFO out. Otherwise the span runs
            // from lowest to highest index, with unselected points between them: 1, 3 and 4
            // selected give 1 to 4.
            oneNote = oneNote && id == lfoNote;
            first = first < 0 ? i : juce::jmin (first, i);
            last = juce::jmax (last, i);
        }
        if (oneNote)
        {
            if (const auto runs = selection.selectedSegmentRuns (lfoNote); ! runs.empty())
                std::tie (first, last) = runs.front();
            plan.lfoNoteId = lfoNote;
            plan.lfoFirst = first;
            plan.lfoLast = last;
        }
    }
    return plan;
}

juce::PopupMenu menuOf (const Plan& plan, double copiedPitch)
{
    // The ids given here are the ones choose compares with and show lists for the callback; a new
    // or moved item must be changed in all three.
    juce::PopupMenu menu;
    const auto n = (int) plan.captured.size();
    menu.addItem (1, plan.wholeSelection ? "Delete " + juce::String (n) + " Points" : juce::String ("Delete Point"));
    if (plan.deleteSelectedId > 0)
        menu.addItem (plan.deleteSelectedId, "Delete the " + juce::String (n) + " selected points");
    menu.addSeparator();
    menu.addItem (plan.base, "Set Pitch...");
    menu.addItem (plan.base + 1, "Copy Pitch");
    menu.addItem (plan.base + 2, "Paste Pitch", copiedPitch >= 0.0);
    menu.addItem (plan.base + 3, "Tune Points...");
    menu.addItem (plan.base + 4, plan.hadHandles ? "Remove Smoothing" : "Smooth");
    if (plan.lfoNoteId >= 0)
        menu.addItem (plan.base + 5, "Add LFO...");
    return menu;
}

// A dismissed menu gives 0, which matches no branch: the ids start at 1 and an absent second
// delete item is -1. Tuning is started as a command that gets the context but not the plan, unlike
// the other items.
void choose (const RollContext& context, const Plan& plan, int chosen)
{
    if (chosen == 1)
        deletePoints (context, targetsOf (plan, plan.wholeSelection));
    else if (chosen == plan.deleteSelectedId)
        deletePoints (context, targetsOf (plan, true));
    else if (chosen == plan.base)
        setPitchPanel::open (context, plan.captured, {});
    else if (chosen == plan.base + 1)
        copyPitch (context, plan);
    else if (chosen == plan.base + 2)
        pastePitch (context, plan);
    else if (chosen == plan.base + 3)
        context.registries.commands.perform (context, "tunePointsDialog");
    else if (chosen == plan.base + 4)
        smoothPoints (context, targetsOf (plan, plan.wholeSelection), plan.hadHandles);
    else if (chosen == plan.base + 5 && plan.lfoNoteId >= 0)
    {
        // The opener is a stored callback and may be unset, in which case the item does nothing.
        if (const auto& open = context.registries.folderStates.get<LfoGeneratorState>().openOnSpan)
            open (plan.lfoNoteId, plan.lfoFirst, plan.lfoLast, -1);
    }
}

void show (const RollContext& context, int noteId, int index, float x, float y)
{
    const auto plan = planFor (context, noteId, index);
    auto menu = menuOf (plan, pitchClipboard (context));
    // Ids that are in the menu under any plan; the two optional ones are added below under the
    // same conditions as in menuOf.
    std::vector<int> ids { 1, plan.base, plan.base + 1, plan.base + 2, plan.base + 3, plan.base + 4 };
    if (plan.deleteSelectedId > 0)
        ids.push_back (plan.deleteSelectedId);
    if (plan.lfoNoteId >= 0)
        ids.push_back (plan.base + 5);
    // The plan is captured by value because this function has returned by the time the choice
    // comes. The action runs with the context handed to the callback, not with the one used here.
    auto callback = menuCallbacks::forMenu (later::RollRef (context), ids,
                                            [plan] (const RollContext& c, int chosen) { choose (c, plan, chosen); });
    // At the press: a menu held open for a while still belongs to the point pressed.
    const auto* roll = context.hooks.rollComponent();
    const auto at = roll != nullptr ? roll->localPointToGlobal (juce::Point<int> ((int) x, (int) y)) : juce::Desktop::getMousePosition();
    menu.showMenuAsync (uikit::menuPlacement::besidePoint (menu, at, context.hooks.rollComponent(), 2), std::move (callback));
}

void smoothPoints (const RollContext& context, const std::vector<std::pair<int, int>>& targets, bool remove)
{
    auto* seq = context.model.model();
    if (seq == nullptr || targets.empty())
        return;
    // Every slope is measured on the curves as they were before the edit. Read from the sequence
    // instead, smoothing one point could change the values its neighbours are smoothed by.
    std::map<int, std::vector<model::PitchPoint>> copies;
    for (const auto& [noteId, index] : targets)
        if (copies.count (noteId) == 0)
            if (const auto note = seq->findNote (noteId))
                copies[noteId] = note->pitchPoints;
    std::set<int> touched;
    model::EditTransaction edit (*seq);
    for (const auto& [noteId, index] : targets)
    {
        const auto found = copies.find (noteId);
        if (found == copies.end() || index < 0 || index >= (int) found->second.size())
            continue;
        touched.insert (noteId);
        const auto& points = found->second;
        if (remove)
        {
            seq->setPitchPointHandles (noteId, index, 0.0, 0.0, 0.0, 0.0);
            seq->setPitchPointBroken (noteId, index, false);
            continue;
        }
        // An automatic point's stored pitch is not what the curve shows there, so its value is
        // taken from the curve.
        const auto valueAt = [&points] (int i) {
            const auto& p = points[(size_t) i];
            return p.original ? model::evaluatePitchCurve (points, p.time) : p.pitch;
        };
        const int last = (int) points.size() - 1;
        // At either end of the curve the missing neighbour is the point itself, which makes the
        // handle on that side zero long.
        const int prev = juce::jmax (0, index - 1), next = juce::jmin (last, index + 1);
        const double t = points[(size_t) index].time, v = valueAt (index);
        const double tp = points[(size_t) prev].time, vp = valueAt (prev);
        const double tn = points[(size_t) next].time, vn = valueAt (next);
        // The handles tilt only where the value lies strictly between its neighbours'. Values 0,
        // 1, 4 at times 0, 0.5, 1 give the middle point a slope of 4; values 0, 1, 0 give a peak
        // with flat handles. The time check keeps the division away from a zero span.
        const double slope = index > 0 && index < last && (v - vp) * (vn - v) > 0.0 && tn - tp > 1.0e-9 ? (vn - vp) / (tn - tp) : 0.0;
        // Stores the shown value in an automatic point, so that its handles start from the height
        // the slope was measured at.
        if (points[(size_t) index].original)
            seq->setPitchPointValue (noteId, index, v);
        seq->setPitchPointBroken (noteId, index, false);
        // Each handle reaches a third of the way to its neighbour: between times 0 and 0.5 the
        // incoming one is -0.167 long and, at slope 4, drops by 0.667.
        const double hix = -(t - tp) / 3.0, hox = (tn - t) / 3.0;
        seq->setPitchPointHandles (noteId, index, hix, hix * slope, hox, hox * slope);
    }
    // Once for each note, after all its points are written, and before the commit so that undo
    // takes the LFOs back too.
    for (const int id : touched)
        context.hooks.reanchorNoteLfos (id);
    edit.commit();
    context.model.syncNotes();
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::pointMenu
