/*
 * Edits a single NoteData in place: its pitch curve, pitch LFOs, position and micro pitch, with no
 * locking or publishing here. Curve points are kept in time order, while LFOs and the chop range
 * name points by index, so an edit that shifts indexes has to carry those anchors along.
 * Whole-curve replacement goes through settleCurve, which sorts and re-attaches; single-point
 * moves sort only when a neighbour was passed, then remap. Anchors are corrected before
 * followLfoAnchors runs, since it works from them.
 */
#include "model/NotePitchEdits.h"

#include "model/UnitInterval.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace glimmerkey::model::pitchedits
{
namespace
{
// Both comparisons are strict, so LFOs that only touch are kept: adding 0.4..0.6 leaves one at
// 0.2..0.4 in place, but removes one at 0.3..0.5.
void dropLfosOverlapping (NoteData& note, const PitchLfo& lfo)
{
    auto& list = note.pitchLfos;
    list.erase (std::remove_if (list.begin(), list.end(),
                                [&lfo] (const PitchLfo& other) { return other.startTime < lfo.endTime && lfo.startTime < other.endTime; }),
                list.end());
}

/** The new curve in time order, with what hangs on its points following them. */
void settleCurve (NoteData& note, std::size_t previousCount)
{
    // Most new curves already rise (found or polished ones): the sort would only take and give back
    // a buffer. Times that rise outright (no NaN among them) are what the stable sort leaves as is.
    auto& points = note.pitchPoints;
    if (std::adjacent_find (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) {
            return ! (a.time <= b.time);
        }) != points.end())
        std::stable_sort (points.begin(), points.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });
    // With an unchanged count the anchors keep their index numbers, and the LFOs simply follow
    // whatever points now sit there.
    if (points.size() != previousCount)
        note.reanchorLfos();
    note.followLfoAnchors();
}
} // namespace

std::vector<int> sortPitchPointsStable (std::vector<PitchPoint>& points)
{
    // `order` lists old indexes by new position, and the returned map is its inverse. Times 0.5,
    // 0.9, 0.2 give order {2, 0, 1} and oldToNew {1, 2, 0}.
    std::vector<int> order (points.size());
    std::iota (order.begin(), order.end(), 0);
    std::stable_sort (order.begin(), order.end(), [&points] (int a, int b) { return points[(size_t) a].time < points[(size_t) b].time; });
    std::vector<int> oldToNew (points.size());
    std::vector<PitchPoint> sorted;
    sorted.reserve (points.size());
    for (size_t newIndex = 0; newIndex < order.size(); ++newIndex)
    {
        oldToNew[(size_t) order[newIndex]] = (int) newIndex;
        sorted.push_back (points[(size_t) order[newIndex]]);
    }
    points = std::move (sorted);
    return oldToNew;
}

int movePitchPoint (NoteData& note, int index, double time, double value)
{
    auto& points = note.pitchPoints;
    auto& moved = points[(size_t) index];
    moved.time = clamp01 (time);
    moved.pitch = value;

    // Checking two neighbours is enough only because the rest of the curve is already in order.
    // Landing exactly on a neighbour's time counts as in order, so the index stays. `moved` must
    // not be used after the sort, which replaces the vector's storage.
    const bool outOfOrder = (index >= 1 && moved.time < points[(size_t) index - 1].time)
                            || (index + 1 < (int) points.size() && points[(size_t) index + 1].time < moved.time);
    int result = index;
    if (outOfOrder)
    {
        const auto oldToNew = sortPitchPointsStable (points);
        note.remapPitchAnchors (oldToNew);
        result = oldToNew[(size_t) index];
    }
    note.alignAutoEndPoints();
    note.followLfoAnchors();
    return result;
}

void movePitchPointBetweenNeighbours (NoteData& note, int index, double time, double value)
{
    auto& points = note.pitchPoints;
    const double lower = index > 0 ? points[(size_t) index - 1].time + 0.001 : 0.0;
    const double upper = index + 1 < (int) points.size() ? points[(size_t) index + 1].time - 0.001 : 1.0;
    auto& p = points[(size_t) index];
    // Neighbours less than 0.002 apart make lower exceed upper, a range std::clamp does not
    // accept; these tests still yield one of the two bounds.
    p.time = time < lower ? lower : (time > upper ? upper : time);
    p.pitch = value;
    note.alignAutoEndPoints();
    note.followLfoAnchors();
}

int insertPitchPoint (NoteData& note, double time, double value)
{
    PitchPoint point;
    point.time = time;
    point.pitch = value;
    const auto pos = std::find_if (note.pitchPoints.begin(), note.pitchPoints.end(), [time] (const PitchPoint& p) { return p.time >= time; });
    // Taken before the insert, which invalidates `pos`. When no point is at or after `time`, this
    // is the old size and the point is appended.
    const int index = (int) (pos - note.pitchPoints.begin());
    note.pitchPoints.insert (pos, point);

    for (auto& lfo : note.pitchLfos)
    {
        // Inserting at 2 turns anchor 2 into 3 and leaves 1 alone; a negative anchor is below any
        // index and stays as it is.
        if (lfo.startAnchor >= index)
            ++lfo.startAnchor;
        if (lfo.endAnchor >= index)
            ++lfo.endAnchor;
    }
    if (note.chopOn)
    {
        if (note.chop.rangeStartAnchor >= index)
            ++note.chop.rangeStartAnchor;
        if (note.chop.rangeEndAnchor >= index)
            ++note.chop.rangeEndAnchor;
    }
    return index;
}

void takePitchCurve (NoteData& note, std::vector<PitchPoint>&& points, std::size_t previousCount)
{
    note.pitchPoints = std::move (points);
    settleCurve (note, previousCount);
}

void setPitchCurve (NoteData& note, const std::vector<PitchPoint>& points)
{
    // Must be read before the assignment, or settleCurve could not tell that the count changed.
    const std::size_t before = note.pitchPoints.size();
    note.pitchPoints = points; // assigned over the old points, reusing their room
    settleCurve (note, before);
}

// `lfo` must not refer to an element of this note's own list, because the erase moves or destroys
// elements before it is copied in.
void addPitchLfo (NoteData& note, const PitchLfo& lfo)
{
    dropLfosOverlapping (note, lfo);
    note.pitchLfos.push_back (lfo);
}

void addPitchLfo (NoteData& note, PitchLfo&& lfo)
{
    dropLfosOverlapping (note, lfo);
    note.pitchLfos.push_back (std::move (lfo));
}

void moveNote (NoteData& note, int noteNumber, double startBeat)
{
    // Starting at 0 keeps the note's own key in range even when the curve never touches it; an
    // empty curve allows 0..127.
    double lowOffset = 0.0, highOffset = 0.0;
    for (const auto& p : note.pitchPoints)
    {
        lowOffset = std::min (lowOffset, p.pitch);
        highOffset = std::max (highOffset, p.pitch);
    }
    // Rounding goes inward: offsets from -3.5 to +2 allow keys 4 to 125, so a request for key 0
    // lands on 4.
    const int lowest = (int) std::clamp (std::ceil (-lowOffset), 0.0, 127.0);
    const int highest = (int) std::clamp (std::floor (127.0 - highOffset), 0.0, 127.0);
    // A curve spanning more than 127 semitones fits on no key and makes lowest exceed highest; min
    // and max keep the clamp's bounds ordered.
    const int clamped = std::clamp (std::clamp (noteNumber, 0, 127), std::min (lowest, highest), std::max (lowest, highest));

    // A NaN start fails the comparison and becomes 0 as well.
    note.startBeat = startBeat > 0.0 ? startBeat : 0.0;
    note.noteNumber = clamped;
}

void setMicroPitch (NoteData& note, double microPitch) noexcept
{
    // NaN is tested first because std::clamp would hand it back unchanged.
    note.microPitch = std::isnan (microPitch) ? 0.0 : std::clamp (microPitch, -0.5, 0.5);
}
} // namespace glimmerkey::model::pitchedits
