#include "pianoroll/sessions/NoteReplacement.h"

#include "model/NoteSequence.h"

#include <algorithm>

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
    madeIds = sequence.replaceNotesWithNew ({}, notes);
    madeOrder.assign (madeIds.begin(), madeIds.end());
    made = placedNotes (sequence, madeIds);
    swapped = true;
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
