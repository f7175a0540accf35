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
        part.id = store.takeNoteId();
        ids.insert (part.id);
    }
    store.removeIf ([id] (const NoteData& n) { return n.id == id; });
    for (auto& part : *parts)
        store.append (std::move (part));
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
