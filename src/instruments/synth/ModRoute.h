#pragma once

#include <array>
#include <cstdint>

namespace glimmerkey::instruments
{
/** Where a modulation route reads. Any value outside these reads the filter envelope. */
namespace ModSource
{
enum : int32_t
{
    macro1 = 0, macro2, macro3, macro4,
    velocity = 4,
    pressure = 5,
    slide = 6,
    filterEnvelope = 7,
    lfo1 = 8, lfo2, lfo3, lfo4,
    ampEnvelope = 12,
    panExpression = 13
};
}

/** Where a modulation route adds. Targets above 23 have no effect. */
namespace ModTarget
{
enum : int32_t
{
    cutoff = 0, resonance, drive, layerADetune, layerABlend, layerAWidth, level, filterMix,
    layerAPosition, layerBPosition, layerBDetune, layerALevel, layerBLevel, subLevel, noiseLevel,
    layerAPan, layerBPan, voicePan, subPan, noisePan, layerBBlend, layerBWidth, layerAPitch, layerBPitch,
    count
};

/** The factor a route's amount is multiplied by before it is added to the target's sum. */
inline double scale (int32_t target) noexcept
{
    switch (target)
    {
        case cutoff: return 10.0;
        case layerADetune: case layerBDetune: return 100.0;
        case level: return 2.0;
        case layerAPitch: case layerBPitch: return 48.0;
        default: return 1.0;
    }
}

/** True for the five pan targets (layer A, layer B, voice, sub, noise). */
inline bool isPan (int32_t target) noexcept { return target >= layerAPan && target <= noisePan; }
} // namespace ModTarget

/** One modulation route: a source scaled by a depth, optionally through a drawn response, added
    to a target. */
struct ModRoute
{
    static constexpr int curveSize = 33;

    int32_t source = 0;
    int32_t target = 0;
    double depth = 0.0;
    bool bipolar = false;
    bool enabled = true;
    bool curveOn = false;
    /** The response at inputs 0, 1/32 ... 1 (used only while curveOn). */
    std::array<float, curveSize> curve {};
};
} // namespace glimmerkey::instruments
