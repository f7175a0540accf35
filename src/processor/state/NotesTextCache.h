#pragma once

#include "model/sequence/NoteCellList.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace glimmerkey::processor::state
{
/** The text the last big save wrote for each chunk of the main sequence's shared cells, in the
    saved state and in the hashed notes document: a host saves after every few edits, and the
    chunks an edit left alone are the same cells, whose text is the same bytes. A chunk is known
    by a weak reference to it (see NoteCellList::sharedChunkAt), so the cache keeps no note alive.
    The whole text of one save is kept, or nothing when it is larger than `maxBytes`. */
class NotesTextCache
{
public:
    /** About four times the saved notes of 20,000 notes with curves and an LFO each. */
    static constexpr std::size_t defaultMaxBytes = std::size_t (160) << 20;
    /** The most text kept; a save foreseen to write more does not go through the cache. */
    std::size_t maxBytes = defaultMaxBytes;

    /** The text of the notes [first, last) of one chunk, written after another note. */
    struct Piece
    {
        std::weak_ptr<const model::NoteCellList::Chunk> chunk;
        std::size_t first = 0, last = 0;
        std::string stateText, documentText;
        bool hasDocument = false;

        /** Whether this is the text of exactly these notes (with the notes document's when
            `withDocument`). */
        bool holds (const model::NoteCellList& cells, std::size_t c, std::size_t from, std::size_t to, bool withDocument) const
        {
            return first == from && last == to && (hasDocument || ! withDocument) && c < cells.chunkCount()
                   && chunk.lock() == cells.sharedChunkAt (c);
        }

        std::size_t bytes() const noexcept { return stateText.size() + documentText.size(); }
    };

    /** Held by the save that uses the pieces; a save that finds it taken writes without them. */
    std::mutex lock;
    std::vector<Piece> pieces; ///< by chunk

    void clear()
    {
        pieces.clear();
        pieces.shrink_to_fit();
    }
};
} // namespace glimmerkey::processor::state
