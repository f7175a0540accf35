#pragma once

#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Presses left of the note grid (the piano keys) or in the ruler band above it: the ruler's are
    pressRulerBand's (ranges, loop flags, trigger cues, seeking); a press on a key sounds
    that row, tuned to the snap tuning, on channel 16 until the release; a right press on a key
    opens the row's settings; the grip at the keys' right edge resizes the key column (a double
    press gives the automatic width back). True when the press was taken. */
bool pressRulerAndKeys (const RollContext& context, const RollPress& press);
} // namespace glimmerkey::pianoroll
