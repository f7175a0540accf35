#include "pianoroll/paint/NarrowCurveRanges.h"

#include "model/sequence/LateRelease.h"
#include "model/sequence/NoteCellList.h"
#include "pianoroll/paint/BentNoteReach.h"
#include "pianoroll/paint/NarrowBentNote.h"

#include <algorithm>
#include <utility>

namespace glimmerkey::pianoroll
{
namespace
{
/** Whether two notes' curves reach the same pitches: all that curveRange and bentNotePitchReach read. */
bool sameCurve (const model::NoteData& a, const model::NoteData& b) noexcept
{
    return a.pitchPoints == b.pitchPoints && a.pitchLfos == b.pitchLfos;
}
} // namespace

NarrowCurveRanges::~NarrowCurveRanges()
{
    // The last paint's list may be a whole sketch's: the window closes without waiting for it.
    if (held != nullptr)
        model::LateRelease::releaseOrDestroy (std::move (held));
}

void NarrowCurveRanges::refresh (const RollNotes& notes)
{
    following = &notes;
    const auto& now = notes.sharedCells();
    if (now == held)
        return;
    const std::size_t size = now != nullptr ? now->size() : 0;
    if (held != nullptr && now != nullptr)
    {
        // A chunk the two lists share holds the same cells, whose ranges stay; elsewhere a cell
        // keeps the range found for the one at its place before when their curves are the same
        // (both cells are alive here: the old list is still held), and so does its reach.
        const std::size_t both = std::min ({ size, held->size(), kept.size() });
        for (std::size_t c = 0; c * model::NoteCellList::chunkSize < both; ++c)
        {
            if (held->chunkAt (c) == now->chunkAt (c))
                continue;
            const std::size_t from = c * model::NoteCellList::chunkSize;
            const std::size_t to = std::min (both, from + model::NoteCellList::chunkSize);
            for (std::size_t i = from; i < to; ++i)
            {
                const auto& cell = (*now)[i];
                if (cell == (*held)[i])
                    continue;
                notePlace (cell->id, i);
                if (auto& k = kept[i]; (k.known || k.reachKnown) && ! sameCurve (*cell, *(*held)[i]))
                    k = {};
            }
        }
        for (std::size_t i = both; i < size; ++i)
            notePlace ((*now)[i]->id, i);
        kept.resize (both);
        kept.resize (size);
    }
    else
    {
        kept.assign (size, {});
        placeOfId.clear();
        for (std::size_t i = 0; i < size; ++i)
            notePlace ((*now)[i]->id, i);
    }
    // The list let go of may be the last holder of every note an edit replaced.
    if (auto gone = std::exchange (held, now); gone != nullptr)
        model::LateRelease::releaseOrDestroy (std::move (gone));
}

void NarrowCurveRanges::notePlace (int id, std::size_t place)
{
    // Ids far beyond the notes' count (a few far-flung ones) are searched for instead.
    const std::size_t limit = 4 * kept.size() + 1024;
    if (id < 0 || (std::size_t) id >= limit)
        return;
    if ((std::size_t) id >= placeOfId.size())
        placeOfId.resize ((std::size_t) id + 1, -1);
    placeOfId[(std::size_t) id] = (int) place;
}

int NarrowCurveRanges::placeOf (const model::NoteData& note) const noexcept
{
    if (held == nullptr)
        return -1;
    const auto isHere = [&] (int at) {
        return at >= 0 && (std::size_t) at < held->size() && (std::size_t) at < kept.size() && (*held)[(std::size_t) at].get() == &note;
    };
    if (note.id >= 0 && (std::size_t) note.id < placeOfId.size() && isHere (placeOfId[(std::size_t) note.id]))
        return placeOfId[(std::size_t) note.id];
    const int found = following != nullptr ? following->indexOf (note.id) : -1;
    return isHere (found) ? found : -1;
}

juce::Range<double> NarrowCurveRanges::rangeOf (const model::NoteData& note, bool ofSketch)
{
    // Kept only for the held list's own cells: a chop slice or a flash's copy is none of them.
    const int at = ofSketch ? placeOf (note) : -1;
    if (at < 0)
    {
        ++computed;
        return NarrowBentNote::curveRange (note);
    }
    auto& k = kept[(std::size_t) at];
    if (! k.known)
    {
        ++computed;
        k.range = NarrowBentNote::curveRange (note);
        k.known = true;
    }
    return k.range;
}

juce::Range<double> NarrowCurveRanges::pitchReachOf (const model::NoteData& note, bool ofSketch)
{
    const int at = ofSketch ? placeOf (note) : -1;
    if (at < 0)
    {
        ++reaches;
        return bentNotePitchReach (note);
    }
    auto& k = kept[(std::size_t) at];
    if (! k.reachKnown)
    {
        ++reaches;
        k.reach = bentNotePitchReach (note);
        k.reachKnown = true;
    }
    return k.reach;
}
} // namespace glimmerkey::pianoroll
