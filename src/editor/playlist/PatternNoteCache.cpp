/*
 * Keeps the note cells last shared by each pattern's sequence, keyed by pattern id, and takes them
 * again once the sequence or its version differs.
 */
#include "editor/playlist/PatternNoteCache.h"

#include "model/Arrangement.h"
#include "model/NoteSequence.h"

#include <algorithm>

namespace glimmerkey::editor::playlist
{
const model::NoteCellList& PatternNoteCache::notesOf (const model::ArrangementPattern& pattern)
{
    // Static, so the returned reference outlives the call.
    static const model::NoteCellList none;
    auto& entry = entries[pattern.id];
    auto* seq = pattern.sequence().get();
    if (seq == nullptr)
    {
        entry = {};
        return none;
    }
    const auto version = seq->version();
    // The version alone is not enough: a different sequence may carry the same number.
    if (entry.model != seq || entry.version != version || entry.cells == nullptr)
    {
        entry.cells = seq->shareNoteCells();
        entry.model = seq;
        entry.version = version;
    }
    return entry.cells != nullptr ? *entry.cells : none;
}

void PatternNoteCache::keepOnly (const std::vector<int>& ids)
{
    for (auto it = entries.begin(); it != entries.end();)
        it = std::find (ids.begin(), ids.end(), it->first) == ids.end() ? entries.erase (it) : std::next (it);
}
} // namespace glimmerkey::editor::playlist
