#pragma once

#include "model/NoteData.h"

#include <utility>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollSelection;

/** Giving notes an LFO the user made once: the template's shape, depth, cycles, envelopes and
    options over the part of each note's pitch curve the user marked. */
namespace lfoTemplates
{
/** The spans of a note the template goes on: its runs of selected segments, else the lowest to
    the highest of its selected points (at least two), else the whole curve. */
std::vector<std::pair<int, int>> spansFor (const model::NoteData& note, const RollSelection& selection);

/** The LFO records the template gives the note over `spans`: each takes the span's range, end
    values and anchors and is rendered over the note's curve; a span an existing LFO of the note
    overlaps gets none (existing LFOs win). Empty for a note with fewer than two pitch points. */
std::vector<model::PitchLfo> recordsFor (const model::NoteData& note, const model::PitchLfo& lfoTemplate,
                                         const std::vector<std::pair<int, int>>& spans);

/** The template quick LFO uses: the last LFO with its cycles rounded (halves away from zero) and
    at least 1. */
model::PitchLfo quickTemplate (const model::PitchLfo& last);

/** Quick LFO: every selected note gets the template over its marked spans, as one undo step;
    false when nothing is selected or no LFO was applied yet. */
bool quickApplyLfo (const RollContext& context);
} // namespace lfoTemplates
} // namespace glimmerkey::pianoroll
