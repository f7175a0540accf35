#pragma once

#include "model/NoteData.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace glimmerkey::model
{

/** An immutable list of note cells, held in fixed-size chunks that versions of the list share.

    The store hands a new list to the roll and the undo history after every edit. A flat list
    would take and drop one reference per note of the sketch each time (tens of thousands of
    atomic counts per drag step); here the next version copies the pointers of the chunks whose
    cells did not change and makes only the changed chunks anew. The cells a list holds live as
    long as the list: a chunk shared with a later version lives on only as long as a list that
    holds it. */
class NoteCellList
{
public:
    using Cell = std::shared_ptr<const NoteData>;
    using Cells = std::vector<Cell>;

    static constexpr std::size_t chunkBits = 7;
    static constexpr std::size_t chunkSize = std::size_t { 1 } << chunkBits;
    /** Cells [c * chunkSize, (c + 1) * chunkSize) of a list; the last chunk may be partly empty. */
    using Chunk = std::array<Cell, chunkSize>;

    NoteCellList() = default;
    /** A list of the cells with chunks of its own. */
    explicit NoteCellList (const Cells& cells);
    /** A list of the cells that shares each chunk of `base` holding the same cells at the same
        places. `mayDiffer` (per chunk, 1 where a cell may have changed since `base` was made;
        null: any may have) spares comparing the chunks it marks 0, which must hold exactly the
        cells of `base`'s chunk. */
    NoteCellList (const Cells& cells, const NoteCellList& base, const std::vector<char>* mayDiffer);

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    const Cell& operator[] (std::size_t index) const noexcept { return (*chunks[index >> chunkBits])[index & (chunkSize - 1)]; }

    std::size_t chunkCount() const noexcept { return chunks.size(); }
    /** The chunk itself: the same pointer in two lists means the same cells. */
    const Chunk* chunkAt (std::size_t chunk) const noexcept { return chunks[chunk].get(); }
    /** The chunk as it is shared: a weak reference to it that still locks names these very
        cells, as a chunk never changes and holds its cells while it lives. */
    const std::shared_ptr<const Chunk>& sharedChunkAt (std::size_t chunk) const noexcept { return chunks[chunk]; }

    /** Whether the list holds exactly these cells, in this order. */
    bool holds (const Cells& cells) const noexcept;
    friend bool operator== (const NoteCellList& a, const NoteCellList& b) noexcept;
    friend bool operator!= (const NoteCellList& a, const NoteCellList& b) noexcept { return ! (a == b); }

    /** Walks the cells in list order. */
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Cell;
        using difference_type = std::ptrdiff_t;
        using pointer = const Cell*;
        using reference = const Cell&;

        Iterator() noexcept = default;
        Iterator (const NoteCellList* l, std::size_t i) noexcept : list (l), index (i) {}
        reference operator*() const noexcept { return (*list)[index]; }
        pointer operator->() const noexcept { return &(*list)[index]; }
        Iterator& operator++() noexcept { ++index; return *this; }
        Iterator operator++ (int) noexcept { auto old = *this; ++index; return old; }
        friend bool operator== (const Iterator& a, const Iterator& b) noexcept { return a.index == b.index; }
        friend bool operator!= (const Iterator& a, const Iterator& b) noexcept { return a.index != b.index; }

    private:
        const NoteCellList* list = nullptr;
        std::size_t index = 0;
    };

    Iterator begin() const noexcept { return { this, 0 }; }
    Iterator end() const noexcept { return { this, count }; }

private:
    /** Chunk `c` filled from the cells. */
    static std::shared_ptr<const Chunk> makeChunk (const Cells& cells, std::size_t c);
    /** Whether chunk `c` of `base` holds exactly the cells' chunk `c`. */
    static bool chunkHolds (const NoteCellList& base, const Cells& cells, std::size_t c) noexcept;

    std::vector<std::shared_ptr<const Chunk>> chunks;
    std::size_t count = 0;
};

} // namespace glimmerkey::model
