/*
 * Builds versions of a cell list out of chunks of 128 and compares them, passing over shared
 * chunks by pointer where it can. Cells are compared as pointers throughout, so two equal notes in
 * separate cells count as different.
 */
#include "model/sequence/NoteCellList.h"

#include <algorithm>

namespace glimmerkey::model
{
namespace
{
/** How many cells chunk `c` of a list of `count` cells holds. */
std::size_t filledIn (std::size_t count, std::size_t c) noexcept
{
    // The check comes first because the unsigned subtraction would wrap for a chunk past the end.
    const std::size_t from = c * NoteCellList::chunkSize;
    return from >= count ? 0 : std::min (NoteCellList::chunkSize, count - from);
}

std::size_t chunksFor (std::size_t count) noexcept
{
    // Rounds up: 300 cells take 3 chunks, filled 128, 128 and 44.
    return (count + NoteCellList::chunkSize - 1) >> NoteCellList::chunkBits;
}
} // namespace

NoteCellList::NoteCellList (const Cells& cells)
    : count (cells.size())
{
    chunks.reserve (chunksFor (count));
    for (std::size_t c = 0; c < chunksFor (count); ++c)
        chunks.push_back (makeChunk (cells, c));
}

NoteCellList::NoteCellList (const Cells& cells, const NoteCellList& base, const std::vector<char>* mayDiffer)
    : count (cells.size())
{
    const std::size_t total = chunksFor (count);
    chunks.reserve (total);
    for (std::size_t c = 0; c < total; ++c)
    {
        // Chunks must be equally full to be shared, as chunkHolds looks only at the new list's
        // cells. Going from 300 cells to 290, the last chunk would otherwise match on its first 34
        // and keep 10 dropped cells alive.
        const bool sameShape = c < base.chunks.size() && filledIn (base.count, c) == filledIn (count, c);
        // A chunk beyond the end of `mayDiffer` is compared like a marked one.
        const bool unchanged = mayDiffer != nullptr && c < mayDiffer->size() && (*mayDiffer)[c] == 0;
        if (sameShape && (unchanged || chunkHolds (base, cells, c)))
            chunks.push_back (base.chunks[c]);
        else
            chunks.push_back (makeChunk (cells, c));
    }
}

std::shared_ptr<const NoteCellList::Chunk> NoteCellList::makeChunk (const Cells& cells, std::size_t c)
{
    auto chunk = std::make_shared<Chunk>();
    const std::size_t from = c * chunkSize;
    // Places after the last cell stay null.
    std::copy_n (cells.begin() + (std::ptrdiff_t) from, filledIn (cells.size(), c), chunk->begin());
    return chunk;
}

bool NoteCellList::chunkHolds (const NoteCellList& base, const Cells& cells, std::size_t c) noexcept
{
    const auto& chunk = *base.chunks[c];
    const std::size_t from = c * chunkSize;
    const std::size_t filled = filledIn (cells.size(), c);
    for (std::size_t k = 0; k < filled; ++k)
        if (chunk[k] != cells[from + k])
            return false;
    return true;
}

bool NoteCellList::holds (const Cells& cells) const noexcept
{
    if (cells.size() != count)
        return false;
    for (std::size_t c = 0; c < chunks.size(); ++c)
        if (! chunkHolds (*this, cells, c))
            return false;
    return true;
}

bool operator== (const NoteCellList& a, const NoteCellList& b) noexcept
{
    if (a.count != b.count)
        return false;
    for (std::size_t c = 0; c < a.chunks.size(); ++c)
    {
        if (a.chunks[c] == b.chunks[c])
            continue;
        // Lists built separately can hold the same cells in different chunks, so differing chunk
        // pointers prove nothing yet.
        const auto& x = *a.chunks[c];
        const auto& y = *b.chunks[c];
        if (! std::equal (x.begin(), x.begin() + (std::ptrdiff_t) filledIn (a.count, c), y.begin()))
            return false;
    }
    return true;
}

} // namespace glimmerkey::model
