/*
 * Packs and unpacks a signature and turns it into quarter-note lengths and offsets, with fixed
 * fallbacks for non-positive values.
 */
#include "model/TimeSignature.h"

#include <cmath>

namespace glimmerkey::model
{
std::uint32_t packTimeSignature (int numerator, int denominator) noexcept
{
    // The mask keeps a denominator wider than 16 bits out of the numerator: 6/8 packs to
    // 0x00060008.
    return ((std::uint32_t) numerator << 16) | ((std::uint32_t) denominator & 0xffffu);
}

UnpackedTimeSignature unpackTimeSignature (std::uint32_t packed) noexcept
{
    return { (int) (packed >> 16), (int) (packed & 0xffffu) };
}

bool isValidTimeSignature (int numerator, int denominator) noexcept
{
    if (numerator < 1 || numerator > 32)
        return false;
    switch (denominator)
    {
        case 1: case 2: case 4: case 8: case 16: case 32: return true;
        default: return false;
    }
}

double beatsPerBar (int numerator, int denominator) noexcept
{
    return numerator > 0 && denominator > 0 ? numerator * 4.0 / denominator : 4.0;
}

double barOffsetBeats (int numerator, int denominator, double loopStartBar) noexcept
{
    // Bars count from 1, so 6/8 looping from bar 3 gives 3.0 x 2 = 6 beats.
    const auto offset = beatsPerBar (numerator, denominator) * (loopStartBar - 1.0);
    return std::isfinite (offset) ? offset : 0.0;
}

double beatUnitLength (int denominator) noexcept
{
    return denominator > 0 ? 4.0 / denominator : 1.0;
}
} // namespace glimmerkey::model
