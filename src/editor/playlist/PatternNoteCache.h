#pragma once

#include "model/NoteData.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glimmerkey::model
{
class ArrangementPattern;
}

namespace glimmerkey::editor::playlist
{
/** Copies of each pattern's notes for painting, taken again only when the pattern's model moved
    on: a playlist repaints on every mouse move and drag step, and copying every clip's notes under
    its lock each time would cost more than the drawing. */
class PatternNoteCache
{
public:
    /** The pattern's notes as of its model's current version (empty without a model). */
    const std::vector<model::NoteData>& notesOf (const model::ArrangementPattern& pattern);

    /** Forgets patterns that are gone. */
    void keepOnly (const std::vector<int>& patternIds);

private:
    struct Entry
    {
        const void* model = nullptr;
        std::uint64_t version = 0;
        std::vector<model::NoteData> notes;
    };
    std::unordered_map<int, Entry> entries;
};
} // namespace glimmerkey::editor::playlist
