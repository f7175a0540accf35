#include "pianoroll/engines/SoundingNotes.h"

#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/RollNotes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr std::size_t mostPitches = 8;

/** The `mostPitches` lowest finite pitches, ascending; of equal pitches the first given first. */
void keepLowest (std::vector<SoundingPitch>& pitches)
{
    pitches.erase (std::remove_if (pitches.begin(), pitches.end(), [] (const SoundingPitch& s) { return ! std::isfinite (s.pitch); }),
                   pitches.end());
    std::stable_sort (pitches.begin(), pitches.end(), [] (const SoundingPitch& x, const SoundingPitch& y) { return x.pitch < y.pitch; });
    if (pitches.size() > mostPitches)
        pitches.resize (mostPitches);
}
} // namespace

std::vector<SoundingPitch> SoundingNotes::atPlayhead (const RollNotes& notes, std::uint64_t notesVersion, NoteTimeIndex& byTime,
                                                      bool playing, double b, const HeldInput& input, const NoteIdSet& selection,
                                                      int primaryId)
{
    std::vector<SoundingPitch> out;
    if (playing)
    {
        byTime.refresh (notes, notesVersion);
        byTime.query (notes, b, b, underPlayhead); // in the model's order
        for (const auto* n : underPlayhead)
            if (! n->ghosted && n->startBeat <= b && b < n->startBeat + n->lengthBeats)
                out.push_back ({ n->noteNumber + n->microPitch + n->pitchAt (b), n->id, b, false });
    }

    if (input.present)
        for (int i = 0; i < 16; ++i)
            if ((input.channelMask >> i) & 1u)
                out.push_back ({ (double) input.pitch[(size_t) i], -1, b, false });

    if (out.empty() && ! playing && (! selection.empty() || primaryId >= 0))
        return selectedLowest (notes, selection, primaryId);

    keepLowest (out);
    return out;
}

const std::vector<SoundingPitch>& SoundingNotes::selectedLowest (const RollNotes& notes, const NoteIdSet& selection, int primaryId)
{
    if (selectedKnown && notes.sharedCells() == selectedFrom && notes.size() == selectedFromSize
        && selection.changeStamp() == selectionStamp && primaryId == selectedPrimary)
        return selected;

    // The chosen notes in the model's order, so that equal pitches keep the order they had.
    std::vector<std::pair<int, const model::NoteData*>> chosen;
    const auto choose = [&notes, &chosen] (int id) {
        if (const int index = notes.indexOf (id); index >= 0)
            chosen.emplace_back (index, &notes[(std::size_t) index]);
    };
    if (selection.empty())
        choose (primaryId);
    else
    {
        chosen.reserve (selection.size());
        for (const int id : selection)
            choose (id);
        std::sort (chosen.begin(), chosen.end());
    }
    selected.clear();
    selected.reserve (chosen.size());
    for (const auto& [index, n] : chosen)
        selected.push_back ({ n->noteNumber + n->microPitch + n->pitchAt (n->startBeat), n->id, n->startBeat + n->lengthBeats, true });
    keepLowest (selected);
    selected.shrink_to_fit();

    selectedFrom = notes.sharedCells();
    selectedFromSize = notes.size();
    selectionStamp = selection.changeStamp();
    selectedPrimary = primaryId;
    selectedKnown = true;
    return selected;
}
} // namespace glimmerkey::pianoroll
