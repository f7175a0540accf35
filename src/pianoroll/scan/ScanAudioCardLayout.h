#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::pianoroll::scanAudioCard
{
/** Where everything of the "Scan Audio" card lies, from the roll's size and UI scale alone, so the
    painter and the press handler agree without a paint having happened. */
struct CardLayout
{
    float scale = 1.0f;
    juce::Rectangle<float> card, options;
    float labelX = 0.0f, contentWidth = 0.0f;
    /** The top of each option row: section, tempo, channel, detail, add as, match tempo. */
    std::array<float, 6> rowTop {};
    int rowCount = 5;
    juce::Rectangle<float> waveform, bpmBox;
    std::array<juce::Rectangle<float>, 3> channels;
    std::array<juce::Rectangle<float>, 6> fftSegments;
    std::array<juce::Rectangle<float>, 2> addAs;
    juce::Rectangle<float> matchTrack, matchHit; ///< empty outside the stand-alone app
    juce::Rectangle<float> scan, cancel;
    /** How the card is shown: the identity while it fits the roll, else scaled down as a whole
        (CardFit) so its title and its Scan and Cancel buttons stay inside the roll, labelled. */
    juce::AffineTransform fit;
};

/** The card as shown: every rectangle where it lies in the roll, `fit` already applied (what
    presses and the pointer are tested against). */
CardLayout layOutCard (int rollWidth, int rollHeight, float uiScale, bool standalone);
/** The card at full size, before `fit`: the painter draws these under `fit`. */
CardLayout layOutCardAtFullSize (int rollWidth, int rollHeight, float uiScale, bool standalone);
} // namespace glimmerkey::pianoroll::scanAudioCard
