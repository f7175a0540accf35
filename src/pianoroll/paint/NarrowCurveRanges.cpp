#include "pianoroll/paint/NarrowCurveRanges.h"

#include "model/sequence/LateRelease.h"
#include "model/sequence/NoteCellList.h"
#include "pianoroll/paint/NarrowBentNote.h"

#include <algorithm>
#include <utility>

namespace glimmerkey::pianoroll
{
NarrowCurveRanges::NarrowCurveRanges() : ranges (std::make_unique<Ranges>())
{
}

NarrowCurveRanges::~NarrowCurveRanges()
{
    // The last paint's list and ranges may be a whole sketch's: the window closes without
    // waiting for them.
    model::LateRelease::releaseOrDestroy (std::move (ranges));
    if (held != nullptr)
        model::LateRelease::releaseOrDestroy (std::move (held));
}

void NarrowCurveRanges::refresh (const RollNotes& notes)
{
    const auto& now = notes.sharedCells();
    if (now == held)
        return;
    if (held != nullptr && now != nullptr && ranges != nullptr)
    {
        // A chunk the two lists share holds the same cells, whose ranges stay; in the other
        // chunks the cells the new list holds at the same places stay too, and the rest (which
        // may be freed with the old list) go. Chunks that
        // changed in most of the list (a move of the whole selection) give up the whole map,
        // which goes to the release thread rather than being taken apart here.
        std::size_t changed = 0;
        const std::size_t chunks = held->chunkCount();
        for (std::size_t c = 0; c < chunks; ++c)
            if (c >= now->chunkCount() || held->chunkAt (c) != now->chunkAt (c))
                ++changed;
        if (changed * 2 > chunks)
        {
            model::LateRelease::releaseOrDestroy (std::move (ranges));
            ranges = std::make_unique<Ranges>();
        }
        else if (changed > 0 && ! ranges->empty())
            for (std::size_t c = 0; c < chunks; ++c)
            {
                if (c < now->chunkCount() && held->chunkAt (c) == now->chunkAt (c))
                    continue;
                const std::size_t from = c * model::NoteCellList::chunkSize;
                const std::size_t to = std::min (held->size(), from + model::NoteCellList::chunkSize);
                for (std::size_t i = from; i < to; ++i)
                    if (i >= now->size() || (*now)[i] != (*held)[i])
                        ranges->erase ((*held)[i].get());
            }
    }
    else
    {
        model::LateRelease::releaseOrDestroy (std::move (ranges));
        ranges = std::make_unique<Ranges>();
    }
    // The list let go of may be the last holder of every note an edit replaced.
    if (auto gone = std::exchange (held, now); gone != nullptr)
        model::LateRelease::releaseOrDestroy (std::move (gone));
}

juce::Range<double> NarrowCurveRanges::rangeOf (const model::NoteData& note, bool ofSketch)
{
    if (! ofSketch || held == nullptr || ranges == nullptr)
    {
        ++computed;
        return NarrowBentNote::curveRange (note);
    }
    if (const auto found = ranges->find (&note); found != ranges->end())
        return found->second;
    ++computed;
    return ranges->emplace (&note, NarrowBentNote::curveRange (note)).first->second;
}
} // namespace glimmerkey::pianoroll
