// applyTuning: the edits that write a tuning into the selected notes' pitch curves.
#include "theory/TuningApplication.h"

#include "model/NoteSequence.h"
#include "theory/TheoryMath.h"

namespace glimmerkey::theory
{
void applyTuning (model::NoteSequence& sequence, const std::set<int>& selection, const TuningDefinition& tuning,
                  bool fixedRoot, int root, double referenceHz)
{
    const auto notes = sequence.copyNotes();

    std::vector<model::NoteData> selected;
    for (const auto& note : notes)
        if (selection.count (note.id) > 0)
            selected.push_back (note);
    if (selected.empty())
        return;

    const bool useFixedRoot = fixedRoot || ! tuning.rootDependent;
    const double referenceOffset = tuning.referenceOffsetSemitones (referenceHz);

    // One publish for the whole retune, so playback never hears half-tuned notes.
    model::NoteSequence::BatchScope batch (sequence);

    for (const auto& note : selected)
    {
        if (note.pitchPoints.empty())
        {
            const int r = useFixedRoot ? root : bassPitchClassAt (selected, note.startBeat, note.id, 0.0, false);
            const double c = tuning.centsOffset (note.noteNumber, r, referenceHz);
            if (std::abs (c / 100.0) > 1e-4)
            {
                sequence.insertPitchPoint (note.id, 0.0, c / 100.0);
                sequence.insertPitchPoint (note.id, 1.0, c / 100.0);
            }
            continue;
        }

        for (size_t i = 0; i < note.pitchPoints.size(); ++i)
        {
            const auto& point = note.pitchPoints[i];
            int r = root;
            if (! useFixedRoot)
            {
                const double b = note.startBeat + note.lengthBeats * point.time;
                const bool atEnd = note.lengthBeats > 0.0 && b >= note.startBeat + note.lengthBeats - 1e-9;
                r = bassPitchClassAt (selected, b, note.id, 0.0, atEnd);
            }
            const int m = roundToInt32 (note.noteNumber + point.pitch - referenceOffset);
            const double u = tuning.centsOffset (m, r, referenceHz);
            sequence.movePitchPoint (note.id, (int) i, point.time, (m - note.noteNumber) + u / 100.0);
        }
    }
}
} // namespace glimmerkey::theory
