#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** What the Pencil's grid press checks before its note presses: a press on a note of a group
    selection (it moves the selection as a block) and the Add Pitch Points press on empty grid (a
    point added to the primary note, or a new short note starting on one). True when it took the
    press. */
bool pressPencilPreChecks (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
