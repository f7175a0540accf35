#include "pianoroll/keys/NoteKeys.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/KeyMessage.h"
#include "pianoroll/keys/AddedCopiesJob.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/keys/RollKeysState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/tuning/TuningSnapActions.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll::notekeys
{
namespace
{
RollKeysState& keysState (const RollContext& context)
{
    return context.registries.folderStates.get<RollKeysState>();
}

/** The selected notes as the roll's copy holds them, in the sketch's order. */
std::vector<model::NoteData> selectedNotes (const RollContext& context)
{
    return noteEditSessions::selectedNotes (context);
}

void clearPointsAndSegments (RollSelection& selection)
{
    selection.clearPoints();
    selection.segments.clear();
    selection.activeSegmentNote = selection.activeSegmentIndex = -1;
}

/** The selection becomes the new notes, the first of them primary. */
void selectNew (const RollContext& context, const std::vector<int>& ids)
{
    auto& selection = context.state.selection;
    selection.notes.clear();
    for (int id : ids)
        selection.notes.insert (id);
    selection.primaryId = ids.empty() ? -1 : ids.front();
    clearPointsAndSegments (selection);
}

/** Paste lands where play starts (a click in the ruler sets it). */
double pastePosition (const RollContext& context)
{
    return playStartBeat (context.state);
}

/** The loop range when it is on and runs forwards; copies measure from its start and
    duplicates step by its length. */
std::optional<std::pair<double, double>> activeLoopRange (const RollContext& context)
{
    const auto range = context.hooks.loopRange (false);
    if (range.first < range.second)
        return range;
    return std::nullopt;
}
} // namespace

bool selectAll (const RollContext& context)
{
    auto& state = context.state;
    auto& selection = state.selection;
    const auto& notes = context.model.notes();
    clearPointsAndSegments (selection);
    if (state.tool.tool == toolPoint)
    {
        const bool onlySelected = ! selection.notes.empty();
        for (const auto& n : notes)
            if (! onlySelected || selection.notes.contains (n.id))
                for (int i = 0; i < (int) n.pitchPoints.size(); ++i)
                    selection.points.insert (n.id, i);
        selection.groupPointSelection = ! selection.points.empty();
    }
    else
    {
        std::vector<int> ids;
        ids.reserve (notes.size());
        for (const auto& n : notes)
            if (! n.ghosted)
                ids.push_back (n.id);
        if (! std::is_sorted (ids.begin(), ids.end()))
            std::sort (ids.begin(), ids.end());
        // Built from the sorted ids in one pass, not a search per note.
        selection.notes.assign (NoteIdSet::Ids (ids.begin(), ids.end()));
        // The first note of the sketch leads, even a ghost: the order of the sketch decides.
        selection.primaryId = notes.empty() ? -1 : notes[0].id;
        selection.groupSelection = ! selection.notes.empty();
        // The whole selection shows its box, whose handles scale it with the Pencil too.
        selection.wholeNoteSelection = ! selection.notes.empty();
    }
    context.host.repaintRoll();
    return true;
}

bool deselectAll (const RollContext& context)
{
    auto& selection = context.state.selection;
    selection.primaryId = -1;
    selection.notes.clear();
    clearPointsAndSegments (selection);
    selection.wholeNoteSelection = selection.groupSelection = false;
    // Deselecting also lets go of the loop range a selection may have set, and of the ranges and
    // cursors marked on the lanes, so a later Ctrl+C or Ctrl+V acts on notes again.
    context.hooks.loopRange (true);
    auto& lanes = context.registries.folderStates.get<LanesState>();
    lanes.ccTimeRange.on = lanes.ccTimeCursor.on = false;
    lanes.noteTimeRange.on = lanes.noteTimeCursor.on = false;
    context.host.repaintRoll();
    return true;
}

bool copyNotes (const RollContext& context)
{
    auto& clipboard = keysState (context).clipboard;
    clipboard.clear();
    context.model.syncNotes();
    // With a loop range on, the copy keeps each note's distance to the loop start.
    std::optional<double> origin;
    if (const auto loop = activeLoopRange (context))
        origin = loop->first;
    clipboard.fill (context.model.notes(), context.state.selection.notes.asSet(), origin);
    return true;
}

namespace
{
/** Removes notes by id in one step (the callers then empty the selection that named them; `ids`
    may be the selection's own set, so it is left alone here). */
bool removeNotes (const RollContext& context, const std::set<int>& ids)
{
    if (ids.empty())
        return false;
    context.hooks.flashNotes ({ ids.begin(), ids.end() });
    keyedits::asOneStep (context, [&context, &ids] (model::NoteSequence& sequence) {
        // The span the notes leave: a tuning whose roots follow the bass may now root the
        // notes that sounded with them elsewhere.
        double first = std::numeric_limits<double>::max(), last = std::numeric_limits<double>::lowest();
        if (context.state.grid.tuningSnap)
            for (int id : ids)
                if (const auto note = sequence.findNote (id))
                {
                    first = std::min (first, note->startBeat);
                    last = std::max (last, note->startBeat + note->lengthBeats);
                }
        sequence.removeNotes (ids);
        if (first <= last)
            tuningactions::tuneSnapNotesInRange (context, sequence, first, last, {});
        return true;
    });
    return true;
}
} // namespace

bool cutNotes (const RollContext& context)
{
    if (context.state.selection.notes.empty())
        return true;
    copyNotes (context);
    removeNotes (context, context.state.selection.notes.asSet());
    auto& selection = context.state.selection;
    selection.notes.clear();
    selection.primaryId = -1;
    clearPointsAndSegments (selection);
    return true;
}

bool deleteSelectedNotes (const RollContext& context)
{
    auto& selection = context.state.selection;
    if (selection.notes.empty())
        return false;
    removeNotes (context, selection.notes.asSet());
    selection.notes.clear();
    selection.primaryId = -1;
    clearPointsAndSegments (selection);
    context.host.repaintRoll();
    return true;
}

bool pasteNotes (const RollContext& context, bool linked)
{
    const auto& clipboard = keysState (context).clipboard;
    if (clipboard.empty() || keyedits::sequenceOf (context) == nullptr)
        return true;
    // A copy measured from a loop start after some of its notes holds negative starts: the paste
    // moves later as far as needed so that no note lands before the song start.
    double earliest = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < clipboard.size(); ++i)
        earliest = std::min (earliest, clipboard.startFromOrigin (i));
    const double at = std::max (pastePosition (context), -earliest);
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, 0, clipboard.size())))
        return true;
    // A paste of a big clipboard (a whole sketch over itself) is added in a job: the window keeps
    // answering while the sketch's new note list is made, and Esc leaves the sketch as it was.
    // A linked paste gives its sources groups as it goes, so it stays here.
    if (! linked && clipboard.size() >= addedCopiesJob::copiesForJob)
    {
        // A paste under way already adds these copies; the status line shows how far.
        if (addedCopiesJob::isRunning (context))
            return true;
        std::vector<model::NoteData> copies;
        copies.reserve (clipboard.size());
        for (std::size_t i = 0; i < clipboard.size(); ++i)
            copies.push_back (clipboard.pasteCopy (i, at));
        const auto* c = &context;
        addedCopiesJob::start (context, "Pasting notes" + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")), "Paste", std::move (copies),
                               [c] (const std::vector<int>& added) { selectNew (*c, added); });
        return true;
    }
    std::vector<int> added;
    added.reserve (clipboard.size());
    // The step's transaction holds every publish until it ends, and puts the sketch back when a
    // copy finds no memory half-way: no batch of its own, which that exception would leave open.
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        for (std::size_t i = 0; i < clipboard.size(); ++i)
        {
            auto copy = clipboard.pasteCopy (i, at);
            // A linked copy joins its source's group (the source gets one when it has none); a
            // source deleted since the copy leaves the copy on its own.
            const int sourceId = clipboard.source (i).id;
            if (linked)
                copy.groupId = sequence.findNote (sourceId).has_value() ? sequence.ensureGroupId (sourceId) : 0;
            added.push_back (sequence.addNote (std::move (copy)));
        }
        tuningactions::tuneSnapNotes (context, sequence, { added.begin(), added.end() });
        return true;
    });
    selectNew (context, added);
    context.host.repaintRoll();
    return true;
}

bool duplicateSelection (const RollContext& context, bool before)
{
    auto copies = selectedNotes (context);
    if (copies.empty())
        return true;
    double first = std::numeric_limits<double>::max(), last = std::numeric_limits<double>::lowest();
    for (const auto& n : copies)
    {
        first = std::min (first, n.startBeat);
        last = std::max (last, n.startBeat + n.lengthBeats);
    }
    double offset = last - first;
    if (const auto loop = activeLoopRange (context))
        offset = loop->second - loop->first;
    if (before)
    {
        if (first - offset < -1.0e-9)
        {
            showKeyMessage (context, "No room before the song start for a copy");
            return true;
        }
        offset = -offset;
    }
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, 0, copies.size())))
        return true;
    std::vector<int> added;
    added.reserve (copies.size());
    // One publish and a whole put-back come from the step's transaction, as for a paste.
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        for (auto& copy : copies)
        {
            copy.startBeat += offset;
            copy.groupId = 0;
            added.push_back (sequence.addNote (std::move (copy)));
        }
        tuningactions::tuneSnapNotes (context, sequence, { added.begin(), added.end() });
        return true;
    });
    selectNew (context, added);
    return true;
}

bool deleteSelection (const RollContext& context)
{
    auto& state = context.state;
    auto& selection = state.selection;
    if (! selection.points.empty() && (state.tool.tool == toolPoint || selection.groupPointSelection))
    {
        // Highest index first per note, so one removal never shifts the next.
        std::map<int, std::vector<int>> byNote;
        for (const auto& [id, index] : selection.points)
            byNote[id].push_back (index);
        keyedits::asOneStep (context, [&byNote] (model::NoteSequence& sequence) {
            for (auto& [id, indices] : byNote)
            {
                std::sort (indices.rbegin(), indices.rend());
                for (int index : indices)
                    sequence.removePitchPoint (id, index);
            }
            return true;
        });
        clearPointsAndSegments (selection);
        return true;
    }
    if (! selection.notes.empty())
        removeNotes (context, selection.notes.asSet());
    else if (selection.primaryId >= 0)
        removeNotes (context, { selection.primaryId });
    selection.notes.clear();
    selection.primaryId = -1;
    clearPointsAndSegments (selection);
    context.host.repaintRoll();
    return true;
}

bool rebasePitch (const RollContext& context)
{
    const auto& selection = context.state.selection;
    std::vector<int> targets = selection.notes.toVector();
    if (targets.empty() && selection.primaryId >= 0)
        targets.push_back (selection.primaryId);
    if (targets.empty())
        return false;
    keyedits::asOneStep (context, [&targets] (model::NoteSequence& sequence) {
        bool changed = false;
        for (int id : targets)
            changed = sequence.rebasePitchToCurveStart (id) || changed;
        return changed;
    });
    return true;
}

void pruneSelection (const RollContext& context)
{
    auto& selection = context.state.selection;
    const auto& notes = context.model.notes();
    if (selection.primaryId >= 0 && notes.findById (selection.primaryId) == nullptr)
        selection.primaryId = -1;
    std::vector<int> gone;
    for (int id : selection.notes)
        if (notes.findById (id) == nullptr)
            gone.push_back (id);
    for (int id : gone)
        selection.notes.erase (id);
    if (selection.primaryId < 0 && ! selection.notes.empty())
        selection.primaryId = *selection.notes.begin();
    clearPointsAndSegments (selection);
    // Lane points picked before the undo may name points that are no longer there.
    auto& lanes = context.registries.folderStates.get<LanesState>();
    lanes.exprSelection.clear();
    lanes.ccSelection.clear();
    if (lanes.noteTimeRange.on && notes.findById (lanes.noteTimeRange.noteId) == nullptr)
        lanes.noteTimeRange.on = false;
    if (lanes.noteTimeCursor.on && notes.findById (lanes.noteTimeCursor.noteId) == nullptr)
        lanes.noteTimeCursor.on = false;
}

bool undo (const RollContext& context, bool redo)
{
    auto* sequence = keyedits::sequenceOf (context);
    if (sequence == nullptr || keyedits::heldByDrag (context))
        return true; // a drag in progress owns the open step; its release or Escape ends it
    if (redo ? ! sequence->canRedo() : ! sequence->canUndo())
        return true;
    // A delete's fading notes would outlive the notes an undo brings back.
    context.hooks.clearNoteFlashes();
    // An open edit dialog's preview steps aside, so the history never records it.
    context.hooks.runBesideEditSessions (*sequence, [sequence, redo] {
        if (redo)
            sequence->redo();
        else
            sequence->undo();
    });
    context.model.syncNotes();
    // The groove is kept with the notes it shaped: the grid's groove follows the step back.
    grooveLink::pullFromSequence (context);
    pruneSelection (context);
    // What an undo brings back moves as one block.
    if (! redo)
        context.state.selection.groupSelection = true;
    context.host.repaintRoll();
    return true;
}

void registerNoteKeys (RollCommandTable& table)
{
    using K = juce::KeyPress;
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto ctrlShift = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier;
    const auto exactly = [] (std::initializer_list<K> keys) { return CommandKeys::exactly (keys); };
    const auto run = [] (bool (*f) (const RollContext&)) {
        return [f] (const RollContext& c, const juce::KeyPress&) { return keyedits::heldByDrag (c) || f (c); };
    };

    table.add ("undo", "Undo", exactly ({ K ('Z', ctrl, 0) }), [] (const RollContext& c, const K&) { return undo (c, false); });
    table.add ("redo", "Redo", exactly ({ K ('Z', ctrlShift, 0), K ('Y', ctrl, 0) }),
               [] (const RollContext& c, const K&) { return undo (c, true); });
    table.add ("selectAll", "Select All", exactly ({ K ('A', ctrl, 0) }), run (selectAll));
    table.add ("copy", "Copy", exactly ({ K ('C', ctrl, 0) }), run (copyNotes));
    table.add ("cut", "Cut", exactly ({ K ('X', ctrl, 0) }), run (cutNotes));
    table.add ("paste", "Paste", exactly ({ K ('V', ctrl, 0) }), [] (const RollContext& c, const K&) { return keyedits::heldByDrag (c) || pasteNotes (c, false); });
    table.add ("pasteLinked", "Paste Linked", exactly ({ K ('V', ctrlShift, 0) }),
               [] (const RollContext& c, const K&) { return keyedits::heldByDrag (c) || pasteNotes (c, true); });
    table.add ("deselectAll", "Deselect All", exactly ({ K ('D', ctrl, 0), K ('A', ctrlShift, 0) }), run (deselectAll));
    table.add ("duplicateBefore", "Duplicate Before", exactly ({ K ('B', ctrlShift, 0) }),
               [] (const RollContext& c, const K&) { return keyedits::heldByDrag (c) || duplicateSelection (c, true); });
    table.add ("duplicateAfter", "Duplicate", exactly ({ K ('B', ctrl, 0) }),
               [] (const RollContext& c, const K&) { return keyedits::heldByDrag (c) || duplicateSelection (c, false); });
    // "n" typed without Ctrl; left to later rows when there is no note to work on.
    table.add ("rebasePitch", "Rebase Pitch", exactly ({ K ('N', {}, 0) }), run (rebasePitch));
}
} // namespace glimmerkey::pianoroll::notekeys
