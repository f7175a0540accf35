#pragma once

#include "voice/recorder/BiquadSection.h"
#include "voice/recorder/InputChainSettings.h"

namespace glimmerkey::voice
{
/** The voice input's conditioning, in place on a block: a fixed or automatic gain, an optional
    low-pass, a high-pass against rumble and a static dynamics curve driven by a 60 ms-release level
    follower. Allocation-free; its state lives as long as the recorder. */
class ConditioningChain
{
public:
    /** The live chain: gain (fixed or automatic), filters, curve; updates the meters. */
    void process (float* samples, int count, double sampleRate, InputChainSettings& settings) noexcept;

    /** The chain with a gain fixed for a whole file and no meters (the offline analysis). */
    void processFixedGain (float* samples, int count, double sampleRate, float gain, const InputChainSettings& settings) noexcept;

    float automaticGain() const noexcept { return gain; }

private:
    void filter (float* samples, int count, double sampleRate, const InputChainSettings& settings) noexcept;
    void curve (float* samples, int count, double sampleRate, const InputChainSettings& settings) noexcept;
    void automatic (float* samples, int count, double sampleRate) noexcept;

    BiquadSection lowPass { BiquadSection::Kind::lowPass };
    BiquadSection highPass { BiquadSection::Kind::highPass };
    float envelope = 0.0f;
    float gain = 1.0f;
    float follower = 0.0f;
};
} // namespace glimmerkey::voice
