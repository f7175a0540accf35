#pragma once

#include "model/NoteData.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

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

    // The rail's own bookkeeping (transform/QuickDetuneRail.cpp)
    bool pulling = false;     ///< the pull that armed the rail still runs
    bool pullFromTop = false; ///< armed from the box's top handle
    model::NoteData sourceNote;
    int sourceNoteId = -1;
    std::vector<int> voiceIds; ///< the voice notes now in the sketch
    std::vector<model::PitchPoint> depthEnvelope; ///< (time, depth) points, 0..1 both
    int dragPoint = -1, hoverPoint = -1;
    double appliedSpread = -1.0;
    int appliedVoiceCount = -1;
    juce::Rectangle<float> minusButton, plusButton, applyButton, cancelButton;
    std::vector<juce::Point<float>> railPointPositions;
};
} // namespace glimmerkey::pianoroll
