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
} // namespace glimmerkey::pianoroll
