#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::views
{
/** The input chain's low and high cut drawn over the audio card's spectrum: the two filters'
    combined response as a curve on the spectrum's 60 Hz..14 kHz axis, and a handle at each
    cut-off that the pointer can take. Only filters the chain applies are shown (low cut from
    30 Hz to 2 kHz, high cut from 1 kHz to 0.45 x the rate). */
namespace spectrumfilter
{
/** |H| at `f` of the second-order (Q = 0.707) high- or low-pass at `fc`. */
double biquadMagnitude (double fc, double f, double sampleRate, bool highPass) noexcept;
bool lowCutShown (double hz) noexcept;
bool highCutShown (double hz, double sampleRate) noexcept;
/** Where `hz` lies across the spectrum (60 Hz at the left, 14 kHz at the right). */
float xOfHz (juce::Rectangle<float> r, double hz) noexcept;
/** The frequency a handle dragged to x sets: the inverse of `xOfHz`. */
double hzAtX (juce::Rectangle<float> r, float x) noexcept;

struct Handles
{
    juce::Rectangle<int> lowCut, highCut; ///< empty for a filter not shown
};
Handles handles (juce::Rectangle<float> r, double lowCutHz, double highCutHz, double sampleRate, float scale);
/** 1 the low cut's handle, 2 the high cut's (each grown by 4 x scale across), 0 none. */
int handleAt (juce::Rectangle<float> r, double lowCutHz, double highCutHz, double sampleRate, float scale, juce::Point<int> p);

void paint (juce::Graphics& g, juce::Rectangle<float> r, double lowCutHz, double highCutHz, double sampleRate);
} // namespace spectrumfilter
} // namespace glimmerkey::views
