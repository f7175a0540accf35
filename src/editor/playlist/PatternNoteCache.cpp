#include "editor/playlist/PatternNoteCache.h"

#include "model/Arrangement.h"
#include "model/NoteSequence.h"

#include <algorithm>

namespace glimmerkey::editor::playlist
{
const std::vector<model::NoteData>& PatternNoteCache::notesOf (const model::ArrangementPattern& pattern)
{
    auto& entry = entries[pattern.id];
    const auto* seq = pattern.sequence().get();
    if (seq == nullptr)
    {
        entry = {};
        return entry.notes;
    }
    const auto version = seq->version();
    if (entry.model != seq || entry.version != version)
    {
        seq->copyNotes (entry.notes);
        entry.model = seq;
        entry.version = version;
    }
    return entry.notes;
}

void PatternNoteCache::keepOnly (const std::vector<int>& ids)
{
    for (auto it = entries.begin(); it != entries.end();)
        it = std::find (ids.begin(), ids.end(), it->first) == ids.end() ? entries.erase (it) : std::next (it);
}
} // namespace glimmerkey::editor::playlist
