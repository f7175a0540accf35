#include "pianoroll/engines/StackedDuplicates.h"

#include "pianoroll/core/RollNotes.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <tuple>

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

/** Whether b is a partner of a: it starts by a's start, lasts to a's end and sounds a's pitch. */
bool partners (const model::NoteData& a, const model::NoteData& b) noexcept
{
    return b.startBeat <= a.startBeat + slack && b.startBeat + b.lengthBeats >= a.startBeat + a.lengthBeats - slack
           && soundsAlikeThroughout (a, b);
}

auto pointFields (const model::PitchPoint& p) noexcept
{
    return std::tie (p.time, p.pitch, p.handleInX, p.handleInY, p.handleOutX, p.handleOutY, p.broken, p.original);
}

bool lessPoints (const std::vector<model::PitchPoint>& a, const std::vector<model::PitchPoint>& b) noexcept
{
    return std::lexicographical_compare (a.begin(), a.end(), b.begin(), b.end(),
                                         [] (const auto& x, const auto& y) { return pointFields (x) < pointFields (y); });
}

/** An order in which notes that sound alike in every way the partner test and the choice of the
    extra copy look at (place, length, key, micro pitch, pitch curve and generated LFOs) are
    neighbours. */
bool lessSounding (const model::NoteData& a, const model::NoteData& b) noexcept
{
    if (std::tie (a.startBeat, a.lengthBeats, a.noteNumber, a.microPitch) != std::tie (b.startBeat, b.lengthBeats, b.noteNumber, b.microPitch))
        return std::tie (a.startBeat, a.lengthBeats, a.noteNumber, a.microPitch) < std::tie (b.startBeat, b.lengthBeats, b.noteNumber, b.microPitch);
    if (a.pitchPoints.size() != b.pitchPoints.size())
        return a.pitchPoints.size() < b.pitchPoints.size();
    if (lessPoints (a.pitchPoints, b.pitchPoints))
        return true;
    if (lessPoints (b.pitchPoints, a.pitchPoints))
        return false;
    if (a.pitchLfos.size() != b.pitchLfos.size())
        return a.pitchLfos.size() < b.pitchLfos.size();
    for (size_t i = 0; i < a.pitchLfos.size(); ++i)
    {
        const auto& x = a.pitchLfos[i];
        const auto& y = b.pitchLfos[i];
        if (std::tie (x.startTime, x.endTime) != std::tie (y.startTime, y.endTime))
            return std::tie (x.startTime, x.endTime) < std::tie (y.startTime, y.endTime);
        if (lessPoints (x.generatedPoints, y.generatedPoints) || lessPoints (y.generatedPoints, x.generatedPoints))
            return lessPoints (x.generatedPoints, y.generatedPoints);
    }
    return false;
}

/** Whether a note of the first set is the extra copy of a partner of the second that is chosen
    alike, where the two differ in place, key or length (ties within one set go by list order). */
bool extraAgainst (const model::NoteData& a, const model::NoteData& b) noexcept
{
    if (a.startBeat != b.startBeat)
        return a.startBeat < b.startBeat;
    if (a.noteNumber == b.noteNumber)
        return a.lengthBeats > b.lengthBeats;
    return a.noteNumber < b.noteNumber;
}
} // namespace

void StackedDuplicates::findPartners (const RollNotes& notes)
{
    twins.clear();
    const int n = (int) notes.size();
    std::vector<int> order;
    order.reserve ((size_t) n);
    for (int i = 0; i < n; ++i)
        if (usable (notes[(size_t) i]))
            order.push_back (i);
    std::stable_sort (order.begin(), order.end(), [&notes] (int x, int y) { return lessSounding (notes[(size_t) x], notes[(size_t) y]); });
    for (size_t k = 0; k < order.size(); ++k)
    {
        if (k == 0 || lessSounding (notes[(size_t) order[k - 1]], notes[(size_t) order[k]]))
            twins.emplace_back();
        twins.back().members.push_back (order[k]); // ascending: a stable sort of ascending indices
    }

    // The sweep over one note of each set: those starting near enough to be partners, and the
    // long notes on their own.
    std::vector<int> byStart, longOnes;
    double maxShort = 0.0;
    for (int t = 0; t < (int) twins.size(); ++t)
    {
        const auto& note = notes[(size_t) twins[(size_t) t].members.front()];
        if (note.lengthBeats > longNote)
            longOnes.push_back (t);
        else
        {
            byStart.push_back (t);
            maxShort = std::max (maxShort, note.lengthBeats);
        }
    }
    const auto noteOf = [&] (int t) -> const model::NoteData& { return notes[(size_t) twins[(size_t) t].members.front()]; };
    std::stable_sort (byStart.begin(), byStart.end(), [&] (int x, int y) { return noteOf (x).startBeat < noteOf (y).startBeat; });
    for (int t = 0; t < (int) twins.size(); ++t)
    {
        const auto& a = noteOf (t);
        const double e = a.startBeat + a.lengthBeats - slack;
        auto& found = twins[(size_t) t].partners;
        auto it = std::lower_bound (byStart.begin(), byStart.end(), e - maxShort, [&] (int u, double v) { return noteOf (u).startBeat < v; });
        for (; it != byStart.end() && noteOf (*it).startBeat <= a.startBeat + slack; ++it)
            if (*it != t && partners (a, noteOf (*it)))
                found.push_back (*it);
        for (const int u : longOnes)
            if (u != t && partners (a, noteOf (u)))
                found.push_back (u);
    }
}

void StackedDuplicates::settle (const RollNotes& notes, const NoteIdSet& selection, int primaryId)
{
    extra.clear();
    keep.clear();
    chosen.assign (notes.size(), 0);
    // Per set: the last note (by list order) that is chosen, and the last that is not.
    std::vector<int> lastChosen (twins.size(), -1), lastOther (twins.size(), -1);
    for (size_t t = 0; t < twins.size(); ++t)
        for (const int i : twins[t].members)
        {
            const auto& note = notes[(size_t) i];
            const bool isChosen = note.id == primaryId || selection.contains (note.id);
            chosen[(size_t) i] = isChosen ? 1 : 0;
            (isChosen ? lastChosen : lastOther)[t] = i;
        }

    for (size_t t = 0; t < twins.size(); ++t)
    {
        const auto& set = twins[t];
        const bool partnered = set.members.size() > 1 || ! set.partners.empty();
        if (! partnered)
            continue;
        for (const int ia : set.members)
        {
            const bool isChosen = chosen[(size_t) ia] != 0;
            // A chosen partner makes an unchosen note the extra copy; among notes chosen alike
            // the earlier in the list is (identical notes), or the one the fields say.
            const auto extraBeside = [&] (size_t u, bool sameSet) {
                if (! isChosen && lastChosen[u] >= 0)
                    return true;
                const int lastAlike = isChosen ? lastChosen[u] : lastOther[u];
                if (lastAlike < 0)
                    return false;
                const auto& a = notes[(size_t) ia];
                const auto& b = notes[(size_t) twins[u].members.front()];
                const bool sameFields = a.startBeat == b.startBeat && a.noteNumber == b.noteNumber && a.lengthBeats == b.lengthBeats;
                if (sameSet || sameFields)
                    return lastAlike > ia;
                return extraAgainst (a, b);
            };
            bool extraCopy = set.members.size() > 1 && extraBeside (t, true);
            for (auto p = set.partners.begin(); ! extraCopy && p != set.partners.end(); ++p)
                extraCopy = extraBeside ((size_t) *p, false);
            (extraCopy ? extra : keep).insert (notes[(size_t) ia].id);
        }
    }
}

void StackedDuplicates::refresh (const RollNotes& notes, std::uint64_t version, const NoteIdSet& selection, int primaryId)
{
    std::uint64_t k = version * fnvPrime;
    for (int id : selection)
        k = (k ^ (std::uint64_t) (std::int64_t) (id + 7)) * fnvPrime;
    k ^= (std::uint64_t) (std::int64_t) (primaryId + 3) << 40;
    if (k == key)
        return;
    key = k;
    if (notes.size() < 2)
    {
        extra.clear();
        keep.clear();
        twins.clear();
        notesVersion = version;
        return;
    }
    if (version != notesVersion)
    {
        findPartners (notes);
        notesVersion = version;
    }
    settle (notes, selection, primaryId);
}
bool soundsAlikeThroughout (const model::NoteData& a, const model::NoteData& b) noexcept
{
    const double aBase = a.noteNumber + a.microPitch;
    const double bBase = b.noteNumber + b.microPitch;
    for (int k = 0; k <= 6; ++k)
    {
        const double t = a.startBeat + k * a.lengthBeats / 6.0;
        const double tb = juce::jlimit (b.startBeat, b.startBeat + b.lengthBeats, t);
        // Written so that a pitch that is not a number never matches.
        if (! (std::abs ((aBase + a.pitchAt (t)) - (bBase + b.pitchAt (tb))) <= 0.35))
            return false;
    }
    return true;
}
} // namespace glimmerkey::pianoroll
