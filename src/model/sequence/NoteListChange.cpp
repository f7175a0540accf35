#include "model/sequence/NoteListChange.h"

#include <algorithm>
#include <unordered_map>

namespace glimmerkey::model
{
namespace
{
/** Where each id sits in a list: looked up only when the two lists part ways in a way the short
    look-ahead below does not explain (notes reordered), so an everyday edit builds none. */
class IdPositions
{
public:
    explicit IdPositions (const NoteCellList& l) : list (l) {}

    /** The position of the id, or -1; `duplicates` once an id is seen twice. */
    std::ptrdiff_t find (int id)
    {
        if (! built)
            build();
        const auto at = positions.find (id);
        return at != positions.end() ? (std::ptrdiff_t) at->second : -1;
    }
    bool hasDuplicates()
    {
        if (! built)
            build();
        return duplicates;
    }

private:
    void build()
    {
        built = true;
        positions.reserve (list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            duplicates = ! positions.try_emplace (list[i]->id, i).second || duplicates;
    }

    const NoteCellList& list;
    std::unordered_map<int, std::size_t> positions;
    bool built = false, duplicates = false;
};

/** Whether the id is among the `span` notes of the list after `from`. */
bool idSoonAfter (const NoteCellList& list, std::size_t from, int id, std::size_t span) noexcept
{
    const std::size_t end = std::min (list.size(), from + 1 + span);
    for (std::size_t k = from + 1; k < end; ++k)
        if (list[k]->id == id)
            return true;
    return false;
}
} // namespace

void NoteListChange::add (Op op, std::size_t count)
{
    while (count > 0)
    {
        if (! ops.empty() && opOf (ops.back()) == op && countOf (ops.back()) < mostPerOp)
        {
            const std::size_t room = mostPerOp - countOf (ops.back());
            const std::size_t taken = std::min (room, count);
            ops.back() += (std::uint32_t) taken;
            count -= taken;
            continue;
        }
        const std::size_t taken = std::min<std::size_t> (mostPerOp, count);
        ops.push_back ((static_cast<std::uint32_t> (op) << countBits) | (std::uint32_t) taken);
        count -= taken;
    }
}

NoteListChange NoteListChange::between (const NoteCellList& from, const NoteCellList& to)
{
    NoteListChange change;
    const auto put = [&] (std::size_t j) {
        change.putCells.push_back (to[j]);
        change.putBytes += NoteFieldChanges::bytesOf (*to[j]);
        change.add (Op::put, 1);
    };
    IdPositions inFrom (from), inTo (to);
    constexpr std::size_t lookAhead = 16;
    std::size_t i = 0, j = 0;
    while (i < from.size() && j < to.size())
    {
        // A chunk both lists share holds the same cells: nothing in it changed.
        if (i == j && (i & (NoteCellList::chunkSize - 1)) == 0)
        {
            const std::size_t c = i >> NoteCellList::chunkBits;
            if (c < from.chunkCount() && c < to.chunkCount() && from.chunkAt (c) == to.chunkAt (c))
            {
                const std::size_t n = std::min ({ NoteCellList::chunkSize, from.size() - i, to.size() - j });
                change.add (Op::keep, n);
                i += n;
                j += n;
                continue;
            }
        }
        const auto& a = from[i];
        const auto& b = to[j];
        if (a == b)
        {
            change.add (Op::keep, 1);
            ++i;
            ++j;
            continue;
        }
        if (a->id == b->id)
        {
            change.add (change.changes.record (*a, *b) ? Op::change : Op::keep, 1);
            ++i;
            ++j;
            continue;
        }
        // The lists part ways: notes went (a is further on in `to` no more) or came (b was not in
        // `from` here). A few notes ahead tell most edits; otherwise the ids' places do.
        bool dropA;
        if (idSoonAfter (from, i, b->id, lookAhead))
            dropA = true;
        else if (idSoonAfter (to, j, a->id, lookAhead))
            dropA = false;
        else if (inFrom.hasDuplicates() || inTo.hasDuplicates())
            break; // ids given twice: the rest is dropped and put in whole below
        else
        {
            const bool aLater = inTo.find (a->id) > (std::ptrdiff_t) j;
            const bool bLater = inFrom.find (b->id) > (std::ptrdiff_t) i;
            dropA = ! aLater || bLater;
        }
        if (dropA)
        {
            change.add (Op::drop, 1);
            ++i;
        }
        else
        {
            put (j);
            ++j;
        }
    }
    if (i < from.size())
        change.add (Op::drop, from.size() - i);
    for (; j < to.size(); ++j)
        put (j);
    return change;
}

bool NoteListChange::empty() const noexcept
{
    return std::all_of (ops.begin(), ops.end(), [] (std::uint32_t op) { return opOf (op) == Op::keep; });
}

std::size_t NoteListChange::bytes() const noexcept
{
    return sizeof (NoteListChange) + ops.capacity() * sizeof (std::uint32_t) + putCells.capacity() * sizeof (Cell) + putBytes
           + changes.bytes();
}

bool NoteListChange::keepsShape() const noexcept
{
    return std::all_of (ops.begin(), ops.end(), [] (std::uint32_t op) { return opOf (op) == Op::keep || opOf (op) == Op::change; });
}

std::size_t NoteListChange::fromSize() const noexcept
{
    std::size_t count = 0;
    for (const auto op : ops)
        if (opOf (op) != Op::put)
            count += countOf (op);
    return count;
}

NoteListChange::SharedCells NoteListChange::applyTo (const NoteCellList& from) const
{
    NoteCellList::Cells cells;
    cells.reserve (from.size() + putCells.size());
    NoteFieldChanges::Reader reader;
    std::size_t i = 0, nextPut = 0;
    for (const auto op : ops)
    {
        const std::size_t n = countOf (op);
        switch (opOf (op))
        {
            case Op::keep:
                for (std::size_t k = 0; k < n; ++k)
                    cells.push_back (from[i++]);
                break;
            case Op::drop:
                i += n;
                break;
            case Op::put:
                for (std::size_t k = 0; k < n; ++k)
                    cells.push_back (putCells[nextPut++]);
                break;
            case Op::change:
                for (std::size_t k = 0; k < n; ++k)
                {
                    // Made as a mutable note, as the store makes its cells (it may refill one).
                    auto note = std::make_shared<NoteData> (*from[i++]);
                    changes.writeInto (reader, *note);
                    cells.push_back (std::move (note));
                }
                break;
        }
    }
    return std::make_shared<const NoteCellList> (cells, from, nullptr);
}

NoteListChange::SharedCells NoteListChange::carryOnto (const NoteCellList& other, const NoteCellList& to) const
{
    if (other.size() != fromSize())
        return nullptr;
    NoteCellList::Cells cells;
    cells.reserve (to.size());
    std::size_t i = 0, j = 0;
    for (const auto op : ops)
    {
        const std::size_t n = countOf (op);
        switch (opOf (op))
        {
            case Op::keep:
                // A run's ends tell a list of other notes; looking at every note would read each
                // cell of a big sketch for an edit of a few.
                if (n > 0 && (other[i]->id != to[j]->id || other[i + n - 1]->id != to[j + n - 1]->id))
                    return nullptr;
                for (std::size_t k = 0; k < n; ++k)
                    cells.push_back (other[i++]);
                j += n;
                break;
            case Op::drop:
                i += n;
                break;
            case Op::put:
                for (std::size_t k = 0; k < n; ++k)
                    cells.push_back (to[j++]);
                break;
            case Op::change:
                for (std::size_t k = 0; k < n; ++k, ++i, ++j)
                {
                    if (other[i]->id != to[j]->id)
                        return nullptr;
                    cells.push_back (to[j]);
                }
                break;
        }
    }
    if (j != to.size())
        return nullptr;
    return std::make_shared<const NoteCellList> (cells, other, nullptr);
}

} // namespace glimmerkey::model
