#include "pianoroll/chopgen/ChopBake.h"

#include "model/ChopBake.h"
#include "model/sequence/BlockRun.h"
#include "model/sequence/NoteStore.h"
#include "pianoroll/chopgen/ChopSession.h"

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace glimmerkey::pianoroll::chopBake
{
namespace
{
/** The points of a curve the thinning keeps, in their order. */
template <typename Point, typename ValueOf>
std::vector<Point> keptOf (const std::vector<Point>& points, ValueOf valueOf, double tolerance)
{
    std::vector<std::pair<double, double>> pairs;
    pairs.reserve (points.size());
    for (const auto& p : points)
        pairs.emplace_back (p.time, valueOf (p));
    const auto keep = chopSession::thinCurvePoints (pairs, tolerance);
    std::vector<Point> kept;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            kept.push_back (points[i]);
    return kept;
}

template <typename Point>
void sortByTime (std::vector<Point>& points)
{
    std::stable_sort (points.begin(), points.end(), [] (const Point& a, const Point& b) { return a.time < b.time; });
}

/** An expression curve of more than 16 points thinned, marked edited as a written curve is. */
void thinExpression (std::vector<model::AutomationPoint>& curve, bool& edited)
{
    if (curve.size() <= 16)
        return;
    auto kept = keptOf (curve, [] (const model::AutomationPoint& p) { return p.value; }, 0.01);
    if (kept.size() >= curve.size())
        return;
    curve = std::move (kept);
    sortByTime (curve);
    edited = true;
}

void thinPart (model::NoteData& part)
{
    if (part.pitchPoints.size() > 12)
    {
        auto kept = keptOf (part.pitchPoints, [] (const model::PitchPoint& p) { return p.pitch; }, 0.02);
        if (kept.size() < part.pitchPoints.size())
        {
            part.pitchPoints = std::move (kept);
            sortByTime (part.pitchPoints);
            part.reanchorLfos();
            part.followLfoAnchors();
        }
    }
    thinExpression (part.pressurePoints, part.pressureEdited);
    thinExpression (part.slidePoints, part.slideEdited);
    thinExpression (part.panPoints, part.panEdited);
}
} // namespace

std::optional<NoteList> thinnedPartsOf (const model::NoteData& note)
{
    auto parts = model::bakeChopParts (note);
    if (parts.has_value())
        for (auto& part : *parts)
            thinPart (part);
    return parts;
}

std::optional<model::NoteSequence::BakedParts> partsWithCellsOf (const model::NoteData& note)
{
    auto parts = thinnedPartsOf (note);
    if (! parts.has_value())
        return std::nullopt;
    model::NoteSequence::BakedParts baked;
    baked.cells.reserve (parts->size());
    for (const auto& part : *parts)
        baked.cells.push_back (std::const_pointer_cast<model::NoteData> (model::NoteStore::makeCell (part)));
    baked.notes = std::move (*parts);
    return baked;
}

std::vector<const model::NoteData*> choppedCopiesOf (const NoteList& snapshot, const NoteList& chopped)
{
    // Where each snapshot note's chopped copy is, by id (the chop's result holds the block's
    // notes first and their groups' other notes after them).
    std::vector<std::pair<int, std::size_t>> choppedAt;
    choppedAt.reserve (chopped.size());
    for (std::size_t i = 0; i < chopped.size(); ++i)
        choppedAt.emplace_back (chopped[i].id, i);
    std::sort (choppedAt.begin(), choppedAt.end());
    std::vector<const model::NoteData*> out (snapshot.size(), nullptr);
    for (std::size_t k = 0; k < snapshot.size(); ++k)
    {
        const auto at = std::lower_bound (choppedAt.begin(), choppedAt.end(), std::pair<int, std::size_t> (snapshot[k].id, 0));
        if (at != choppedAt.end() && at->first == snapshot[k].id)
            out[k] = &chopped[at->second];
    }
    return out;
}

std::optional<model::NoteSequence::BakedParts> takePartsOf (BakedAhead& ahead, std::size_t k)
{
    if (k >= ahead.parts.size() || ! ahead.parts[k].has_value())
        return std::nullopt;
    if (! ahead.whole.has_value() || k >= ahead.inWhole.size())
        return std::move (ahead.parts[k]);
    const auto [first, count] = ahead.inWhole[k];
    model::NoteSequence::BakedParts parts;
    parts.notes.reserve (count);
    parts.cells.reserve (count);
    for (std::size_t i = first; i < first + count; ++i)
    {
        parts.notes.push_back (std::move (ahead.whole->notes[i]));
        // Made mutable by makeCell and held by the whole list alone: the bake writes its id in.
        parts.cells.push_back (std::const_pointer_cast<model::NoteData> (std::move (ahead.whole->cells[i])));
    }
    ahead.parts[k].reset();
    return parts;
}

bool gatherWhole (BakedAhead& ahead, const model::NoteSequence::SharedNoteCells& from, const NoteList& snapshot,
                  const std::vector<const model::NoteData*>& openedAs, int firstId)
{
    if (from == nullptr || ahead.parts.size() != snapshot.size() || openedAs.size() != snapshot.size())
        return false;
    const auto& cells = *from;
    try
    {
        // The walk bakeChoppedNotes makes: the first note of each id asked for decides, and it
        // must be the cell the job baked; every note of a baked id goes.
        std::vector<std::pair<int, std::size_t>> wanted;
        wanted.reserve (snapshot.size());
        for (std::size_t k = 0; k < snapshot.size(); ++k)
            wanted.emplace_back (snapshot[k].id, k);
        std::sort (wanted.begin(), wanted.end());
        wanted.erase (std::unique (wanted.begin(), wanted.end(), [] (const auto& a, const auto& b) { return a.first == b.first; }),
                      wanted.end());
        std::vector<char> seen (snapshot.size(), 0);
        std::size_t partCount = 0;
        for (std::size_t i = 0; i < cells.size(); ++i)
        {
            const auto at = std::lower_bound (wanted.begin(), wanted.end(), std::pair<int, std::size_t> (cells[i]->id, 0));
            if (at == wanted.end() || at->first != cells[i]->id || seen[at->second] != 0)
                continue;
            const auto k = at->second;
            seen[k] = 1;
            if (cells[i].get() != openedAs[k])
                return false;
            if (const auto& made = ahead.parts[k]; made.has_value())
            {
                if (made->cells.size() != made->notes.size())
                    return false;
                partCount += made->notes.size();
            }
        }
        std::vector<int> baked; // sorted
        for (const auto& [id, k] : wanted)
            if (seen[k] != 0 && ahead.parts[k].has_value())
                baked.push_back (id);
        if (baked.empty())
            return false;
        const auto goes = [&baked] (int id) { return std::binary_search (baked.begin(), baked.end(), id); };
        std::size_t kept = 0;
        for (std::size_t i = 0; i < cells.size(); ++i)
            kept += goes (cells[i]->id) ? 0 : 1;
        // The kept notes are copied here: past as many as the parts, the copy costs more than
        // taking the parts in note by note does on the message thread.
        if (kept > partCount)
            return false;

        model::NoteSequence::BakedList whole;
        whole.from = from;
        whole.firstId = firstId;
        whole.notes.reserve (kept + partCount);
        whole.cells.reserve (kept + partCount);
        whole.chopped.reserve (kept + partCount);
        whole.madeIds.reserve (partCount);
        std::vector<std::pair<std::size_t, std::size_t>> inWhole (snapshot.size(), { 0, 0 });
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (! goes (cells[i]->id))
            {
                whole.notes.push_back (*cells[i]);
                whole.cells.push_back (cells[i]);
                whole.chopped.push_back (cells[i]->chopOn ? 1 : 0);
            }
        // From here on nothing asks for memory: the parts move in, in the order of the snapshot,
        // numbered as the sequence would number them.
        int id = firstId;
        for (std::size_t k = 0; k < snapshot.size(); ++k)
        {
            auto& made = ahead.parts[k];
            if (seen[k] == 0 || ! made.has_value())
                continue;
            inWhole[k] = { whole.notes.size(), made->notes.size() };
            for (std::size_t p = 0; p < made->notes.size(); ++p)
            {
                auto& part = made->notes[p];
                auto& cell = made->cells[p];
                part.id = id;
                cell->id = id;
                whole.madeIds.push_back (id++);
                whole.chopped.push_back (cell->chopOn ? 1 : 0);
                whole.notes.push_back (std::move (part));
                whole.cells.push_back (std::move (cell));
            }
            made->notes.clear();
            made->cells.clear();
        }
        ahead.whole = std::move (whole);
        ahead.inWhole = std::move (inWhole);
    }
    catch (const std::bad_alloc&)
    {
        // Nothing of the parts moved yet: they are taken in one by one.
        return false;
    }
    // The list the sequence hands out after the bake, and its undo step's change, made here too:
    // both walk every note of the two lists. Without the memory, the sequence makes them.
    try
    {
        auto& whole = *ahead.whole;
        auto list = std::make_shared<const model::NoteCellList> (whole.cells);
        whole.back = model::NoteListChange::between (*list, cells);
        whole.list = std::move (list);
        // The parts become the selection: each id goes in at the end, as they ascend.
        for (const int id : whole.madeIds)
            ahead.madeIdSet.insert (ahead.madeIdSet.end(), id);
    }
    catch (const std::bad_alloc&)
    {
        ahead.whole->back.reset();
        ahead.whole->list.reset();
        ahead.madeIdSet.clear();
    }
    return true;
}

bool bakeAhead (const NoteList& snapshot, const std::vector<const model::NoteData*>& choppedOf, BakedAhead& out, const CarryOn& carryOn)
{
    out.parts.assign (snapshot.size(), std::nullopt);
    // Each note's parts sample its curves: a few hundred notes are worth a helper's time, and a
    // stretch at a time says how far it got and stops when told to.
    constexpr std::size_t notesPerBlock = 32, worthSharing = 256, stretch = 4096;
    for (std::size_t first = 0; first < snapshot.size(); first += stretch)
    {
        const std::size_t end = std::min (snapshot.size(), first + stretch);
        model::runInBlocks (end - first, notesPerBlock, worthSharing, [&] (std::size_t from, std::size_t to) {
            for (std::size_t k = first + from; k < first + to; ++k)
            {
                const auto* chopped = k < choppedOf.size() ? choppedOf[k] : nullptr;
                out.parts[k] = partsWithCellsOf (chopped != nullptr ? *chopped : snapshot[k]);
            }
        });
        if (carryOn && ! carryOn ((float) end / (float) snapshot.size()))
            return false;
    }
    return true;
}
} // namespace glimmerkey::pianoroll::chopBake
