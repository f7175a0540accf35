/*
 * Turns one stored LFO into records for the selected notes and adds them to the sketch. Control
 * enters at quickApplyLfo, which reads the last LFO from the shared LfoGeneratorState, passes it
 * through quickTemplate, then asks spansFor where it goes on each note and recordsFor what it
 * becomes there. Those three helpers compute from their arguments alone; quickApplyLfo makes the
 * edits, within a single asOneStep call. Spans are pairs of indices into pitchPoints, so they hold
 * only while the note keeps the same points.
 */
#include "pianoroll/lfogen/LfoTemplates.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/lfogen/LfoGeneratorState.h"
#include "voice/takes/LfoRenderer.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll::lfoTemplates
{
std::vector<std::pair<int, int>> spansFor (const model::NoteData& note, const RollSelection& selection)
{
    auto spans = selection.selectedSegmentRuns (note.id);
    if (! spans.empty())
        return spans;
    // The note's own selected points, in order of index: a walk over every selected point of
    // the sketch, for each note of a big selection, was the square of the selection.
    std::vector<int> points;
    const auto [first, last] = selection.points.ofNote (note.id);
    for (auto it = first; it != last; ++it)
        points.push_back (it->second);
    // Selected points 2, 5 and 9 give the one span 2..9, unselected points between them included.
    // A single point has no length and falls through to the whole curve.
    if (points.size() >= 2)
        return { { points.front(), points.back() } };
    // Without points this is {0, -1}, which recordsFor never reads because it returns early below
    // two points.
    return { { 0, (int) note.pitchPoints.size() - 1 } };
}

std::vector<model::PitchLfo> recordsFor (const model::NoteData& note, const model::PitchLfo& lfoTemplate,
                                         const std::vector<std::pair<int, int>>& spans)
{
    std::vector<model::PitchLfo> records;
    const auto& P = note.pitchPoints;
    if (P.size() < 2)
        return records;
    // The lambda owns a copy of the points, and each span is rendered over this same curve, not
    // over the records made before it.
    const auto base = [points = P] (double x) { return model::evaluatePitchCurve (points, x); };
    for (const auto& [i, j] : spans)
    {
        if (i < 0 || j < 0 || i >= (int) P.size() || j >= (int) P.size() || i >= j)
            continue;
        auto lfo = lfoTemplate;
        lfo.startTime = P[(size_t) i].time;
        lfo.endTime = P[(size_t) j].time;
        lfo.startPitch = P[(size_t) i].pitch;
        lfo.endPitch = P[(size_t) j].pitch;
        lfo.startAnchor = i;
        lfo.endAnchor = j;
        lfo.generatedPoints.clear();
        // Both comparisons are strict, so ranges may touch: an LFO ending at 1.0 does not block
        // one starting at 1.0.
        const bool overlapped = std::any_of (note.pitchLfos.begin(), note.pitchLfos.end(), [&lfo] (const model::PitchLfo& other) {
            return lfo.startTime < other.endTime && lfo.endTime > other.startTime;
        });
        if (overlapped)
            continue;
        lfo.generatedPoints = voice::renderLfoToPitchPoints (lfo, base);
        records.push_back (std::move (lfo));
    }
    return records;
}

model::PitchLfo quickTemplate (const model::PitchLfo& last)
{
    auto lfo = last;
    // 2.5 cycles become 3; 0.3 rounds to 0 and is lifted to 1.
    lfo.cycles = std::max (1.0, std::round (last.cycles));
    return lfo;
}

bool quickApplyLfo (const RollContext& context)
{
    auto& generator = context.registries.folderStates.get<LfoGeneratorState>();
    const auto& selection = context.state.selection;
    if (! generator.hasLastLfo || (selection.notes.empty() && selection.primaryId < 0))
        return false;
    context.model.syncNotes();
    const auto lfo = quickTemplate (generator.lastLfo);
    std::vector<int> ids;
    for (const auto& note : context.model.notes())
        if (selection.isSelected (note.id))
            ids.push_back (note.id);
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        bool changed = false;
        for (const int id : ids)
        {
            auto note = sequence.findNote (id);
            if (! note)
                continue;
            if (note->pitchPoints.size() < 2)
            {
                // The note is fetched again so that the spans and records below are worked out
                // from the points as normalizing left them.
                sequence.normalizePitchCurveEnds (id);
                note = sequence.findNote (id);
            }
            for (const auto& record : recordsFor (*note, lfo, spansFor (*note, selection)))
            {
                sequence.addPitchLfo (id, record);
                changed = true;
            }
        }
        // Groups are updated after all the notes have their LFOs, in ascending id order whatever
        // order notes() had.
        std::sort (ids.begin(), ids.end());
        for (const int id : ids)
            sequence.propagateToGroup (id);
        return changed;
    });
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll::lfoTemplates
