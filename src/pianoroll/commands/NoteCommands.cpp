/*
 * Carries out the commands of the note menus: run takes the chosen item and the context stored
 * when the menu was opened, calls the matching helper and repaints. Delete, copy, ghost and
 * duplicate act on the selection, the clicked note standing in when nothing is selected; channel,
 * opacity, colour and pitch paste act on the selection plus the clicked note; several dialog items
 * first make an unselected clicked note the selection. Note edits go through keyedits::asOneStep,
 * whose callback returns whether there was something to change. Solo bypasses it and refreshes the
 * roll's notes itself.
 */
#include "pianoroll/commands/NoteCommands.h"

#include "model/CurveEvaluation.h"
#include "model/NotePitchEdits.h"
#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/commands/StackedCopiesRemoval.h"
#include "pianoroll/commands/TakeCleanupCommands.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/engines/BackgroundStackedDuplicates.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/keys/RollKeysState.h"
#include "pianoroll/lfogen/LfoGeneratorState.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingTransport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace glimmerkey::pianoroll::notecommands
{
namespace
{
// The copied pitch lives here, with the roll's registries, so it lasts from one menu to the next.
NoteCommandsState& own (const RollContext& context)
{
    return context.registries.folderStates.get<NoteCommandsState>();
}

NoteIdSet setOf (const std::vector<int>& ids)
{
    NoteIdSet out;
    for (const int id : ids)
        out.insert (id);
    return out;
}

// An id kept by a menu can outlive its note, so it is checked before a command relies on it.
bool exists (const RollContext& context, int id)
{
    return context.model.notes().findById (id) != nullptr;
}

/** The selected ids, or the clicked note alone when nothing is selected. */
std::vector<int> selectionOrClicked (const RollContext& context, int clicked)
{
    const auto& selection = context.state.selection.notes;
    // A selection wins even when the clicked note is outside it; the clicked note is then left
    // alone.
    if (! selection.empty())
        return selection.toVector();
    if (clicked >= 0)
        return { clicked };
    return {};
}

/** The selected ids with the clicked note added. */
std::vector<int> selectionAndClicked (const RollContext& context, int clicked)
{
    // The ids in order, the clicked one put in its place: thousands of selected notes are not
    // copied into a set of their own first.
    auto ids = context.state.selection.notes.toVector();
    // The search needs ascending ids and keeps them ascending. With 3 and 8 selected, clicking 5
    // gives 3, 5, 8; clicking 8 adds no second 8, and a negative id adds nothing.
    if (clicked >= 0)
        if (const auto at = std::lower_bound (ids.begin(), ids.end(), clicked); at == ids.end() || *at != clicked)
            ids.insert (at, clicked);
    return ids;
}

/** The clicked note becomes the selection unless it is part of it already. */
void makeClickedSelected (const RollContext& context, int clicked)
{
    auto& selection = context.state.selection;
    // A click that hit no note, or a note that has gone since, leaves the selection as it was
    // rather than emptying it.
    if (clicked < 0 || selection.notes.contains (clicked) || ! exists (context, clicked))
        return;
    selection.notes.clear();
    selection.notes.insert (clicked);
    selection.primaryId = clicked;
}

void selectOnly (const RollContext& context, const std::vector<int>& ids)
{
    context.state.selection.clear();
    auto& selection = context.state.selection;
    for (const int id : ids)
        selection.notes.insert (id);
    // The primary note is the lowest id, whatever the order of the list, and -1 when the list is
    // empty.
    selection.primaryId = ids.empty() ? -1 : *std::min_element (ids.begin(), ids.end());
}

/** Runs a row of the command table (the same one its key and the quick bar reach). */
void runRow (const RollContext& context, const char* row)
{
    context.registries.commands.perform (context, row);
}

bool deleteIds (const RollContext& context, const std::vector<int>& ids)
{
    if (ids.empty())
        return false;
    const std::set<int> gone (ids.begin(), ids.end());
    // The notes flash where they were while they are still there, so a delete from a menu is seen.
    context.hooks.flashNotes (ids);
    keyedits::asOneStep (context, [&gone] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        sequence.removeNotes (gone);
        return true;
    });
    // The selected ids no longer name notes once these are removed.
    context.state.selection.clear();
    return true;
}

void copyNotes (const RollContext& context, const std::vector<int>& ids)
{
    copyToClipboard (context, ids, std::nullopt);
}

void pasteNotes (const RollContext& context)
{
    const auto& board = clipboard (context);
    if (board.empty())
        return;
    const double at = playStartBeat (context.state); // where a click in the ruler put the start
    // The limit is asked before the step begins, so a refused paste leaves both the notes and the
    // selection untouched.
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, 0, board.size())))
        return;
    std::vector<int> added;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        // One start beat serves the whole clipboard, and the id each new note receives is
        // collected so that the pasted notes can become the selection.
        for (std::size_t i = 0; i < board.size(); ++i)
            added.push_back (sequence.addNote (board.pasteCopy (i, at)));
        return true;
    });
    context.state.selection.clear();
    auto& selection = context.state.selection;
    for (const int id : added)
        selection.notes.insert (id);
    selection.primaryId = added.empty() ? -1 : added.front();
}

void toggleGhost (const RollContext& context, const std::vector<int>& ids)
{
    const auto& notes = context.model.notes();
    // One ghosted note among the targets is enough to make the command unghost. With one ghosted
    // and two plain notes, the first is written and the others already are as wanted; a second
    // call then ghosts all three.
    const bool unghost = std::any_of (ids.begin(), ids.end(), [&notes] (int id) {
        const auto* n = notes.findById (id);
        return n != nullptr && n->ghosted;
    });
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        bool changed = false;
        for (const int id : ids)
            if (const auto* n = notes.findById (id); n != nullptr && n->ghosted != ! unghost)
            {
                sequence.setNoteGhosted (id, ! unghost);
                changed = true;
            }
        // False when the notes already had the wanted state, so nothing is reported as changed.
        return changed;
    });
}

void setOpacity (const RollContext& context, const std::vector<int>& ids, double level)
{
    // The comparison below is made on the same float that gets stored, so choosing the opacity a
    // note already has copies nothing, and with no copies the function ends before a step is
    // begun.
    const float value = (float) juce::jlimit (0.0, 1.0, level);
    std::vector<model::NoteData> copies;
    for (const int id : ids)
        if (const auto* n = context.model.notes().findById (id); n != nullptr && n->opacity != value)
        {
            copies.push_back (*n);
            copies.back().opacity = value;
        }
    if (copies.empty())
        return;
    // One write for the list: the notes are replaced by id in a single publish.
    keyedits::asOneStep (context, [&copies] (model::NoteSequence& sequence) {
        sequence.replaceNotes (copies);
        return true;
    });
}

// Reads from the sequence being edited, and writes just the notes whose channel differs. Choosing
// the channel they already have reports no change.
void setChannel (const RollContext& context, const std::vector<int>& ids, int channel)
{
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        bool changed = false;
        for (const int id : ids)
            if (auto note = sequence.findNote (id); note.has_value() && note->outputChannel != channel)
            {
                sequence.setNoteOutputChannel (id, channel);
                changed = true;
            }
        return changed;
    });
}

void copyPitchOf (const RollContext& context, int clicked)
{
    const auto* note = context.model.notes().findById (clicked);
    if (note == nullptr)
        return; // the note went while the menu was open: the stored pitch stays
    // The pitch the note starts on, not its bare number: note 60 with a first point at 0.5 stores
    // 60.5, and a note without a curve stores 60. The fraction survives when pasted onto a note
    // with a curve.
    own (context).copiedPitch = note->noteNumber + (note->pitchPoints.empty() ? 0.0 : note->pitchPoints.front().pitch);
}

void pastePitchOnto (const RollContext& context, const std::vector<int>& ids)
{
    const double pitch = own (context).copiedPitch;
    // A negative value means there is no pitch to paste.
    if (pitch < 0.0)
        return;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        bool changed = false;
        // One pass over the notes under one lock: a point-by-point edit would look every note up
        // once per point.
        std::vector<double> times;
        sequence.rewriteNotes (ids, [&] (std::size_t, model::NoteData& note) {
            if (note.pitchPoints.empty())
            {
                // std::round takes halves away from zero.
                const int target = juce::jlimit (0, 127, (int) std::round (pitch));
                // A note without a curve has nowhere to keep a fraction, so it moves to the
                // nearest whole pitch: 60.5 makes it 61. One already there does not count as
                // changed.
                if (target != note.noteNumber)
                {
                    model::pitchedits::moveNote (note, target, note.startBeat);
                    changed = true;
                }
                return;
            }
            // Every point keeps the time it had before the paste began.
            times.clear();
            for (const auto& p : note.pitchPoints)
                times.push_back (p.time);
            // Points are stored relative to the note number, which stays as it is here. Pasting
            // 60.5 onto note 62 puts each of its points at -1.5, so the whole curve becomes level
            // at the copied pitch.
            const double offset = pitch - note.noteNumber;
            for (std::size_t i = 0; i < times.size(); ++i)
                model::pitchedits::movePitchPoint (note, (int) i, times[i], offset);
            changed = true;
        });
        return changed;
    });
}

// The call has to stand before "|| changed". The other way round, the first note that changed
// would short-circuit the rest and leave them unaligned.
void alignNoteOnOf (const RollContext& context, const std::vector<int>& ids)
{
    keyedits::asOneStep (context, [&ids] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        bool changed = false;
        for (const int id : ids)
            changed = sequence.rebasePitchToCurveStart (id) || changed;
        return changed;
    });
}

void lfoEdit (const RollContext& context, const NoteMenuContext& m, bool bake)
{
    // Both the note and the LFO index are checked against the notes as they are now, since the
    // menu stored them earlier and the LFO may have been removed meanwhile.
    const auto* note = context.model.notes().findById (m.noteId);
    if (m.lfoIndex < 0 || note == nullptr || m.lfoIndex >= (int) note->pitchLfos.size())
        return;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        if (bake)
            sequence.bakePitchLfo (m.noteId, m.lfoIndex);
        else
            sequence.removePitchLfo (m.noteId, m.lfoIndex);
        return true;
    });
}

/** The first and last pitch point of the span an LFO covers: the last point within 0.005 of each
    end of its range, or the curve's ends where none is. */
std::pair<int, int> lfoSpanPoints (const model::NoteData& note, const model::PitchLfo& lfo)
{
    const auto& points = note.pitchPoints;
    const int count = (int) points.size();
    // The loop does not stop at a match, so of several points near an end the last one counts.
    // With points at 0, 0.25, 0.252, 0.75 and 1, an LFO over 0.25..0.75 gives the pair 2 and 3.
    int first = -1, last = -1;
    for (int i = 0; i < count; ++i)
    {
        if (std::abs (points[(size_t) i].time - lfo.startTime) <= 0.005)
            first = i;
        if (std::abs (points[(size_t) i].time - lfo.endTime) <= 0.005)
            last = i;
    }
    // An end without a nearby point falls back on the curve's own end. A note without points gives
    // {0, -1}.
    return { first < 0 ? 0 : first, last < 0 ? count - 1 : last };
}

/** "LFO..." opens the generator on the stretch of curve the right press was on (a curve still to
    come for a note without one); "Edit LFO..." on the LFO the pointer was over. */
void openLfoGenerator (const RollContext& context, const NoteMenuContext& m, bool edit)
{
    const auto& open = context.registries.folderStates.get<LfoGeneratorState>().openOnSpan;
    // While nothing has set the direct link, the command row opens the dialog instead, without
    // being told the span.
    if (! open)
    {
        runRow (context, edit ? "openLFODialog" : "lfoDialog");
        return;
    }
    if (! edit)
    {
        // A last argument of -1 stands for a new LFO, where editing passes the index of the
        // existing one. Without a stored point range nothing opens.
        if (m.pointRangeFirst >= 0 && exists (context, m.noteId))
            open (m.noteId, m.pointRangeFirst, m.pointRangeLast, -1);
        return;
    }
    const auto* note = context.model.notes().findById (m.noteId);
    if (m.lfoIndex < 0 || note == nullptr || m.lfoIndex >= (int) note->pitchLfos.size())
        return;
    // The LFO holds its span as times but the generator is given point indices, so the span is
    // turned into the points at its ends.
    const auto [first, last] = lfoSpanPoints (*note, note->pitchLfos[(size_t) m.lfoIndex]);
    open (m.noteId, first, last, m.lfoIndex);
}

// Acts on the clicked note alone, whatever is selected. Without baking, the chop is removed and
// the note remains; with it, the note is replaced by its slices, which then become the selection.
void chopEdit (const RollContext& context, int clicked, bool bake)
{
    const auto* note = context.model.notes().findById (clicked);
    if (note == nullptr || ! note->chopOn)
        return;
    std::set<int> made;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        if (! bake)
        {
            sequence.clearChop (clicked);
            return true;
        }
        made = sequence.bakeChoppedNote (clicked);
        // A long slice keeps ten points spread over its curve: its start, eight between, its end.
        for (const int id : made)
            if (const auto slice = sequence.findNote (id); slice.has_value() && slice->pitchPoints.size() >= 13)
            {
                const auto& points = slice->pitchPoints;
                const int n = (int) points.size();
                std::vector<model::PitchPoint> kept { points.front() };
                // The inner indices are k * (n - 1) / 9 rounded down: of 20 points, those at 2, 4,
                // 6, 8, 10, 12, 14 and 16 are kept between 0 and 19. From 13 points on the spacing
                // is above one, so no point is picked twice, and the limits keep the picks off
                // both ends.
                for (int k = 1; k <= 8; ++k)
                    kept.push_back (points[(size_t) juce::jlimit (1, n - 2, (int) (k / 9.0 * (n - 1)))]);
                kept.push_back (points.back());
                sequence.setPitchPoints (id, kept);
            }
        // A bake that made no notes reports no change, and the selection below then stays as it
        // was.
        return ! made.empty();
    });
    if (! made.empty())
        selectOnly (context, { made.begin(), made.end() });
}

void resetColours (const RollContext& context, int clicked)
{
    auto ids = selectionAndClicked (context, clicked);
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        bool changed = false;
        // Notes without colours of their own are skipped, so resetting notes that already use the
        // theme's colours reports no change.
        for (const int id : ids)
            if (const auto note = sequence.findNote (id); note.has_value() && note->hasCustomColours)
            {
                sequence.clearNoteColours (id);
                changed = true;
            }
        return changed;
    });
}

void followNote (const RollContext& context, int clicked)
{
    auto& tool = context.state.tool;
    // Works as a toggle: choosing the followed note again ends following, while choosing another
    // note moves the following over to it. The mode and the id are set together, so no id is left
    // behind when following ends.
    if (tool.followMode == 3 && tool.followedNoteId == clicked)
    {
        tool.followMode = 0;
        tool.followedNoteId = -1;
        return;
    }
    tool.followMode = 3;
    tool.followedNoteId = clicked;
}

void removeDuplicatesCommand (const RollContext& context)
{
    const auto& selection = context.state.selection.notes;
    // One note cannot be a copy within its own selection, so with fewer than two selected an empty
    // set is passed in its place.
    stackedcopies::removeDuplicates (context, selection.size() >= 2 ? selection : NoteIdSet {});
}
/** The note with the selection when the note is part of it, else the note alone. */
NoteIdSet soloSet (const RollContext& context, int noteId)
{
    // Clicking outside the selection solos the clicked note by itself and ignores the selection.
    auto set = context.state.selection.notes.contains (noteId) ? context.state.selection.notes : NoteIdSet {};
    set.insert (noteId);
    return set;
}

/** Solo is how the sketch plays, not what it holds: it takes no undo step. */
void applySolo (const RollContext& context, const NoteIdSet& set)
{
    auto* processor = processor::transportFacet (context.services.processor);
    auto* sequence = keyedits::sequenceOf (context);
    if (processor == nullptr || sequence == nullptr)
        return;
    // The flags must be set before the notes are counted, as the count handed to the processor is
    // taken from the sequence. An empty set means that solo ends.
    sequence->setSoloFromSet (set.asSet());
    processor->setSoloCount (set.empty() ? 0 : sequence->countSoloNotes(), true);
    // No asOneStep runs here, so the roll's notes are refreshed by hand. The label and the toggle
    // read their solo flags from that copy and would otherwise judge by the old state.
    context.model.syncNotes();
    if (set.empty())
        context.showToast ("Solo off", 1500);
    else if (set.size() == 1)
        context.showToast ("Solo: every other note is muted. Right-click to unsolo.", 3000);
    else
        context.showToast ("Solo " + juce::String ((int) set.size()) + " notes: every other note is muted. Right-click to unsolo.", 3000);
}
} // namespace

// Replaces what the clipboard held. The notes are taken from the roll's copy, which run has
// brought up to date before a menu command gets here.
void copyToClipboard (const RollContext& context, const std::vector<int>& ids, std::optional<double> reference)
{
    auto& board = context.registries.folderStates.get<RollKeysState>().clipboard;
    board.clear();
    board.fill (context.model.notes(), std::set<int> (ids.begin(), ids.end()), reference);
}

const NoteClipboard& clipboard (const RollContext& context)
{
    // This is the live clipboard, not a snapshot: the next copy changes what the reference shows.
    return context.registries.folderStates.get<RollKeysState>().clipboard;
}

std::optional<double> rulerRange (const RollContext& context)
{
    // A range drawn on the ruler (not one of zero length): copies go to its start, else right
    // after their sources.
    const auto& marks = context.state.marks;
    if (marks.selectionActive && marks.selectionEnd > marks.selectionStart + 1.0e-6)
        return marks.selectionStart;
    return std::nullopt;
}

std::optional<NoteIdSet> stackedDuplicateIds (const RollContext& context)
{
    const auto* finder = stackedcopies::wholeSketch (context);
    // No value means there is no finder to ask, which differs from an empty set, where it was
    // asked and found nothing.
    if (finder == nullptr)
        return std::nullopt;
    // Joins the surplus copies with the notes kept from each stack, so the result covers whole
    // stacks and is not a list of what to delete.
    NoteIdSet all = finder->duplicates();
    for (const int id : finder->kept())
        all.insert (id);
    return all;
}

juce::String soloLabel (const RollContext& context, int noteId)
{
    const auto set = soloSet (context, noteId);
    // The same test as in toggleSolo, so the text says what choosing the item will do. One note of
    // the set that is not soloed yet is enough for "Solo".
    bool anyUnsoloed = false;
    for (const auto& n : context.model.notes())
        anyUnsoloed = anyUnsoloed || (set.contains (n.id) && ! n.solo);
    return juce::String (anyUnsoloed ? "Solo " : "Unsolo ") + (set.size() == 1 ? juce::String ("Note") : juce::String ((int) set.size()) + " notes");
}

void toggleSolo (const RollContext& context, int noteId)
{
    const auto set = soloSet (context, noteId);
    // With a partly soloed set, the first note not yet soloed decides: the whole set is soloed and
    // the function ends there.
    for (const auto& n : context.model.notes())
        if (set.contains (n.id) && ! n.solo)
        {
            applySolo (context, set);
            return;
        }
    // Every note of the set sounds alone already (or none is left): all solo ends.
    applySolo (context, {});
}

// Returns false when there is nothing to duplicate. A refusal by the note limit still returns
// true, as the command has been dealt with by then.
bool duplicateNotes (const RollContext& context, const std::vector<int>& ids, bool linked)
{
    const auto wanted = setOf (ids);
    // These point into the roll's own notes, not into the sequence, so adding copies to the
    // sequence below does not move what they point at.
    std::vector<const model::NoteData*> sources;
    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    for (const auto& n : context.model.notes())
        if (wanted.contains (n.id))
        {
            sources.push_back (&n);
            lo = std::min (lo, n.startBeat);
            hi = std::max (hi, n.startBeat + n.lengthBeats);
        }
    // Also turns away notes that together span no time, since copies placed after them would land
    // on their sources.
    if (sources.empty() || ! (lo < hi))
        return false;
    const double target = rulerRange (context).value_or (hi);
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, 0, sources.size())))
        return true;
    std::vector<int> copies;
    copies.reserve (sources.size());
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        const model::NoteSequence::BatchScope batch (sequence);
        for (const auto* source : sources)
        {
            auto copy = *source;
            // The copies shift as one block and keep their distances. Notes at 4 and 6 with the
            // last end at 8 are copied to 8 and 10, or to 16 and 18 when a ruler range starts at
            // 16.
            copy.startBeat = std::max (0.0, source->startBeat + target - lo);
            // Linking gives the source a group as well when it has none, so source and copy share
            // the id. An unlinked copy gets 0 even if its source belongs to a group.
            copy.groupId = linked ? sequence.ensureGroupId (source->id) : 0;
            copies.push_back (sequence.addNote (std::move (copy)));
        }
        return true;
    });
    selectOnly (context, copies);
    return true;
}

// Replaces each bent note by a row of plain notes that follow its curve in semitone steps. Notes
// without pitch points are left alone. False means that none of the ids named a bent note; a
// refusal by the note limit returns true.
bool convertToStandardMidi (const RollContext& context, const std::vector<int>& ids)
{
    // A sorted list, not a set: thousands of selected notes are each looked up once.
    auto wanted = ids;
    if (! std::is_sorted (wanted.begin(), wanted.end()))
        std::sort (wanted.begin(), wanted.end());
    // The roll's own immutable notes, read before the edit refreshes them.
    std::vector<const model::NoteData*> bent;
    for (const auto& n : context.model.notes())
        if (! n.pitchPoints.empty() && std::binary_search (wanted.begin(), wanted.end(), n.id))
            bent.push_back (&n);
    // Happens before it is known whether a bent note was found, so the selection is empty
    // afterwards in that case too.
    context.state.selection.clear();
    if (bent.empty())
        return false;
    // The plain notes of every bent note in sequence order, then one removal and one append: a
    // note-by-note removal would walk the whole list once per bent note.
    model::NoteSequence::NoteList pieces;
    pieces.reserve (bent.size() * 4);
    std::vector<int> goneIds;
    goneIds.reserve (bent.size());
    struct Sample
    {
        double time;
        int pitch;
    };
    std::vector<Sample> samples;
    for (const auto* bentNote : bent)
    {
        const auto& source = *bentNote;
        goneIds.push_back (source.id);
        // In MIDI a note-on with velocity 0 means note-off, so the pieces get at least 1.
        const int velocity = juce::jlimit (1, 127, source.velocity);
        const double start = source.startBeat, end = start + source.lengthBeats;
        // The samples rise through the note: where no rendered LFO replaces the curve, a walk
        // along it gives the values pitchAt gives, without a search for each.
        const bool curveOnly = std::all_of (source.pitchLfos.begin(), source.pitchLfos.end(),
                                            [] (const model::PitchLfo& lfo) { return lfo.generatedPoints.empty(); });
        model::PitchCurveWalker walk (source.pitchPoints);
        auto pitchAt = [&source, &walk, curveOnly] (double beat) {
            const double bend = ! (source.lengthBeats >= 0.0001) ? 0.0
                                : curveOnly                      ? walk.at (source.normalizedPosition (beat))
                                                                 : source.pitchAt (beat);
            return juce::jlimit (0, 127, source.noteNumber + (int) std::round (bend));
        };
        samples.clear();
        // Counted steps, so a long note cannot drift from the 0.05-beat grid.
        for (int k = 0; start + k * 0.05 < end; ++k)
            samples.push_back ({ start + k * 0.05, pitchAt (start + k * 0.05) });
        // A closing sample at the exact end makes the last piece reach it; its pitch is read just
        // before the end, where the note still sounds. It also means the list is never empty,
        // which front() below needs.
        samples.push_back ({ end, pitchAt (end - 0.001) });
        Sample current = samples.front();
        // Runs of equal pitch are joined. A note over 0..0.2 sampled as 60, 60, 61, 61 gives 60
        // over 0..0.1 and 61 over 0.1..0.2. The closing sample ends the open run even when the
        // pitch has not changed.
        for (size_t k = 1; k < samples.size(); ++k)
        {
            const bool last = k + 1 == samples.size();
            if (samples[k].pitch == current.pitch && ! last)
                continue;
            const double span = samples[k].time - current.time;
            // Pieces of a hundredth of a beat or less are dropped, such as the sliver left when
            // the pitch changes right before the note ends.
            if (span > 0.01)
            {
                // Pitch, time, velocity, colours and channel are carried over. The curve and LFOs
                // are not, as the pieces themselves now spell out the bend.
                model::NoteData piece;
                piece.noteNumber = current.pitch;
                piece.startBeat = current.time;
                piece.lengthBeats = span;
                piece.velocity = velocity;
                piece.hasCustomColours = source.hasCustomColours;
                piece.colourA = source.colourA;
                piece.colourB = source.colourB;
                piece.outputChannel = source.outputChannel;
                pieces.push_back (std::move (piece));
            }
            if (! last)
                current = samples[k];
        }
    }
    // The bent notes that go are counted against the pieces that come. The check stands before the
    // edit, so a refusal leaves the notes as they were.
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, goneIds.size(), pieces.size())))
        return true;
    // Ids need not rise in the order of the sequence. Sorted, they can be inserted at the end of
    // the set without a search for each.
    std::sort (goneIds.begin(), goneIds.end());
    std::set<int> gone;
    for (const int id : goneIds)
        gone.insert (gone.end(), id);
    std::set<int> made;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        made = sequence.replaceNotesWithNew (gone, std::move (pieces));
        return true;
    });
    auto& selection = context.state.selection;
    // Has to be read before the next line, which moves the set away.
    selection.primaryId = made.empty() ? -1 : *made.begin();
    selection.notes.assign (std::move (made));
    return true;
}

void run (const RollContext& context, const NoteMenuContext& m, int chosen)
{
    using namespace notemenu;
    // A JUCE menu closed without a choice reports 0. During a drag the notes are held, so nothing
    // is run then either.
    if (chosen <= 0 || keyedits::heldByDrag (context))
        return;
    // The notes may have changed while the menu was open, and the helpers look the stored ids up
    // in this copy.
    context.model.syncNotes();
    const int clicked = m.noteId;
    // The sixteen channel items have consecutive ids: the first one is channel 0, automatic, and
    // the one three further on is channel 3.
    if (chosen >= channelAuto && chosen <= channelAuto + 15)
    {
        const int channel = chosen - channelAuto;
        setChannel (context, selectionAndClicked (context, clicked), channel);
        context.state.look.design.outputChannel = channel; // and the notes drawn next
        // A note's own channel only sounds through the multi-channel output: say so while it is off.
        if (auto* processor = processor::settingsFacet (context.services.processor); channel > 0 && processor != nullptr
                                                           && ! processor->processorSettings().multiChannelOut.load())
            context.showToast ("Channel " + juce::String (channel)
                                   + " set  -  it plays once Multi-channel is on (click the MPE pill in the header)",
                               5000);
    }
    else if (chosen >= opacity100 && chosen <= opacityReset)
    {
        // Indexed by the distance from the first opacity item, so the levels must stay in the
        // order of the item ids. The last entry is the reset, back to full opacity.
        const double levels[] = { 1.0, 0.75, 0.5, 0.25, 0.1, 1.0 };
        setOpacity (context, selectionAndClicked (context, clicked), levels[chosen - opacity100]);
    }
    else
        switch (chosen)
        {
            case deleteNotes:      deleteIds (context, selectionOrClicked (context, clicked)); break;
            case ghost:            toggleGhost (context, selectionOrClicked (context, clicked)); break;
            case follow:           followNote (context, clicked); break;
            case resetColour:      resetColours (context, clicked); break;
            case bakeLfo:          lfoEdit (context, m, true); break;
            case deleteLfo:        lfoEdit (context, m, false); break;
            case pastePitch:       pastePitchOnto (context, selectionAndClicked (context, clicked)); break;
            case copy:             copyNotes (context, selectionOrClicked (context, clicked)); break;
            case cut:
            {
                // The ids are taken once, so what is deleted is exactly what was copied, and the
                // copy comes first because it reads notes that the delete removes.
                const auto ids = selectionOrClicked (context, clicked);
                copyNotes (context, ids);
                deleteIds (context, ids);
                break;
            }
            case paste:            pasteNotes (context); break;
            case bakeChop:         chopEdit (context, clicked, true); break;
            case deleteChop:       chopEdit (context, clicked, false); break;
            case alignNoteOn:      alignNoteOnOf (context, selectionAndClicked (context, clicked)); break;
            case convertToMidi:    convertToStandardMidi (context, selectionAndClicked (context, clicked)); break;
            case copyPitch:        copyPitchOf (context, clicked); break;
            case duplicate:        duplicateNotes (context, selectionOrClicked (context, clicked), false); break;
            case duplicateLinked:  duplicateNotes (context, selectionOrClicked (context, clicked), true); break;
            case removeDuplicates: removeDuplicatesCommand (context); break;
            case solo:             toggleSolo (context, clicked); break;
            case selectUnderneath:
                // The note underneath was found when the menu was opened, so it is looked up
                // again; if it has gone, the selection and the status stay as they are.
                if (m.underneathNoteId >= 0 && exists (context, m.underneathNoteId))
                {
                    selectOnly (context, { m.underneathNoteId });
                    context.showToast ("Selected the note underneath (it draws on top while selected)", 4000);
                }
                break;
            // Dialogs and modes of other folders, through the rows their keys run.
            case lfo:              openLfoGenerator (context, m, false); break;
            case editLfo:          openLfoGenerator (context, m, true); break;
            case joinPoints:       runRow (context, "joinPoints"); break;
            case tune:             runRow (context, "tuneDialog"); break;
            case unison:           runRow (context, "unison"); break;
            case freeTransform:    runRow (context, "toggleFreeTransform"); break;
            // A row is told no note and has the context alone to go by, so an unselected clicked
            // note is made the selection first. The dialog items below do the same.
            case simplify:         makeClickedSelected (context, clicked); runRow (context, "simplify"); break;
            case simplifyPointCount:
                // The link may not have been set, in which case the item does nothing.
                if (const auto& open = own (context).openPointSimplifyOnPitch; open && exists (context, clicked))
                    open (context, clicked);
                break;
            // The pointer's segment of the curve, or the whole note off the curve or without one.
            case chop:             makeClickedSelected (context, clicked); context.hooks.chopSelection (m.segmentFirst, m.segmentLast); break;
            case editChop:
                // Editing a chop narrows the selection to the clicked note even when that note was
                // part of a larger one. The -1, -1 below names no segment, so it concerns the
                // whole note.
                if (exists (context, clicked))
                    selectOnly (context, { clicked });
                context.hooks.chopSelection (-1, -1);
                break;
            case arpeggiate:       makeClickedSelected (context, clicked); runRow (context, "arpeggioDialog"); break;
            case saveChopRhythm:   makeClickedSelected (context, clicked); runRow (context, "saveChopRhythm"); break;
            case quantize:         makeClickedSelected (context, clicked); runRow (context, "quantizeDialog"); break;
            case saveAsPattern:    makeClickedSelected (context, clicked); runRow (context, "saveAsPattern"); break;
            case setPitch:
            {
                // The notes, not any selected pitch points: the item was chosen on a note.
                const auto ids = selectionAndClicked (context, clicked);
                const std::set<int> notes (ids.begin(), ids.end());
                if (! notes.empty())
                    setPitchPanel::open (context, {}, notes);
                break;
            }
            case vibratoToLfo:     takecleanup::convertVibratoToLfo (context, takecleanup::targetIds (context, clicked), clicked); break;
            case polishTake:       takecleanup::polishTake (context, takecleanup::targetIds (context, clicked)); break;
            case changeDesign:
                // Stored before the row runs, since the row takes no note id of its own.
                context.registries.folderStates.get<NoteDesignPanelState>().menuNoteId = clicked;
                runRow (context, "changeDesign");
                break;
            // An id that matches no command leaves without a repaint.
            default: return;
        }
    context.host.repaintRoll();
}
} // namespace glimmerkey::pianoroll::notecommands
