#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The scales the mixer's painting and gestures share. */
namespace fx_mixer_scales
{
/** Knobs and faders span -24..+6 dB linearly; 0 dB lies at 0.8. */
float gainPosition (float db) noexcept;
/** The linear gain of a position 0..1 on the -24..+6 dB span. */
float gainFromPosition (float position) noexcept;
/** The meter spans -60..+6 dB. */
float meterPosition (float db) noexcept;
constexpr float meterAmber = 0.72727275f, meterRed = 0.90909094f;
/** 20 log10(level) with the meter's floor of -60 dB. */
float meterDb (float level) noexcept;

/** One decimal and " dB"; the master readout puts "+" before values of 0 or more. */
juce::String dbText (float db, bool signedPlus);
/** The mix 0..1 as a whole percentage and "%". */
juce::String mixText (float mix);

/** The knob's angle (0 straight up, clockwise positive) for a position 0..1. */
float knobAngle (float position) noexcept;

/** Strips shown: one empty strip after the highest occupied slot, four once slot 3 is taken. */
int visibleStripCount (const std::array<bool, 4>& occupied) noexcept;
/** The panel's height for that many strips at scale s. */
int preferredHeight (int visibleStrips, float scale) noexcept;

/** The meter's ballistics per 33 ms tick: fast attack, smooth release, slowly decaying holds,
    and a clip latch at 0.999. */
struct Meter
{
    float levelLeft = 0.0f, levelRight = 0.0f, peakLeft = 0.0f, peakRight = 0.0f;
    bool clipLatched = false;
    void tick (float left, float right) noexcept;
};
} // namespace fx_mixer_scales
