#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::views
{
/** The input level meter under the cards: -60..0 dB left to right over tinted zones, the level
    filled in the zone colours, ticks, the held peak, the gate thresholds as draggable handles
    with flags, a readout at the right and a clip light. */
namespace levelmeter
{
/** The bar inside strip `m`: without the readout's 52 x scale at the right, 2 in, 2.5 down. */
juce::Rectangle<float> bar (juce::Rectangle<int> m, float scale);
/** Where `db` (clamped to -60..0) lies across the bar. */
float xOf (juce::Rectangle<float> bar, float db) noexcept;
/** 20 log10 of a linear level, at least -60 (and -60 for silence). */
float toDb (float linear) noexcept;
/** The dB (-60..0) under x, the inverse of `xOf`. */
double dbAt (juce::Rectangle<float> bar, float x) noexcept;

struct GateHandles
{
    juce::Rectangle<int> on, off;
};
/** The handles' hit rectangles: 6 x scale wide, centred on each threshold, the bar's height. */
GateHandles gateHandles (juce::Rectangle<int> m, float scale, float gateOn, float gateOff);
/** Which handle a press at `p` takes: 1 gate on, 2 gate off (each grown by 3 x scale
    horizontally, gate on first), 0 none. */
int handleAt (juce::Rectangle<int> m, float scale, float gateOn, float gateOff, juce::Point<int> p);

struct Inputs
{
    float level = 0.0f, peak = 0.0f; ///< linear
    int clipHold = 0;
    float gateOn = 0.0f, gateOff = 0.0f; ///< linear
    int dragged = 0;                    ///< 1 gate on, 2 gate off
    juce::Point<int> pointer { -1000, -1000 };
    float scale = 1.0f;
    juce::Colour accent; ///< gate on's mark: the skin's accent
};
void paint (juce::Graphics& g, juce::Rectangle<int> m, const Inputs& in);
} // namespace levelmeter
} // namespace glimmerkey::views
