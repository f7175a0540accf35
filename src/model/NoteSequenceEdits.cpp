/*
 * Creates, removes, replaces, groups and restyles whole notes. An edit holds sequenceMutex,
 * changes the note store and then calls publishNotes; the small setters hand their change to
 * editNote. Writes of many notes look ids up in a sorted table built once per call. The calls that
 * swap in whole lists of cells go back to the published cells if memory runs out while publishing.
 */
#include "model/GroupShape.h"
#include "model/NoteCopy.h"
#include "model/NotePitchEdits.h"
#include "model/NotePrefetch.h"
#include "model/NoteSequence.h"
#include "model/sequence/BlockRun.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace glimmerkey::model
{

int NoteSequence::createNote (int noteNumber, double startBeat, double lengthBeats)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    NoteData note;
    note.noteNumber = noteNumber;
    note.startBeat = startBeat;
    // A zero or tiny length would make every curve position 0/0.
    note.lengthBeats = lengthBeats >= NoteData::minimumLength ? lengthBeats : NoteData::minimumLength;
    note.id = store.takeNoteId();
    note.fillDefaultExpressionCurves();
    // The note has been moved from, so the id is read from the stored one.
    const int created = store.append (std::move (note)).id;
    publishNotes();
    return created;
}

void NoteSequence::removeNote (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    // Publishing follows even if no note had the id.
    store.removeIf ([id] (const NoteData& n) { return n.id == id; });
    publishNotes();
}

void NoteSequence::removeNotes (const std::set<int>& ids)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    store.removeIf ([&ids] (const NoteData& n) { return ids.count (n.id) != 0; });
    publishNotes();
}

void NoteSequence::replaceNote (int id, const NoteData& note)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* target = findNoteLocked (id);
    if (target == nullptr)
        return;
    *target = note;
    // The assignment also brought in the id of the copy; the note must stay reachable under the id
    // it was asked for by.
    target->id = id;
    publishNotes();
}

// Writes each copy into the first note with its id. Copies that differ are queued and written in
// batches, then published once. An id that is not in the sequence is skipped. The type of Copies
// decides whether write may change the copy too: replaceNotes passes a const list, exchangeNotes
// does not.
template <typename Copies, typename Write>
void NoteSequence::writeNotesById (Copies& copies, Write&& write)
{
    if (copies.empty())
        return;
    std::lock_guard<std::mutex> lock (sequenceMutex);
    // One id index for the whole list: a note-by-note search would be quadratic.
    const auto& notes = store.notes();
    std::vector<std::pair<int, std::size_t>> byId;
    byId.reserve (notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        byId.emplace_back (notes[i].id, i);
    // Stable, so notes with the same id keep their list order and the binary search below finds
    // the first.
    std::stable_sort (byId.begin(), byId.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    // The compares stop at the first difference (an edit step changes a field or two of each
    // note); the copies that follow read and write whole notes, and go to the helpers. A note
    // written twice (the same id twice in the list) is compared with what the first copy left,
    // as when each note is written in turn: the copies waiting are made first.
    struct Pending
    {
        // Points into the store's list, so no note may be added or removed while writes are
        // waiting.
        NoteData* target;
        std::remove_reference_t<decltype (copies[0])>* copy;
    };
    std::vector<Pending> writes;
    writes.reserve (copies.size());
    // One flag per note of the sequence, not per copy. It keeps a target from being in a batch
    // twice, so no two blocks write the same note.
    std::vector<char> waiting (notes.size(), 0);
    const auto writeWaiting = [&writes, &waiting, &write, this] {
        constexpr std::size_t notesPerBlock = 64, worthSharing = 512;
        runInBlocks (writes.size(), notesPerBlock, worthSharing, [&writes, &write] (std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to; ++k)
            {
                // Fetches the curves two notes ahead, within the block: from 0 to 64, the last
                // fetch is made at 61 for 63.
                if (k + 2 < to)
                {
                    prefetchNoteCurves (*writes[k + 2].copy);
                    prefetchNoteCurves<true> (*writes[k + 2].target);
                }
                write (*writes[k].target, *writes[k].copy);
            }
        });
        // The pointer difference is the note's place in the list. Only the flags that were set are
        // cleared, which keeps a small batch cheap in a long sequence.
        for (const auto& w : writes)
            waiting[(std::size_t) (w.target - store.notes().data())] = 0;
        writes.clear();
    };
    bool changed = false;
    for (std::size_t k = 0; k < copies.size(); ++k)
    {
        auto& copy = copies[k];
        const auto at = std::lower_bound (byId.begin(), byId.end(), copy.id,
                                          [] (const auto& entry, int id) { return entry.first < id; });
        if (at == byId.end() || at->first != copy.id)
            continue;
        // Has to come before the compare, which would otherwise see the note without its waiting
        // write.
        if (waiting[at->second] != 0)
            writeWaiting();
        // An equal note is not opened for editing, and if all are equal nothing is published.
        if (store.notes()[at->second] == copy)
            continue;
        writes.push_back ({ &store.editAt (at->second), &copy });
        waiting[at->second] = 1;
        changed = true;
    }
    // Writes the last batch. Publishing before this would send out notes without their queued
    // changes.
    writeWaiting();
    if (changed)
        publishNotes();
}

void NoteSequence::replaceNotes (const NoteList& copies)
{
    writeNotesById (copies, [] (NoteData& target, const NoteData& copy) { assignNoteWithRoom (target, copy); });
}

// Leaves the former contents in the caller's list. If each id occurs once, a second call with that
// list puts the notes back.
void NoteSequence::exchangeNotes (NoteList& copies)
{
    writeNotesById (copies, [] (NoteData& target, NoteData& copy) { std::swap (target, copy); });
}

// Call with sequenceMutex held. The table is a member so that its memory is reused; the returned
// reference shows new contents after the next call, and the places in it are stale once notes are
// added or removed.
const std::vector<std::pair<int, std::size_t>>& NoteSequence::indexByIdLocked()
{
    const auto& notes = store.notes();
    idIndex.clear();
    idIndex.reserve (notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        idIndex.emplace_back (notes[i].id, i);
    std::sort (idIndex.begin(), idIndex.end());
    return idIndex;
}

void NoteSequence::adoptNotes (const std::vector<int>& ids, std::vector<AdoptedNote>& notes)
{
    jassert (ids.size() == notes.size());
    std::lock_guard<std::mutex> lock (sequenceMutex);
    const auto& byId = indexByIdLocked();
    bool any = false;
    for (std::size_t k = 0; k < ids.size() && k < notes.size(); ++k)
    {
        // Pairs sort by id and then by place, so searching for place 0 finds the first note with
        // the id.
        const auto at = std::lower_bound (byId.begin(), byId.end(), std::pair<int, std::size_t> (ids[k], 0));
        // An unknown id or a missing note or cell skips that entry only; the rest are still
        // adopted.
        if (at == byId.end() || at->first != ids[k] || notes[k].note == nullptr || notes[k].cell == nullptr)
            continue;
        store.adoptAt (at->second, *notes[k].note, std::move (notes[k].cell));
        any = true;
    }
    if (any)
        publishNotes();
}

void NoteSequence::shareCellsAt (const std::vector<std::size_t>& places, std::vector<NoteStore::Cell>& cells)
{
    jassert (places.size() == cells.size());
    std::lock_guard<std::mutex> lock (sequenceMutex);
    // jassert does nothing in a release build, so the shorter list sets the count.
    const std::size_t count = std::min (places.size(), cells.size());
    store.reserveForSharedCells (count); // nothing is taken over unless all can be
    bool any = false;
    for (std::size_t k = 0; k < count; ++k)
    {
        // A place past the end or an empty cell is passed over.
        if (places[k] >= store.size() || cells[k] == nullptr)
            continue;
        store.shareCellAt (places[k], std::move (cells[k]));
        any = true;
    }
    if (any)
        publishNotes();
}

void NoteSequence::shareCellsThen (const SharedNoteCells& cells, NoteList&& tail)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    store.shareCellsThen (cells, std::move (tail));
    publishOrPutBackLocked();
}

void NoteSequence::restoreNoteCells (const SharedNoteCells& cells)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    store.restore (cells);
    publishOrPutBackLocked();
}

void NoteSequence::replaceNotesFrom (std::size_t first, NoteList&& tail)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    store.replaceFrom (first, std::move (tail));
    publishOrPutBackLocked();
}

// Call with sequenceMutex held, after the store was changed. If publishing runs out of memory, the
// store returns to the cells last published, so the list and what plays agree again.
void NoteSequence::publishOrPutBackLocked()
{
    try
    {
        publishNotes();
    }
    catch (const std::bad_alloc&)
    {
        // The cells of what plays are all still held: taking them back asks for no new note.
        store.restore (publishedCells);
        // Passed on so that the caller learns its change was not kept.
        throw;
    }
}

// Removes the listed notes, then adds the new ones under fresh ids and returns those ids. Both
// steps share one lock and one publish, so the state between them is not published.
template <typename Notes>
std::set<int> NoteSequence::appendNotesWithNewIds (const std::set<int>& idsToRemove, Notes&& newNotes)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    // Comes first because the new notes may still carry ids from idsToRemove until they get their
    // own below.
    store.removeIf ([&idsToRemove] (const NoteData& n) { return idsToRemove.count (n.id) != 0; });
    store.reserve (store.size() + newNotes.size());
    std::set<int> added;
    for (auto& n : newNotes)
    {
        // An lvalue list makes Notes a reference type, so its notes are copied; an rvalue list has
        // them moved out.
        auto& stored = std::is_rvalue_reference_v<Notes&&> ? store.append (std::move (n)) : store.append (n);
        stored.id = store.takeNoteId();
        // Keeps ensureGroupId from later handing out a group number that an added note already
        // uses.
        store.raiseGroupCounterPast (stored.groupId);
        stored.fillDefaultExpressionCurves();
        // Ids count up: each goes in at the end of the set.
        added.insert (added.end(), stored.id);
    }
    publishNotes();
    return added;
}

std::set<int> NoteSequence::replaceNotesWithNew (const std::set<int>& idsToRemove, const NoteList& newNotes)
{
    return appendNotesWithNewIds (idsToRemove, newNotes);
}

std::set<int> NoteSequence::replaceNotesWithNew (const std::set<int>& idsToRemove, NoteList&& newNotes)
{
    return appendNotesWithNewIds (idsToRemove, std::move (newNotes));
}

void NoteSequence::moveNote (int id, int noteNumber, double startBeat)
{
    editNote (id, [&] (NoteData& n) { pitchedits::moveNote (n, noteNumber, startBeat); });
}

// Returns the note's group, giving it a new one if it has none. The result 0 means that there is
// no such note.
int NoteSequence::ensureGroupId (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    auto* note = findNoteLocked (id);
    if (note == nullptr)
        return 0;
    if (note->groupId <= 0)
        note->groupId = store.takeGroupId();
    const int group = note->groupId;
    publishNotes();
    return group;
}

void NoteSequence::propagateToGroup (int id)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    const auto* source = store.find (id);
    // Ungrouped notes can all have groupId 0, so without this test they would match as one group
    // and take the source's shape.
    if (source == nullptr || source->groupId <= 0)
        return;

    const NoteData from = *source; // the list is written below; keep the source apart
    const bool changed = store.editEach ([&from] (NoteData& n) {
        if (n.groupId != from.groupId || n.id == from.id)
            return false;
        takeGroupShape (n, from);
        return true;
    });
    if (changed)
        publishNotes();
}

bool NoteSequence::dissolveSingleNoteGroups()
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    std::map<int, int> members;
    for (const auto& n : store.notes())
        if (n.groupId > 0)
            ++members[n.groupId];
    if (members.empty())
        return false;

    const bool changed = store.editEach ([&members] (NoteData& n) {
        // A group with one note left is no group: if group 3 has two notes and group 5 has one,
        // only the note in 5 goes to 0.
        if (n.groupId <= 0 || members[n.groupId] != 1)
            return false;
        n.groupId = 0;
        return true;
    });
    if (changed)
        publishNotes();
    return changed;
}

//==============================================================================
void NoteSequence::setNoteGhosted (int id, bool ghosted) { editNote (id, [&] (NoteData& n) { n.ghosted = ghosted; }); }

void NoteSequence::setMicroPitch (int id, double microPitch)
{
    editNote (id, [&] (NoteData& n) { pitchedits::setMicroPitch (n, microPitch); });
}

// The lowest value is 1 because a MIDI note-on with velocity 0 means note-off.
void NoteSequence::setNoteVelocity (int id, int velocity) { editNote (id, [&] (NoteData& n) { n.velocity = std::clamp (velocity, 1, 127); }); }
// Channels count from 0, so 15 is the sixteenth MIDI channel.
void NoteSequence::setNoteOutputChannel (int id, int channel) { editNote (id, [&] (NoteData& n) { n.outputChannel = std::clamp (channel, 0, 15); }); }

void NoteSequence::setNoteColours (int id, uint32_t colourA, uint32_t colourB)
{
    editNote (id, [&] (NoteData& n) {
        n.hasCustomColours = true;
        n.colourA = colourA;
        n.colourB = colourB;
        n.designDefault = false;
    });
}

void NoteSequence::clearNoteColours (int id)
{
    editNote (id, [&] (NoteData& n) {
        // Only the flag is cleared; colourA and colourB keep their values.
        n.hasCustomColours = false;
        n.designDefault = false;
    });
}

void NoteSequence::setNoteDesignDefault (int id, bool designDefault) { editNote (id, [&] (NoteData& n) { n.designDefault = designDefault; }); }

void NoteSequence::setExpressionColour (int id, uint32_t colour, int gradientIndex)
{
    editNote (id, [&] (NoteData& n) {
        n.expressionColour = colour;
        n.expressionGradient = gradientIndex;
    });
}

void NoteSequence::setExpressionGradient (int id, const std::vector<GradientStop>& stops)
{
    editNote (id, [&] (NoteData& n) {
        n.expressionGradientStops = stops;
        // The index is set to -1 so that no numbered gradient stays chosen beside these stops.
        // setExpressionColour sets an index again but leaves the stops in place.
        n.expressionGradient = -1;
    });
}

void NoteSequence::setExpressionCCLane (int id, int laneId) { editNote (id, [&] (NoteData& n) { n.expressionCCLane = laneId; }); }
void NoteSequence::setNoteLineWidth (int id, float width) { editNote (id, [&] (NoteData& n) { n.lineWidth = width; }); }

void NoteSequence::setPointColour (int id, uint32_t colour)
{
    editNote (id, [&] (NoteData& n) {
        n.hasPointColour = true;
        n.pointColour = colour;
    });
}

// pointColour keeps its value; only the flag says whether it counts.
void NoteSequence::clearPointColour (int id) { editNote (id, [&] (NoteData& n) { n.hasPointColour = false; }); }

} // namespace glimmerkey::model
