#include "model/NoteSequence.h"

#include "model/ChopBake.h"
#include "model/NoteSplit.h"
#include "model/sequence/LateRelease.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace glimmerkey::model
{

std::set<int> NoteSequence::bakeChoppedNote (int id)
{
    const auto source = findNote (id);
    if (! source.has_value())
        return {};
    // The slices are computed without the lock; only the commit below holds it.
    auto parts = bakeChopParts (*source);
    if (! parts.has_value())
        return {};

    std::lock_guard<std::mutex> lock (sequenceMutex);
    std::set<int> ids;
    for (auto& part : *parts)
    {
        part.id = store.takeNoteId();
        ids.insert (part.id);
    }
    store.removeIf ([id] (const NoteData& n) { return n.id == id; });
    for (auto& part : *parts)
        store.append (std::move (part));
    publishNotes();
    return ids;
}

std::vector<int> NoteSequence::bakeChoppedNotes (const std::vector<int>& ids, const BakedPartsOf& partsOf)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    // The walk reads the cells: notes held by their cell alone (the notes as opened, put back
    // under an open dialog's preview) are not copied into the list only to be baked away.
    const auto& cells = store.currentCells();
    // The ids sorted with their places in `ids`: each note of the walk is matched by a binary
    // search, with no index of the whole sequence built (or rebuilt after each removal) for it.
    // An id asked for twice is baked once, at its first place.
    std::vector<std::pair<int, std::size_t>> wanted;
    wanted.reserve (ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k)
        wanted.emplace_back (ids[k], k);
    std::sort (wanted.begin(), wanted.end());
    wanted.erase (std::unique (wanted.begin(), wanted.end(), [] (const auto& a, const auto& b) { return a.first == b.first; }),
                  wanted.end());

    std::vector<std::optional<BakedParts>> parts (ids.size());
    std::vector<char> seen (ids.size(), 0);
    std::size_t partCount = 0;
    for (const auto& cell : cells)
    {
        const auto& note = *cell;
        const auto at = std::lower_bound (wanted.begin(), wanted.end(), std::pair<int, std::size_t> (note.id, 0));
        if (at == wanted.end() || at->first != note.id || seen[at->second] != 0)
            continue; // not asked for, or a later note with an id already baked
        seen[at->second] = 1;
        parts[at->second] = partsOf (at->second, note);
        if (auto& made = parts[at->second]; made.has_value())
        {
            if (made->cells.size() != made->notes.size())
                made->cells.clear();
            partCount += made->notes.size();
        }
    }

    std::vector<int> baked; // sorted, for the removal's look-ups
    for (const auto& [id, k] : wanted)
        if (parts[k].has_value())
            baked.push_back (id);
    if (baked.empty())
        return {};
    // Room for every part first: from here on nothing asks for memory but the store's own
    // bookkeeping, which keeps its room for a put-back.
    store.reserve (store.size() - std::min (store.size(), baked.size()) + partCount);
    std::vector<int> made;
    made.reserve (partCount);
    store.removeIds (baked);
    for (auto& list : parts)
        if (list.has_value())
            for (std::size_t p = 0; p < list->notes.size(); ++p)
            {
                auto& part = list->notes[p];
                part.id = store.takeNoteId();
                made.push_back (part.id); // ids count up: `made` stays sorted
                if (list->cells.empty())
                {
                    store.append (std::move (part));
                    continue;
                }
                // Made for this part and held by nobody else yet: its id is written in as the
                // part's, and the store keeps it as the part's cell.
                auto& cell = list->cells[p];
                cell->id = part.id;
                store.appendWithCell (std::move (part), std::move (cell));
            }
    publishNotes();
    // What is left of the parts (each note's emptied lists) is freed on the release thread.
    LateRelease::releaseOrDestroy (std::move (parts));
    return made;
}

int NoteSequence::peekNextNoteId() const
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    return store.peekNextNoteId();
}

std::optional<std::vector<int>> NoteSequence::takeBakedList (BakedList& made)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    if (made.from == nullptr || store.peekNextNoteId() != made.firstId || made.notes.size() != made.cells.size()
        || made.chopped.size() != made.cells.size())
        return std::nullopt;
    // Cell for cell what it was made from: a note edited, added or taken away since (beside the
    // dialog, while the job ran) leaves the bake to be made from the notes as they stand.
    const auto& cells = store.currentCells();
    const auto& from = *made.from;
    if (cells.size() != from.size())
        return std::nullopt;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] != from[i])
            return std::nullopt;
    // The step's change worked out ahead is kept for the transaction this runs in (room asked
    // for before the notes change).
    std::optional<ChangeAhead> ahead;
    if (made.list != nullptr && made.back.has_value() && ! openTransactions.empty())
        ahead = ChangeAhead { made.from, made.list, std::move (*made.back) };
    store.replaceWhole (made.notes, made.cells, made.chopped, made.list);
    changeAhead = std::move (ahead);
    for (std::size_t k = 0; k < made.madeIds.size(); ++k)
        store.takeNoteId();
    // The replaced list (every baked note's curves) is freed on the release thread.
    LateRelease::releaseOrDestroy (std::move (made.notes));
    NoteList().swap (made.notes); // freed here when it could not be handed over
    publishNotes();
    return std::move (made.madeIds);
}

void NoteSequence::clearChop (int id)
{
    editNote (id, [] (NoteData& n) {
        n.chopOn = false;
        n.chop = NoteData::ChopSettings {};
    });
}

NoteSequence::SplitResult NoteSequence::splitNote (int id, double beat)
{
    std::lock_guard<std::mutex> lock (sequenceMutex);
    const auto* found = store.find (id);
    if (found == nullptr)
        return {};
    const double s = found->startBeat;
    const double length = found->lengthBeats;
    if (! (beat > s + 0.01) || ! (beat < s + length - 0.01))
        return {};

    auto halves = splitNoteData (*found, beat);
    halves.first.id = store.takeNoteId();
    halves.second.id = store.takeNoteId();
    // Only the first note with the id is split (the store finds the first one too).
    bool removed = false;
    store.removeIf ([id, &removed] (const NoteData& n) {
        if (removed || n.id != id)
            return false;
        removed = true;
        return true;
    });
    const SplitResult result { halves.first.id, halves.second.id };
    store.append (std::move (halves.first));
    store.append (std::move (halves.second));
    publishNotes();
    return result;
}

} // namespace glimmerkey::model
