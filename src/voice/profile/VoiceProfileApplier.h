#pragma once

#include "voice/analysis/TrackerFrame.h"
#include "voice/profile/VoiceProfile.h"

#include <array>

namespace glimmerkey::voice
{
struct VoiceEngineSettings;
class VoiceInputControls;

/** What a voice profile sets on the voice engine and the analysis, worked out before anything is
    stored: the formant ranges, the brightness fit that predicts F2, the trusted pitch range, the
    calibrated vowel points, the vowel templates and (when the profile measured them) the gates. */
struct ProfileSettings
{
    float f1Low = 250.0f, f1High = 900.0f;
    float f2Low = 700.0f, f2High = 2500.0f;
    float brightF2Low = 700.0f, brightF2High = 2500.0f;
    float brightnessLow = 0.0f, brightnessHigh = 1.0f;
    float pitchLow = 36.0f, pitchHigh = 84.0f;
    /** Set only when every vowel is measured; engine order OO, EE, EH, AH, OH. */
    bool haveVowelPoints = false;
    std::array<float, 5> vowelF1 {}, vowelF2 {};
    TemplateBank templates;
    /** Set only when the profile's chain (gates, loudness floor, gain) is valid. */
    bool haveChain = false;
    float gateOn = 0.0f, gateOff = 0.0f; ///< linear
    float loudFloorDb = 0.0f, loudTopDb = 0.0f;
    bool haveGain = false;
    float inputGainDb = 0.0f;
};

/** Pure: the settings `profile` stands for. */
ProfileSettings deriveProfileSettings (const VoiceProfile& profile);
/** Stores every value of `settings` into the engine and the recorder, one atomic value at a time
    (the analysis thread reads them at any moment); the templates reach the analysis through its
    double-buffered bank. The gain is left alone while the recorder's auto gain runs. */
void storeProfileSettings (const ProfileSettings& settings, VoiceEngineSettings& engine, VoiceInputControls& recorder);
/** deriveProfileSettings, then storeProfileSettings. */
void applyVoiceProfile (const VoiceProfile& profile, VoiceEngineSettings& engine, VoiceInputControls& recorder);
} // namespace glimmerkey::voice
