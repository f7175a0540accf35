#include "pianoroll/engines/StackedDuplicates.h"

#include "pianoroll/core/RollNotes.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
constexpr std::uint64_t fnvPrime = 0x100000001b3ULL;
constexpr double slack = 1.0 / 32.0;
/** Notes longer than this are checked against every note on their own, so one very long note
    does not widen the sweep for all the others. */
constexpr double longNote = 32.0;

bool usable (const model::NoteData& n) noexcept
{
    return std::isfinite (n.startBeat) && std::isfinite (n.lengthBeats) && n.lengthBeats >= 0.0;
}

bool samePitchThroughout (const model::NoteData& a, const model::NoteData& b) noexcept
{
    const double aBase = a.noteNumber + a.microPitch;
    const double bBase = b.noteNumber + b.microPitch;
    for (int k = 0; k <= 6; ++k)
    {
        const double t = a.startBeat + k * a.lengthBeats / 6.0;
        const double tb = juce::jlimit (b.startBeat, b.startBeat + b.lengthBeats, t);
        if (std::abs ((aBase + a.pitchAt (t)) - (bBase + b.pitchAt (tb))) > 0.35)
            return false;
    }
    return true;
}
} // namespace

void StackedDuplicates::refresh (const RollNotes& notes, std::uint64_t version, const NoteIdSet& selection, int primaryId)
{
    std::uint64_t k = version * fnvPrime;
    for (int id : selection)
        k = (k ^ (std::uint64_t) (std::int64_t) (id + 7)) * fnvPrime;
    k ^= (std::uint64_t) (std::int64_t) (primaryId + 3) << 40;
    if (k == key)
        return;
    key = k;
    extra.clear();
    keep.clear();
    const int n = (int) notes.size();
    if (n < 2)
        return;

    byStart.clear();
    longNotes.clear();
    chosen.assign ((size_t) n, 0);
    double maxShort = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const auto& note = notes[(size_t) i];
        if (! usable (note))
            continue;
        chosen[(size_t) i] = (note.id == primaryId || selection.contains (note.id)) ? 1 : 0;
        if (note.lengthBeats > longNote)
            longNotes.push_back (i);
        else
        {
            byStart.push_back (i);
            maxShort = std::max (maxShort, note.lengthBeats);
        }
    }
    std::stable_sort (byStart.begin(), byStart.end(), [&notes] (int x, int y) { return notes[(size_t) x].startBeat < notes[(size_t) y].startBeat; });

    // Whether A is the extra copy of its stacked partner B.
    const auto isExtra = [&] (int ia, int ib) {
        const auto& a = notes[(size_t) ia];
        const auto& b = notes[(size_t) ib];
        if (chosen[(size_t) ia] != chosen[(size_t) ib])
            return chosen[(size_t) ib] != 0;
        if (a.startBeat != b.startBeat)
            return a.startBeat < b.startBeat;
        if (a.noteNumber == b.noteNumber)
            return a.lengthBeats > b.lengthBeats || (a.lengthBeats == b.lengthBeats && ia < ib);
        return a.noteNumber < b.noteNumber;
    };

    for (int ia = 0; ia < n; ++ia)
    {
        const auto& a = notes[(size_t) ia];
        if (! usable (a))
            continue;
        const double e = a.startBeat + a.lengthBeats - slack;
        bool partnered = false, extraCopy = false;
        const auto consider = [&] (int ib) {
            const auto& b = notes[(size_t) ib];
            if (ib == ia || b.startBeat + b.lengthBeats < e || ! samePitchThroughout (a, b))
                return;
            partnered = true;
            if (isExtra (ia, ib))
                extraCopy = true;
        };

        auto it = std::lower_bound (byStart.begin(), byStart.end(), e - maxShort,
                                    [&notes] (int i, double v) { return notes[(size_t) i].startBeat < v; });
        for (; it != byStart.end() && ! extraCopy; ++it)
        {
            if (notes[(size_t) *it].startBeat > a.startBeat + slack)
                break;
            consider (*it);
        }
        for (int ib : longNotes)
        {
            if (extraCopy)
                break;
            if (notes[(size_t) ib].startBeat <= a.startBeat + slack)
                consider (ib);
        }
        if (extraCopy)
            extra.insert (a.id);
        else if (partnered)
            keep.insert (a.id);
    }
}
} // namespace glimmerkey::pianoroll
