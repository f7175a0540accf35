/*
 * Gathers the starting state for scaling selected pitch points: their extremes in beats and pitch,
 * and a copy of each note that owns one. It reads the roll's copy of the notes and writes to the
 * sequence only where a selected point still follows the curve, so the record and the sequence
 * start from the same value.
 */
#include "pianoroll/press/PointBoxStart.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"

#include <algorithm>
#include <limits>

namespace glimmerkey::pianoroll
{
PointBoxStart takePointBoxStart (const RollContext& context)
{
    const auto& selection = context.state.selection;
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return {};

    PointBoxStart start;
    // Opposite extremes let the first selected point set all four edges; starting from zero would
    // stretch the box to beat 0 and pitch 0.
    start.earliestBeat = start.lowestPitch = std::numeric_limits<double>::max();
    start.latestBeat = start.highestPitch = std::numeric_limits<double>::lowest();
    for (const auto& note : context.model.notes())
    {
        PointBoxStart::Note record;
        record.points = note.pitchPoints;
        for (size_t i = 0; i < note.pitchPoints.size(); ++i)
        {
            const bool selected = selection.points.contains (note.id, (int) i);
            record.selected.push_back (selected);
            if (! selected)
                continue;
            auto& p = record.points[i];
            // A point never set by hand shows the curve, not its stored value: what is drawn is
            // written as its value first (the roll's copy shows it once the edit is published).
            if (p.original)
            {
                // Evaluated on the note's own points, not the record, so points already converted
                // in this loop do not shift later ones.
                p.pitch = model::evaluatePitchCurve (note.pitchPoints, p.time);
                p.original = false;
                sequence->setPitchPointValue (note.id, (int) i, p.pitch);
            }
            // Point time is a fraction of the note: start 4, length 2 and time 0.25 give beat 4.5.
            const double beat = note.startBeat + p.time * note.lengthBeats;
            const double pitch = note.effectivePitch() + p.pitch;
            start.earliestBeat = juce::jmin (start.earliestBeat, beat);
            start.latestBeat = juce::jmax (start.latestBeat, beat);
            start.lowestPitch = juce::jmin (start.lowestPitch, pitch);
            start.highestPitch = juce::jmax (start.highestPitch, pitch);
        }
        if (std::find (record.selected.begin(), record.selected.end(), true) == record.selected.end())
            continue;
        record.noteId = note.id;
        record.startBeat = note.startBeat;
        record.lengthBeats = note.lengthBeats;
        record.pitch = note.noteNumber;
        start.notes.push_back (std::move (record));
    }
    // A fresh value keeps the numeric limits above from reaching the caller as box edges.
    if (start.notes.empty())
        return {};
    return start;
}
} // namespace glimmerkey::pianoroll
