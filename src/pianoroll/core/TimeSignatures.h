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

/** Sets the sketch's time signature (numerator << 16 | denominator) in the roll and the
    processor. Refused without a word (false) without a processor or for a signature that is not
    one (numerator 1..32 over 1, 2, 4, 8, 16 or 32); the signature in force answers true at once.
    While the host plays or a preview sounds it is refused with a toast, and nothing waits for the
    stop: only the host's own signature is picked up again then. A user's choice (not `fromHost`)
    ends following the host. */
bool applyTimeSignature (const RollContext& context, std::uint32_t packed, bool fromHost);

/** Whether the processor plays (the host's transport or a preview): signatures wait for a stop. */
bool isPlaybackRunning (const RollContext& context);

} // namespace glimmerkey::pianoroll
