#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** The quick-detune rail: armed over one note, it spreads that note into detuned voices. */
struct QuickDetuneState
{
    static constexpr int minVoices = 2, maxVoices = 9;

    bool armed = false;
    /** Set together with `armed` and cleared by the first release after it: until then the wheel
        changes the voice count wherever the pointer is. */
    bool wheelAnywhere = false;
    juce::Rectangle<float> rail, panel; ///< where the rail and its panel were drawn
    int voices = 3;
    double spread = 0.0; ///< semitones
};
} // namespace glimmerkey::pianoroll
