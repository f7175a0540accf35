#pragma once

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollPress;

/** The presses on the pitch LFO open on its note, before the grid's: its depth envelope's points
    and handles (right: remove, middle: handles on or off, Alt: detach), the lock and phase buttons,
    the speed handle and the depth line, the span's end grips, the shape chip (the generator on this
    LFO), the speed panel's points, Alt on the LFO adds an envelope point. A press on a pitch point
    goes on with the LFO still open; elsewhere the edit closes. */
bool pressLfoInPlace (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
