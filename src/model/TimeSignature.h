#pragma once

#include <cstdint>

namespace glimmerkey::model
{
/** A time signature packed into 32 bits: numerator in the upper 16, denominator in the lower 16. */
std::uint32_t packTimeSignature (int numerator, int denominator) noexcept;

struct UnpackedTimeSignature
{
    int numerator = 4;
    int denominator = 4;
};

UnpackedTimeSignature unpackTimeSignature (std::uint32_t packed) noexcept;

/** Numerator 1..32 over a denominator of 1, 2, 4, 8, 16 or 32. */
bool isValidTimeSignature (int numerator, int denominator) noexcept;

/** Quarter-note beats per bar: numerator x 4 / denominator; 4 for a signature a host sent without a
    positive numerator and denominator. */
double beatsPerBar (int numerator, int denominator) noexcept;

/** Where the sketch's beat 0 lies on the host's timeline: beats per bar x (loop start bar - 1).
    The playback engine, the playhead and the video clock all turn host positions into sketch
    beats with it; 0 when the start bar is not a number. */
double barOffsetBeats (int numerator, int denominator, double loopStartBar) noexcept;

/** Quarter-note beats per beat unit: 4 / denominator. */
double beatUnitLength (int denominator) noexcept;
} // namespace glimmerkey::model
