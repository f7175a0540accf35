#pragma once

#include "pianoroll/press/RollPress.h"

namespace glimmerkey::pianoroll
{
struct RollContext;

/** Presses left of the note grid (the piano keys) or in the ruler band above it: a press on the
    ruler seeks the playhead (snapped unless Alt) and a drag keeps seeking; a press on a key sounds
    that row on channel 16 until the release. True when the press was taken. */
bool pressRulerAndKeys (const RollContext& context, const RollPress& press);

/** The 14-bit pitch-bend that tunes a key's audition (centre 8192 on the plain 12-step grid). */
int keyAuditionBend (const RollContext& context, int row);
} // namespace glimmerkey::pianoroll
