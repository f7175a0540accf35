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

/** Quarter-note beats per bar: numerator x 4 / denominator. */
double beatsPerBar (int numerator, int denominator) noexcept;

/** Quarter-note beats per beat unit: 4 / denominator. */
double beatUnitLength (int denominator) noexcept;
} // namespace glimmerkey::model
