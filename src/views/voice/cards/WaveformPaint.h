#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace glimmerkey::views
{
/** The live input as a waveform: one column per pixel, coloured by level from green through lime
    and yellow to red, bright while the note gate is open and faint while it is closed, with the
    gate's openings, closings and re-triggers marked where they happened and the two thresholds
    drawn as fading dashes with their tags. */
namespace waveform
{
struct GateEvent
{
    int64_t time = 0; ///< on the input's sample clock
    int kind = 0;     ///< 0 closes the gate, 1 opens it, 2 re-triggers
};

struct Inputs
{
    const float* samples = nullptr; ///< the newest `count` input samples, oldest first
    int count = 0;
    int64_t now = 0;                ///< the sample clock at the newest sample
    std::array<GateEvent, 64> events {};
    int eventCount = 0;
    bool gateOpenNow = false;       ///< the engine sounds a note now
    float gateOn = 0.0f, gateOff = 0.0f;
    juce::Colour accent { 0xff22d3ee };
    float scale = 1.0f;
};

/** How many samples the waveform shows: 0.35 s (at most 38400), 15434 for an unknown rate. */
int windowSamples (double sampleRate) noexcept;
/** A column's colour for its level (0..1) and the gate's state. */
juce::Colour levelColour (float level, bool open) noexcept;
void paint (juce::Graphics& g, juce::Rectangle<float> r, const Inputs& in);
} // namespace waveform
} // namespace glimmerkey::views
