#pragma once

#include <cstdint>

namespace glimmerkey::pianoroll
{
struct RollContext;
struct RollTimeState;

/** Beats between the host's beat 0 and the sketch's: beats per bar x (loop start bar - 1). The
    roll's timer, its playback cursor and its timeline turn host positions into sketch beats with it. */
double barOffsetBeats (const RollTimeState& time) noexcept;

/** One beat of the metre in quarter notes (4 / denominator): the step of the view's beat scroll
    and of the count-in. */
double beatUnitLength (const RollTimeState& time) noexcept;

/** Applies a time signature (numerator << 16 | denominator) to the roll and the processor. One
    that is not a valid signature (numerator 1..32 over 1, 2, 4, 8, 16 or 32) changes nothing;
    while the transport plays it waits, with a toast, until playback stops. Returns whether it was
    applied now. */
bool applyTimeSignature (const RollContext& context, std::uint32_t packed, bool fromHost);

/** Applies a signature that waited for playback to stop, once it has. */
void applyDeferredTimeSignature (const RollContext& context);
} // namespace glimmerkey::pianoroll
