#pragma once

#include "model/NoteSequence.h"
#include "model/sequence/NoteCellList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glimmerkey::model
{
class ArrangementPattern;
}

namespace glimmerkey::editor::playlist
{
/** Each pattern's notes for painting, as the model's own immutable cells, taken again only when
    the model moved on: a playlist repaints on every mouse move and drag step. A copy of every
    pattern's notes was a second sketch's worth of memory, and near the memory's limit the copy
    after an edit ran out inside the playlist's paint and ended the app. */
class PatternNoteCache
{
public:
    /** The pattern's notes as of its model's current version (empty without a model). */
    const model::NoteCellList& notesOf (const model::ArrangementPattern& pattern);

    /** Forgets patterns that are gone. */
    void keepOnly (const std::vector<int>& patternIds);

private:
    struct Entry
    {
        const void* model = nullptr;
        std::uint64_t version = 0;
        model::NoteSequence::SharedNoteCells cells;
    };
    std::unordered_map<int, Entry> entries;
};
} // namespace glimmerkey::editor::playlist
