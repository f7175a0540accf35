#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** What the pointer over a pitch LFO's controls is told: the add-LFO tabs, the open LFO's
    envelope, lock, phase and shape buttons, its end grips, speed handle and speed panel, a depth
    line and the envelope to shape. Sets the cursor and the hover help; true when it ended the
    hover handling. */
bool hoverPitchLfo (const RollContext& context, const RollPress& move);

/** The notes whose pitch LFO label, or else depth line, the pointer was last over (-1 none): a
    folder state the hover keeps, the roll repainted when it changes. The painters show a marked
    label as its speed handle's glow and a marked line as the depth line's glow. */
struct LfoHoverMarks
{
    int labelNoteId = -1;
    int lineNoteId = -1;
};

/** The pointer left the grid: no LFO stays marked. */
void forgetLfoHoverMarks (const RollContext& context);
} // namespace glimmerkey::pianoroll
