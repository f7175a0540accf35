#include "theory/TuningApplication.h"

#include "theory/TheoryMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace glimmerkey::theory
{
namespace
{
bool hasBentCurve (const model::NoteData& note)
{
    if (note.pitchPoints.empty())
        return false;
    const double first = note.pitchPoints.front().pitch;
    for (const auto& point : note.pitchPoints)
        if (std::abs (point.pitch - first) > 1e-6)
            return true;
    return false;
}

/** A value the note's pitch curve cannot evaluate below at note time x, or -infinity where that
    is not known cheaply: the control values of the segment evaluatePitchCurve takes there (a
    bezier stays inside its hull, a line between its ends) when no generated LFO stands in. */
double curveFloorAt (const model::NoteData& note, double x) noexcept
{
    constexpr double unknown = -std::numeric_limits<double>::infinity();
    for (const auto& lfo : note.pitchLfos)
        if (! lfo.generatedPoints.empty())
            return unknown;
    const auto* points = note.pitchPoints.data();
    auto count = note.pitchPoints.size();
    while (count > 1 && points[count - 1].original)
        --count;
    if (count == 0)
        return 0.0;
    const auto& first = points[0];
    if (x <= first.time)
        return first.time < 0.0001 ? first.pitch : std::min ({ 0.0, first.pitch, first.pitch + first.handleInY });
    if (x >= points[count - 1].time)
        return points[count - 1].pitch;
    // The very search evaluatePitchCurve makes (the first point later than x), so a curve whose
    // times fall gives the same segment; which bounds the value only if it holds x.
    size_t lo = 0, hi = count;
    while (lo < hi)
    {
        const size_t mid = lo + (hi - lo) / 2;
        if (points[mid].time > x)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo == 0 || lo >= count)
        return unknown;
    const auto& a = points[lo - 1];
    const auto& b = points[lo];
    if (! (a.time <= x && x < b.time))
        return unknown;
    return std::min ({ a.pitch, b.pitch, a.pitch + a.handleOutY, b.pitch + b.handleInY });
}

/** The count of notes weighed, in shards a cache line apart, each thread adding to its own: a
    whole selection's snaps search on several threads at once, and their adds to one shared word
    stalled every search on it (half the time of a weighing). */
struct alignas (64) WeighedShard
{
    std::atomic<std::uint64_t> count { 0 };
};
constexpr unsigned weighedShards = 16;
WeighedShard notesWeighed[weighedShards];
std::atomic<unsigned> nextWeighedShard { 0 };

std::atomic<std::uint64_t>& notesWeighedHere() noexcept
{
    thread_local const unsigned shard = nextWeighedShard.fetch_add (1, std::memory_order_relaxed) % weighedShards;
    return notesWeighed[shard].count;
}
} // namespace

std::uint64_t bassSearchNotesWeighedForTesting() noexcept
{
    std::uint64_t total = 0;
    for (const auto& shard : notesWeighed)
        total += shard.count.load (std::memory_order_relaxed);
    return total;
}

bool noteCoversBeat (const model::NoteData& note, double b, int ownNoteId, bool atEnd)
{
    const double s = note.startBeat, e = note.startBeat + note.lengthBeats;
    if (note.id == ownNoteId)
        return s <= b && b <= e;
    if (! atEnd)
        return s - 1e-9 <= b && b < e - 1e-9;
    return s + 1e-9 < b && b <= e + 1e-9;
}

int soundingKey (const model::NoteData& note, double referenceOffset)
{
    if (note.pitchPoints.empty())
        return note.noteNumber;
    const double v = note.pitchPoints.front().pitch;
    if (std::abs (v) <= 0.5 || std::abs (v - referenceOffset) <= 0.5)
        return note.noteNumber;
    return roundToInt32 (note.noteNumber + v - referenceOffset);
}

bool soundsOneKey (const model::NoteData& note) noexcept
{
    if (! (note.lengthBeats >= 0.0001))
        return false;
    for (const auto& lfo : note.pitchLfos)
        if (! lfo.generatedPoints.empty())
            return false;
    const auto& points = note.pitchPoints;
    if (points.empty())
        return true;
    if (points.front().time >= 0.0001)
        return false;
    return std::all_of (points.begin(), points.end(), [first = points.front().pitch] (const model::PitchPoint& p) {
        return p.pitch == first && p.handleInX == 0.0 && p.handleInY == 0.0 && p.handleOutX == 0.0 && p.handleOutY == 0.0;
    });
}

int bassPitchClassAt (const std::vector<model::NoteData>& notes, double beat, int ownNoteId, double referenceOffset,
                      bool atEnd)
{
    BassSearch bass;
    for (const auto& note : notes)
        bass.consider (note, beat, ownNoteId, referenceOffset, atEnd);
    return bass.pitchClass;
}

void BassSearch::consider (const model::NoteData& note, double beat, int ownNoteId, double referenceOffset, bool atEnd)
{
    // Not a read-modify-write: a count lost to another thread's search costs nothing here.
    auto& weighed = notesWeighedHere();
    weighed.store (weighed.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (! noteCoversBeat (note, beat, ownNoteId, atEnd))
        return;

    // A note whose curve cannot come down to the lowest pitch found is passed over before its
    // curve is solved (most of a search's work): its pitch here is its key or lies on its curve.
    if (lowest < 1e9 && note.lengthBeats >= 0.0001)
    {
        double x = (beat - (note.curveOriginBeat >= 0.0 ? note.curveOriginBeat : note.startBeat)) / note.lengthBeats;
        x = ! (x >= 0.0) ? 0.0 : std::min (x, 1.0);
        // The margin covers the rounding of the curve's arithmetic, many orders of magnitude over.
        const double curveLow = note.noteNumber + curveFloorAt (note, x) - referenceOffset - 1e-6;
        if (curveLow >= lowest && (soundingKey (note, referenceOffset) >= lowest || hasBentCurve (note)))
            return;
    }

    const double bend = note.pitchAt (beat);
    const double first = note.pitchPoints.empty() ? 0.0 : note.pitchPoints.front().pitch;

    double pitch;
    int key;
    if (hasBentCurve (note) || std::abs (bend - first) >= 1e-9)
    {
        // A bent curve, or an LFO moving a flat one: the pitch sounding right now.
        pitch = note.noteNumber + bend - referenceOffset;
        key = roundToInt32 (pitch);
    }
    else
    {
        key = soundingKey (note, referenceOffset);
        pitch = key;
    }

    if (pitch < lowest)
    {
        lowest = pitch;
        pitchClass = pitchClassOf (key);
    }
}

bool otherNoteCoversBeat (const std::vector<model::NoteData>& notes, double beat, const model::NoteData& note)
{
    const bool atEnd = note.lengthBeats > 0.0 && beat >= note.startBeat + note.lengthBeats - 1e-9;
    for (const auto& other : notes)
        if (other.id != note.id && noteCoversBeat (other, beat, note.id, atEnd))
            return true;
    return false;
}
} // namespace glimmerkey::theory
