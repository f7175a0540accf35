#pragma once

#include "voice/profile/VoiceProfile.h"

#include <juce_core/juce_core.h>

#include <array>

namespace glimmerkey::voice
{
/** One short vowel hold of the guided setup's VOWELS stage, as stored when it completes. Holds are
    numbered vowel x 2 + 1 for the high take, vowels in the order OO, OH, AH, EH, EE. */
struct VowelHold
{
    bool captured = false;
    std::array<float, 2> mapPos {};        ///< means of the two vowel-map coordinates, 0..1
    std::array<float, 2> formantMean {};   ///< mean F1 and F2 in Hz
    std::array<float, 2> formantSpread {}; ///< largest minus smallest F1 and F2
    std::array<float, 3> extra {};         ///< mean brightness, resonance and pitch in Hz
    std::array<float, 16> bands {};
};

constexpr int vowelHoldCount = 10;
using VowelHoldSet = std::array<VowelHold, vowelHoldCount>;

/** What the engine reads in one frame, as the hold capture uses it. */
struct VowelReading
{
    float mapX = 0.0f, mapY = 0.0f;  ///< normalised F1 and F2 readings
    float f1 = 0.0f, f2 = 0.0f;      ///< Hz, 0 when not found
    float pitchNote = 0.0f;          ///< MIDI note, 0 when none
    float brightness = 0.0f, reso = 0.0f;
    std::array<float, 16> bands {};
    bool bandsValid = false;         ///< the band block was read whole
};

/** The running sums of the hold being captured. */
struct VowelHoldAccumulator
{
    int frames = 0;
    int mapCount = 0;
    double mapSum[2] {};
    double f1Sum = 0.0, f1Min = 1e9, f1Max = 0.0;
    int f1Count = 0;
    double f2Sum = 0.0, f2Min = 1e9, f2Max = 0.0;
    int f2Count = 0;
    double brightnessSum = 0.0, resoSum = 0.0, pitchHzSum = 0.0;
    int bothCount = 0;
    std::array<double, 16> bandSums {};
    int bandFrames = 0;

    void reset() { *this = VowelHoldAccumulator {}; }
    /** Adds one loud frame; returns true when the hold has enough frames with both formants. */
    bool add (const VowelReading& reading);
    /** The hold these sums make (captured only when both formants were found). */
    VowelHold hold() const;
};

/** "OO low   F1 23%   F2 71%". */
juce::String vowelHoldText (const VowelHoldSet& holds, int position);
/** A positive value as a whole number, otherwise "--". */
juce::String formatOrDash (float value);
/** How many of the profile's ten spectral shapes have f0 > 0 and reps > 0. */
int countVowelTemplates (const VoiceProfile& profile) noexcept;

/** Folds the captured holds into the profile's five vowel entries. */
void commitVowelHolds (const VowelHoldSet& holds, VoiceProfile& profile);

struct VowelScore
{
    int score = -1; ///< -1 until all ten holds are captured
    juce::String verdict;
};
/** Grades a full pass (all ten holds captured) from the committed profile: wandering holds, the
    closest pair of vowels and how many high takes are clearly higher. */
VowelScore scoreVowelPass (const VowelHoldSet& holds, const VoiceProfile& profile);
} // namespace glimmerkey::voice
