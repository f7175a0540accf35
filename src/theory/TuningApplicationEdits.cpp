// applyTuning: the edits that write a tuning into the selected notes' pitch curves.
#include "theory/TuningApplication.h"

#include "model/NotePitchEdits.h"
#include "model/NoteSequence.h"
#include "theory/BassIndex.h"
#include "theory/TheoryMath.h"

#include <cmath>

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
    const BassIndex bass (selected, 0.0);

    // Each note is retuned on a copy, with the edits the sequence's own point edits make, and
    // every copy goes back in one replace: one lock, one publish, so playback never hears
    // half-tuned notes and no note is looked up once per point.
    std::vector<model::NoteData> tuned;
    tuned.reserve (selected.size());
    for (const auto& note : selected)
    {
        auto copy = note;
        if (note.pitchPoints.empty())
        {
            const int r = useFixedRoot ? root : bass.pitchClassAt (note.startBeat, note.id, false);
            const double c = tuning.centsOffset (note.noteNumber, r, referenceHz);
            if (std::abs (c / 100.0) > 1e-4)
            {
                model::pitchedits::insertPitchPoint (copy, 0.0, c / 100.0);
                model::pitchedits::insertPitchPoint (copy, 1.0, c / 100.0);
                tuned.push_back (std::move (copy));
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
                r = bass.pitchClassAt (b, note.id, atEnd);
            }
            const int m = roundToInt32 (note.noteNumber + point.pitch - referenceOffset);
            const double u = tuning.centsOffset (m, r, referenceHz);
            if ((int) i < (int) copy.pitchPoints.size())
                model::pitchedits::movePitchPoint (copy, (int) i, point.time, (m - note.noteNumber) + u / 100.0);
        }
        tuned.push_back (std::move (copy));
    }
    sequence.replaceNotes (tuned);
}
} // namespace glimmerkey::theory
