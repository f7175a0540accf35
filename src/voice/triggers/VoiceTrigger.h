#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>

namespace glimmerkey::voice
{
/** The kinds of sound a trigger pad can be taught. Auto lets the pad's takes decide. */
enum TriggerType
{
    triggerAuto = 0,
    triggerKick,
    triggerSnare,
    triggerHiHat,
    triggerClick,
    triggerReject
};

/** One percussive trigger pad and what it was taught: up to 12 takes, each a feature vector of the
    hit (32 values from the engine), its peak and decision levels, its brightness and its audio,
    plus a running template of the first 16 features. A Reject pad learns noises that must stay
    silent. A value type kept in the voice panel's pad list and in drum kits. */
struct VoiceTrigger
{
    static constexpr int maxTakes = 12;
    static constexpr int featureCount = 32;
    static constexpr int templateSize = 16;
    static constexpr int thumbPoints = 48;
    using Features = std::array<float, featureCount>;

    juce::String name { "Trigger" };
    int note = 36;
    bool velocityFromHit = true;
    int takeCount = 0;
    std::array<float, maxTakes> takeDb {};
    std::array<float, templateSize> templ {};
    int templateCount = 0;
    juce::String samplePath;
    float simLo = 1.0f;
    std::array<Features, maxTakes> bank {};
    std::array<float, maxTakes> takeDbE {};
    std::array<float, thumbPoints> sampleThumb {};
    bool sampleThumbValid = false;
    std::array<float, maxTakes> takeBrightness {};
    float guardMs = 30.0f;
    int type = triggerAuto;
    bool cutSelf = false;
    std::array<juce::AudioBuffer<float>, maxTakes> takeAudio;
    std::array<bool, maxTakes> takeHasAudio {};

    /** The pad a kit without pads loads, and the panel's first pad. */
    static VoiceTrigger defaultKick();

    /** CLEAR: forgets every take and the template, keeps the pad's settings. */
    void clearTeaching();
    bool isReject() const noexcept { return type == triggerReject; }
};

/** "Kick", "Snare", "Hi-hat", "Click", "Reject"; "Auto" for anything else. */
juce::String triggerTypeName (int type);
/** The retrigger guard a kind of sound wants: 45 ms for a kick, 40 for a snare, 30 otherwise. */
float defaultGuardMs (int type) noexcept;
/** The kind the takes sound like (1..4), 0 with fewer than 2 takes. */
int classifyTriggerType (const VoiceTrigger& pad) noexcept;
/** The pad's type, or the guessed kind when it is Auto. */
int effectiveTriggerType (const VoiceTrigger& pad) noexcept;

/** A hit's level in dB: 20 log10 of the linear level, never below -60. */
float triggerLevelDb (float linear) noexcept;
/** How much the low bands outweigh the high ones: ((f0..f3) - (f12..f15)) / 4. */
float triggerTilt (const float* features) noexcept;
/** Cosine similarity of two vectors in double precision (denominator at least 1e-9). */
double triggerCosine (const float* a, const float* b, int count, const float* weights = nullptr) noexcept;

/** Cuts a take down to its hit: from 480 samples before the onset (10 % of the peak) to 2400
    samples after the tail (2 % of the peak). Leaves an empty buffer alone. */
void trimTakeAudio (juce::AudioBuffer<float>& take);
} // namespace glimmerkey::voice
