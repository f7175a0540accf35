#include "theory/BassIndex.h"

#include "theory/TheoryMath.h"
#include "theory/TuningApplication.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace glimmerkey::theory
{
namespace
{
constexpr double none = std::numeric_limits<double>::infinity();

std::vector<const model::NoteData*> addressesOf (const std::vector<model::NoteData>& list)
{
    std::vector<const model::NoteData*> addresses;
    addresses.reserve (list.size());
    for (const auto& note : list)
        addresses.push_back (&note);
    return addresses;
}
} // namespace

void BassIndex::StabbingMin::build (const std::vector<Interval>& intervals)
{
    edges.clear();
    for (const auto& i : intervals)
    {
        edges.push_back (i.low);
        edges.push_back (i.high);
    }
    std::sort (edges.begin(), edges.end());
    edges.erase (std::unique (edges.begin(), edges.end()), edges.end());
    slots = edges.size() > 1 ? edges.size() - 1 : 0;
    lowest.assign (2 * slots, none);
    if (slots == 0)
        return;
    for (const auto& i : intervals)
    {
        // The slots [first, last) of the interval, marked on the nodes that cover them exactly.
        auto first = (std::size_t) (std::lower_bound (edges.begin(), edges.end(), i.low) - edges.begin()) + slots;
        auto last = (std::size_t) (std::lower_bound (edges.begin(), edges.end(), i.high) - edges.begin()) + slots;
        for (; first < last; first >>= 1, last >>= 1)
        {
            if ((first & 1) != 0)
            {
                lowest[first] = std::min (lowest[first], i.value);
                ++first;
            }
            if ((last & 1) != 0)
            {
                --last;
                lowest[last] = std::min (lowest[last], i.value);
            }
        }
    }
}

double BassIndex::StabbingMin::lowestAt (double x) const noexcept
{
    const auto after = std::upper_bound (edges.begin(), edges.end(), x) - edges.begin();
    if (after == 0 || (std::size_t) after > slots)
        return none;
    double result = none;
    for (auto node = (std::size_t) after - 1 + slots; node >= 1; node >>= 1)
        result = std::min (result, lowest[node]);
    return result;
}

BassIndex::BassIndex (const std::vector<model::NoteData>& list, double offset) : BassIndex (addressesOf (list), offset)
{
}

BassIndex::BassIndex (std::vector<const model::NoteData*> list, double offset) : notes (std::move (list)), referenceOffset (offset)
{
    std::vector<StabbingMin::Interval> before, atEnd;
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const auto& note = *notes[i];
        indexOfId.emplace (note.id, i);
        if (! soundsOneKey (note))
        {
            moving.push_back (i);
            continue;
        }
        // The covering rules of noteCoversBeat for a note other than the tuned one, with the same
        // arithmetic: [s - 1e-9, e - 1e-9), and at the tuned note's end (s + 1e-9, e + 1e-9],
        // which over negated time is [-(e + 1e-9), -(s + 1e-9)).
        const double s = note.startBeat, e = note.startBeat + note.lengthBeats;
        const auto key = (double) soundingKey (note, referenceOffset);
        before.push_back ({ s - 1e-9, e - 1e-9, key });
        atEnd.push_back ({ -(e + 1e-9), -(s + 1e-9), key });
    }
    steadyBefore.build (before);
    steadyAtEnd.build (atEnd);

    std::stable_sort (moving.begin(), moving.end(), [this] (std::size_t a, std::size_t b) { return notes[a]->startBeat < notes[b]->startBeat; });
    latestEnd.reserve (moving.size());
    double latest = -none;
    for (const auto i : moving)
    {
        latest = std::max (latest, notes[i]->startBeat + notes[i]->lengthBeats);
        latestEnd.push_back (latest);
    }
}

int BassIndex::pitchClassAt (double beat, int ownNoteId, bool atEnd) const
{
    BassSearch bass;
    // The notes whose curves move: those that start by the beat, back to where no earlier one
    // lasts until it (the margins are wider than the covering rule's; consider decides).
    const auto started = std::upper_bound (moving.begin(), moving.end(), beat + 1e-6,
                                           [this] (double b, std::size_t i) { return b < notes[i]->startBeat; })
                         - moving.begin();
    for (auto k = started; k-- > 0;)
    {
        if (latestEnd[(std::size_t) k] < beat - 1e-6)
            break;
        bass.consider (*notes[moving[(std::size_t) k]], beat, ownNoteId, referenceOffset, atEnd);
    }
    // The tuned note covers its whole closed span, which the trees' rules may leave out.
    if (const auto own = indexOfId.find (ownNoteId); own != indexOfId.end())
        bass.consider (*notes[own->second], beat, ownNoteId, referenceOffset, atEnd);

    const double steady = atEnd ? steadyAtEnd.lowestAt (-beat) : steadyBefore.lowestAt (beat);
    // A tie between a steady key and a moving pitch is the same key: either gives its class.
    if (steady < bass.lowest)
        return pitchClassOf ((int) steady);
    return bass.pitchClass;
}
} // namespace glimmerkey::theory
