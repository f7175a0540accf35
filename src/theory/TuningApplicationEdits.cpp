// applyTuning: the edits that write a tuning into the selected notes' pitch curves.
#include "theory/TuningApplication.h"

#include "model/NotePitchEdits.h"
#include "model/NoteSequence.h"
#include "theory/BassIndex.h"
#include "theory/TheoryMath.h"

#include <cmath>
#include <cstddef>

namespace glimmerkey::theory
{
namespace
{
/** What a retune writes, worked out from the notes as they were: for note k of `ids`, the points
    moves[first[k]] .. moves[first[k + 1]) (one point for a note without a curve: the flat
    deviation it gets, at both ends). */
struct TuningPlan
{
    struct Move
    {
        double time, value;
    };
    std::vector<int> ids;
    std::vector<bool> flat;
    std::vector<std::size_t> first { 0 };
    std::vector<Move> moves;

    void add (int id, bool isFlat)
    {
        ids.push_back (id);
        flat.push_back (isFlat);
        first.push_back (moves.size());
    }
};

TuningPlan planTuning (model::NoteSequence& sequence, const std::set<int>& selection, const TuningDefinition& tuning,
                       bool fixedRoot, int root, double referenceHz)
{
    // The notes are read through the sequence's shared cells, so finding the roots copies none.
    const auto cells = sequence.shareNoteCells();
    std::vector<const model::NoteData*> selected;
    for (const auto& cell : *cells)
        if (selection.count (cell->id) > 0)
            selected.push_back (cell.get());

    TuningPlan plan;
    if (selected.empty())
        return plan;
    const bool useFixedRoot = fixedRoot || ! tuning.rootDependent;
    const double referenceOffset = tuning.referenceOffsetSemitones (referenceHz);
    const BassIndex bass (selected, 0.0);
    for (const auto* note : selected)
    {
        if (note->pitchPoints.empty())
        {
            const int r = useFixedRoot ? root : bass.pitchClassAt (note->startBeat, note->id, false);
            const double c = tuning.centsOffset (note->noteNumber, r, referenceHz);
            if (std::abs (c / 100.0) > 1e-4)
            {
                plan.moves.push_back ({ 0.0, c / 100.0 });
                plan.add (note->id, true);
            }
            continue;
        }
        for (const auto& point : note->pitchPoints)
        {
            int r = root;
            if (! useFixedRoot)
            {
                const double b = note->startBeat + note->lengthBeats * point.time;
                const bool atEnd = note->lengthBeats > 0.0 && b >= note->startBeat + note->lengthBeats - 1e-9;
                r = bass.pitchClassAt (b, note->id, atEnd);
            }
            const int m = roundToInt32 (note->noteNumber + point.pitch - referenceOffset);
            const double u = tuning.centsOffset (m, r, referenceHz);
            plan.moves.push_back ({ point.time, (m - note->noteNumber) + u / 100.0 });
        }
        plan.add (note->id, false);
    }
    return plan;
}
} // namespace

void applyTuning (model::NoteSequence& sequence, const std::set<int>& selection, const TuningDefinition& tuning,
                  bool fixedRoot, int root, double referenceHz)
{
    const auto plan = planTuning (sequence, selection, tuning, fixedRoot, root, referenceHz);
    if (plan.ids.empty())
        return;

    // Every note is rewritten in place, with the edits the sequence's own point edits make, in
    // one pass under the lock: one publish, so playback never hears half-tuned notes, and no note
    // is copied out and back.
    sequence.rewriteNotes (plan.ids, [&plan] (std::size_t k, model::NoteData& note) {
        const auto* move = plan.moves.data() + plan.first[k];
        if (plan.flat[k])
        {
            model::pitchedits::insertPitchPoint (note, 0.0, move->value);
            model::pitchedits::insertPitchPoint (note, 1.0, move->value);
            return;
        }
        const std::size_t count = plan.first[k + 1] - plan.first[k];
        for (std::size_t i = 0; i < count && i < note.pitchPoints.size(); ++i)
            model::pitchedits::movePitchPoint (note, (int) i, move[i].time, move[i].value);
    });
}
} // namespace glimmerkey::theory
