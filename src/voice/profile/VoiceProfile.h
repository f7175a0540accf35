#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

namespace glimmerkey::voice
{
/** What calibration measured about one singer: the room's noise floor, quiet and loud levels, the
    gates and input gain derived from them, the trusted pitch range and, for five held vowels (OO,
    OH, AH, EH, EE), their formants, brightness, resonance, pitch and two averaged timbre shapes
    (low and high register). Stored as the XML element "VoiceProfile". */
struct VoiceProfile
{
    struct Shape
    {
        std::array<float, 16> v {};
        float f0 = 0.0f;
        int reps = 0;
    };
    struct Vowel
    {
        std::array<Shape, 2> shapes {};
        float f1 = 0.0f, f2 = 0.0f, f1Spread = 0.0f, f2Spread = 0.0f;
        float brightness = 0.0f, reso = 0.0f, f0 = 0.0f;
        int reps = 0;
    };

    static constexpr int vowelCount = 5;

    std::array<Vowel, vowelCount> vowels {};
    juce::String name;
    float noiseFloorDb = -100.0f;
    float quietPeakDb = 0.0f;
    float loudPeakDb = 0.0f;
    bool haveLevels = false;
    float gateOnDb = 0.0f;
    float gateOffDb = 0.0f;
    float loudFloorDb = 0.0f;
    float inputGainDb = 999.0f; ///< 900 or more: no gain stored
    bool haveChain = false;
    float pitchLoNote = 0.0f;
    float pitchHiNote = 0.0f;

    VoiceProfile() = default;
    VoiceProfile (const VoiceProfile&) = default;
    VoiceProfile& operator= (const VoiceProfile&) = default;
    VoiceProfile& operator= (VoiceProfile&& other) noexcept;

    std::unique_ptr<juce::XmlElement> createXml() const;
    /** Reads the element's attributes and children over this record (callers read into a fresh one). */
    void fromXml (const juce::XmlElement& element);

    static const char* vowelName (int index) noexcept;
};

/** Every vowel has holds and both formants. */
bool vowelCalibrationComplete (const VoiceProfile& profile) noexcept;
/** Where a formant frequency lies between two bounds on a log axis, 0..1. */
float formantAxisPosition (float value, float low, float high) noexcept;
/** "as in b-OO-t" and so on; out-of-range indexes give the first or last hint. */
const char* vowelHint (int index) noexcept;
} // namespace glimmerkey::voice
