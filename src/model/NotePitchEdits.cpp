#include "model/NotePitchEdits.h"

#include <algorithm>
#include <utility>

namespace glimmerkey::model::pitchedits
{
namespace
{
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
    std::stable_sort (note.pitchPoints.begin(), note.pitchPoints.end(),
                      [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });
    if (note.pitchPoints.size() != previousCount)
        note.reanchorLfos();
    note.followLfoAnchors();
}
} // namespace

void takePitchCurve (NoteData& note, std::vector<PitchPoint>&& points, std::size_t previousCount)
{
    note.pitchPoints = std::move (points);
    settleCurve (note, previousCount);
}

void setPitchCurve (NoteData& note, const std::vector<PitchPoint>& points)
{
    const std::size_t before = note.pitchPoints.size();
    note.pitchPoints = points; // assigned over the old points, reusing their room
    settleCurve (note, before);
}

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
} // namespace glimmerkey::model::pitchedits
