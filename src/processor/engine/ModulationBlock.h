#pragma once

namespace glimmerkey::processor
{
/** Offsets, scales and overrides that trigger modulation routes apply to what the playback engine
    plays. One global block and one per trigger lane; the block path resets them every block. */
struct ModulationBlock
{
    float pitchOffset = 0.0f;    ///< semitones added to the pitch
    float pressureOffset = 0.0f; ///< added to the pressure value (0..127 scale)
    float slideOffset = 0.0f;    ///< added to the slide value (0..127 scale)
    float pressureScale = 1.0f;
    float slideScale = 1.0f;
    bool pressureOverride = false;
    float pressureOverrideValue = 0.0f;
    bool slideOverride = false;
    float slideOverrideValue = 0.0f;
    bool velocityOverride = false;
    float velocityOverrideValue = 0.0f;
    float velocityOffset = 0.0f;

    void reset() noexcept { *this = ModulationBlock {}; }

    bool touchesPressure() const noexcept
    {
        return pressureOverride || pressureOffset != 0.0f || pressureScale != 1.0f;
    }
    bool touchesSlide() const noexcept { return slideOverride || slideOffset != 0.0f || slideScale != 1.0f; }
};
} // namespace glimmerkey::processor
