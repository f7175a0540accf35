#include "pianoroll/engines/SoundingNotes.h"

#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/RollNotes.h"

#include <algorithm>
#include <array>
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

    // The scope asks from its tick, right after an edit or a new selection of a whole big sketch,
    // when memory may be nearly gone: the selection is walked once, keeping only the lowest few in
    // a list of fixed size, so the ask needs no memory that grows with it. Equal pitches keep the
    // model's order.
    struct Candidate
    {
        double pitch;
        int index;
        const model::NoteData* note;
    };
    const auto before = [] (const Candidate& a, const Candidate& b) { return a.pitch < b.pitch || (a.pitch == b.pitch && a.index < b.index); };
    std::array<Candidate, mostPitches> lowest {};
    std::size_t kept = 0;
    const auto consider = [&] (int id) {
        const int index = notes.indexOf (id);
        if (index < 0)
            return;
        const auto& n = notes[(std::size_t) index];
        const Candidate c { n.noteNumber + n.microPitch + n.pitchAt (n.startBeat), index, &n };
        if (! std::isfinite (c.pitch) || (kept == mostPitches && ! before (c, lowest[kept - 1])))
            return;
        auto at = kept < mostPitches ? kept++ : mostPitches - 1;
        for (; at > 0 && before (c, lowest[at - 1]); --at)
            lowest[at] = lowest[at - 1];
        lowest[at] = c;
    };
    if (selection.empty())
        consider (primaryId);
    else
        for (const int id : selection)
            consider (id);

    // Forgotten first: an answer that finds no room for its list is worked out again next time.
    selectedKnown = false;
    selected.reserve (mostPitches);
    selected.clear();
    for (std::size_t i = 0; i < kept; ++i)
    {
        const auto& n = *lowest[i].note;
        selected.push_back ({ lowest[i].pitch, n.id, n.startBeat + n.lengthBeats, true });
    }

    selectedFrom = notes.sharedCells();
    selectedFromSize = notes.size();
    selectionStamp = selection.changeStamp();
    selectedPrimary = primaryId;
    selectedKnown = true;
    return selected;
}
} // namespace glimmerkey::pianoroll
