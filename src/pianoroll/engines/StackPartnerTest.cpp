#include "pianoroll/engines/StackPartnerTest.h"

#include "model/NoteData.h"
#include "pianoroll/engines/StackStartTree.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace glimmerkey::pianoroll
{
namespace
{
/** The test's tolerance between two readings, in semitones. */
constexpr double tolerance = 0.35;

/** The readings that are not held at one of b's ends, in the order they are compared: the end
    first, then the middle, as notes bent apart part there soonest; the answer needs them all. */
constexpr std::array<int, stackPitchReadings> readingOrder { 6, 3, 0, 5, 1, 4, 2 };
} // namespace

StackEndsHeard StackEndsHeard::of (const model::NoteData& b) noexcept
{
    const double base = b.noteNumber + b.microPitch;
    return { base + b.pitchAt (b.startBeat), base + b.pitchAt (b.startBeat + b.lengthBeats) };
}

StackPartnerTest::StackPartnerTest (const model::NoteData& note) noexcept
    : a (note),
      latestStart (note.startBeat + stackSlack),
      earliestEnd (note.startBeat + note.lengthBeats - stackSlack),
      lowest (std::numeric_limits<double>::infinity()),
      highest (-std::numeric_limits<double>::infinity())
{
    const double base = a.noteNumber + a.microPitch;
    for (int k = 0; k < stackPitchReadings; ++k)
    {
        const double t = stackReadingBeat (a, k);
        beats[(std::size_t) k] = t;
        heard[(std::size_t) k] = base + a.pitchAt (t);
        if (! std::isnan (heard[(std::size_t) k]))
        {
            lowest = std::min (lowest, heard[(std::size_t) k]);
            highest = std::max (highest, heard[(std::size_t) k]);
        }
    }
}

bool StackPartnerTest::partsAt (int k, double bHeard) const noexcept
{
    // Written as the pairwise test is, so that a reading that is not a number parts.
    return ! (std::abs (heard[(std::size_t) k] - bHeard) <= tolerance);
}

bool StackPartnerTest::partsAtAll (int k, double low, double high) const noexcept
{
    const double h = heard[(std::size_t) k];
    return h - high > tolerance || low - h > tolerance;
}

bool StackPartnerTest::partners (const model::NoteData& b, const StackEndsHeard& bEnds) const noexcept
{
    int readings = 0;
    return partners (b, bEnds, readings);
}

bool StackPartnerTest::partners (const model::NoteData& b, const StackEndsHeard& bEnds, int& readings) const noexcept
{
    const double bStart = b.startBeat, bEnd = b.startBeat + b.lengthBeats;
    if (! (bStart <= latestStart && bEnd >= earliestEnd))
        return false;
    // A reading at or before b's start is held at its start, one at or past its end at its end
    // (as the pairwise test clamps it): those are known already.
    bool held[stackPitchReadings] {};
    for (int k = 0; k < stackPitchReadings; ++k)
    {
        const double t = beats[(std::size_t) k];
        if (t <= bStart)
            held[k] = true;
        else if (t >= bEnd)
            held[k] = true;
        else
            continue;
        if (partsAt (k, t <= bStart ? bEnds.atStart : bEnds.atEnd))
            return false;
    }
    const double base = b.noteNumber + b.microPitch;
    for (const int k : readingOrder)
        if (! held[k] && (++readings, partsAt (k, base + b.pitchAt (beats[(std::size_t) k]))))
            return false;
    return true;
}
} // namespace glimmerkey::pianoroll
