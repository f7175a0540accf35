#include "pianoroll/sessions/NoteReplacement.h"

#include "model/NoteSequence.h"

#include <algorithm>
#include <new>
#include <cstddef>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
std::vector<PlacedNote> placedNotes (model::NoteSequence& sequence, const std::set<int>& ids)
{
    std::vector<PlacedNote> out;
    const auto cells = sequence.shareNoteCells();
    if (cells == nullptr)
        return out;
    out.reserve (std::min (ids.size(), cells->size()));
    int previous = -1;
    for (const auto& cell : *cells)
    {
        if (cell == nullptr)
            continue;
        if (ids.count (cell->id) != 0)
            out.emplace_back (cell, previous);
        previous = cell->id;
    }
    return out;
}

void putBack (model::NoteSequence& sequence, const std::vector<PlacedNote>& notes)
{
    if (notes.empty())
        return;
    sequence.rewriteAllNotes ([&notes] (model::NoteSequence::NoteList& list) {
        // The notes go in one after another, each after the note it followed, as if inserted one
        // by one; but a session takes back tens of thousands of them over a list as long, so they
        // are threaded into a chain of places (an id found by hash, a link changed) and the list
        // is laid out once at the end instead of searched and shifted per note.
        constexpr std::size_t endOfChain = static_cast<std::size_t> (-1);
        const std::size_t kept = list.size();
        std::vector<std::size_t> next (kept, endOfChain);
        for (std::size_t i = 0; i + 1 < kept; ++i)
            next[i] = i + 1;
        std::size_t head = kept > 0 ? 0 : endOfChain, tail = kept > 0 ? kept - 1 : endOfChain;

        // An id's place is that of its first note in the list (ids put back are new to it).
        std::unordered_map<int, std::size_t> placeOf;
        placeOf.reserve (kept + notes.size());
        for (std::size_t i = 0; i < kept; ++i)
            placeOf.emplace (list[i].id, i);

        std::vector<const model::NoteData*> incoming;
        for (const auto& placed : notes)
        {
            if (! placeOf.emplace (placed.note->id, kept + incoming.size()).second)
                continue;
            const std::size_t node = kept + incoming.size();
            incoming.push_back (placed.note.get());
            next.push_back (endOfChain);
            std::size_t after = endOfChain;
            if (placed.previousId >= 0)
            {
                // A note whose neighbour is gone goes to the end.
                const auto before = placeOf.find (placed.previousId);
                after = before != placeOf.end() && before->second != node ? before->second : tail;
            }
            if (after == endOfChain)
            {
                next[node] = head;
                head = node;
                if (tail == endOfChain)
                    tail = node;
            }
            else
            {
                next[node] = next[after];
                next[after] = node;
                if (after == tail)
                    tail = node;
            }
        }
        if (incoming.empty())
            return;

        // Everything that can run short is taken before the list is touched, so that a refusal
        // leaves it whole.
        model::NoteSequence::NoteList copies;
        copies.reserve (incoming.size());
        for (const auto* note : incoming)
            copies.push_back (*note);
        model::NoteSequence::NoteList laidOut;
        laidOut.reserve (kept + copies.size());
        for (std::size_t at = head; at != endOfChain; at = next[at])
            laidOut.push_back (at < kept ? std::move (list[at]) : std::move (copies[at - kept]));
        list = std::move (laidOut);
    });
}
} // namespace glimmerkey::pianoroll

namespace glimmerkey::pianoroll
{
void NoteReplacement::takeSources (model::NoteSequence& sequence, const std::set<int>& ids)
{
    sourceIds = ids;
    sources = placedNotes (sequence, ids);
}

void NoteReplacement::show (model::NoteSequence& sequence, const std::vector<model::NoteData>& notes)
{
    model::NoteSequence::BatchScope batch (sequence);
    sequence.removeNotes (swapped ? madeIds : sourceIds);
    const auto kept = (std::size_t) sequence.noteCount();
    std::set<int> shown;
    try
    {
        shown = sequence.replaceNotesWithNew ({}, notes);
    }
    catch (const std::bad_alloc&)
    {
        // The new notes go in one by one at the end, and one cut short may still carry the id of
        // the note it was made from: those that went in leave again, and the notes shown before
        // come back, so that Cancel and Apply find the sketch as the last preview left it.
        const auto cells = sequence.shareNoteCells();
        std::set<int> cutShort;
        for (std::size_t i = kept; cells != nullptr && i < cells->size(); ++i)
            cutShort.insert ((*cells)[i]->id);
        sequence.removeNotes (cutShort);
        putBack (sequence, swapped ? made : sources);
        throw;
    }
    // Without the memory to publish them the notes go back to what plays, the last preview: this
    // one is refused before anything here takes the new notes for shown.
    batch.end();
    // The new notes are in: from here Cancel must find them by their ids, whatever runs short.
    madeIds = std::move (shown);
    swapped = true;
    madeOrder.assign (madeIds.begin(), madeIds.end());
    made = placedNotes (sequence, madeIds);
}

void NoteReplacement::takeBack (model::NoteSequence& sequence)
{
    if (! swapped)
        return;
    model::NoteSequence::BatchScope batch (sequence);
    sequence.removeNotes (madeIds);
    putBack (sequence, sources);
    swapped = false;
}

void NoteReplacement::swapIn (model::NoteSequence& sequence)
{
    if (swapped)
        return;
    model::NoteSequence::BatchScope batch (sequence);
    sequence.removeNotes (sourceIds);
    putBack (sequence, made);
    swapped = true;
}
} // namespace glimmerkey::pianoroll
