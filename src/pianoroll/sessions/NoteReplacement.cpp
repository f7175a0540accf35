#include "pianoroll/sessions/NoteReplacement.h"

#include "model/NoteSequence.h"

#include <algorithm>
#include <new>
#include <set>
#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
std::vector<PlacedNote> placedNotes (const model::NoteSequence& sequence, const std::set<int>& ids)
{
    std::vector<PlacedNote> out;
    int previous = -1;
    for (const auto& n : sequence.copyNotes())
    {
        if (ids.count (n.id) != 0)
            out.push_back ({ n, previous });
        previous = n.id;
    }
    return out;
}

void putBack (model::NoteSequence& sequence, const std::vector<PlacedNote>& notes)
{
    if (notes.empty())
        return;
    sequence.rewriteAllNotes ([&notes] (model::NoteSequence::NoteList& list) {
        for (const auto& placed : notes)
        {
            const auto same = [&placed] (const model::NoteData& n) { return n.id == placed.note.id; };
            if (std::any_of (list.begin(), list.end(), same))
                continue;
            auto at = list.end();
            if (placed.previousId < 0)
                at = list.begin();
            else if (const auto before = std::find_if (list.begin(), list.end(),
                                                       [&placed] (const model::NoteData& n) { return n.id == placed.previousId; });
                     before != list.end())
                at = before + 1;
            list.insert (at, placed.note);
        }
    });
}
} // namespace glimmerkey::pianoroll

namespace glimmerkey::pianoroll
{
void NoteReplacement::takeSources (const model::NoteSequence& sequence, const std::set<int>& ids)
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
