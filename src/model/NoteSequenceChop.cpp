#include "model/NoteSequence.h"

#include "model/ChopBake.h"
#include "model/NoteSplit.h"

#include <algorithm>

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
        part.id = nextNoteId++;
        ids.insert (part.id);
    }
    notes.erase (std::remove_if (notes.begin(), notes.end(), [id] (const NoteData& n) { return n.id == id; }), notes.end());
    for (auto& part : *parts)
        notes.push_back (std::move (part));
    publishNotes();
    return ids;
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
    const auto found = std::find_if (notes.begin(), notes.end(), [id] (const NoteData& n) { return n.id == id; });
    if (found == notes.end())
        return {};
    const double s = found->startBeat;
    const double length = found->lengthBeats;
    if (! (beat > s + 0.01) || ! (beat < s + length - 0.01))
        return {};

    auto halves = splitNoteData (*found, beat);
    halves.first.id = nextNoteId;
    halves.second.id = nextNoteId + 1;
    nextNoteId += 2;
    notes.erase (found);
    notes.push_back (std::move (halves.first));
    notes.push_back (std::move (halves.second));
    publishNotes();
    return { notes[notes.size() - 2].id, notes.back().id };
}

} // namespace glimmerkey::model
