/*
 * Turns a voice profile into engine and analysis settings in two steps. The derivation only
 * calculates: it sets the formant axes first, because the vowel points and the templates are
 * placed on them, and it does so only for a complete set of vowels. The storing step then writes
 * the result value by value into both tracker settings and the engine. What a profile lacks stays
 * at the defaults of the settings record, or is flagged so that the storing step passes over it.
 */
#include "voice/profile/VoiceProfileApplier.h"

#include "voice/engine/VoiceEngineSettings.h"
#include "voice/recorder/VoiceInputControls.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
// The engine numbers its vowel points OO, EE, EH, AH, OH; the profile keeps OO, OH, AH, EH, EE.
constexpr int engineVowelSlot[VoiceProfile::vowelCount] = { 0, 4, 3, 2, 1 };

bool vowelMeasured (const VoiceProfile::Vowel& v) noexcept { return v.reps > 0 && v.f1 > 0.0f && v.f2 > 0.0f; }

// -40 dB becomes 10 to the power -2, which is 0.01. At -100 dB or below the result is exactly 0.
float gateLevel (float db) noexcept { return db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f; }

// Works out which F2 range the singer's brightness range stands for. It takes logarithms of F2 and
// divides by 5, so it needs all five vowels with F2 above 0; the caller tests
// vowelCalibrationComplete first.
void fitBrightness (const VoiceProfile& profile, ProfileSettings& s)
{
    float bMin = 1.0e30f, bMax = -1.0e30f, f2Min = 1.0e30f, f2Max = 0.0f;
    for (const auto& v : profile.vowels)
    {
        bMin = std::min (bMin, v.brightness);
        bMax = std::max (bMax, v.brightness);
        f2Min = std::min (f2Min, v.f2);
        f2Max = std::max (f2Max, v.f2);
    }
    if (bMax - bMin < 0.05f)
    {
        // Brightness tells the vowels apart too little to predict F2: the measured span alone.
        if (f2Max > 1.5f * f2Min)
        {
            // The typical voices come this way, since their brightness is 0 for each vowel. The
            // adult male row gives 870 to 2290 Hz, as 2290 exceeds 1.5 * 870 = 1305. The
            // brightness ends keep their default 0 to 1.
            s.brightF2Low = f2Min;
            s.brightF2High = f2Max;
        }
        return;
    }
    // Least squares of ln F2 over brightness (clamped to 0..1) across the five vowels.
    double sw = 0.0, sww = 0.0, sl = 0.0, swl = 0.0;
    for (const auto& v : profile.vowels)
    {
        const double w = std::clamp (v.brightness, 0.0f, 1.0f), l = std::log ((double) v.f2);
        sw += w;
        sww += w * w;
        sl += l;
        swl += w * l;
    }
    const double d = 5.0 * sww - sw * sw;
    // Raw brightness can spread while the clamped values coincide: 1.1 to 1.3 all become 1, so d =
    // 5 * 5 - 5 * 5 = 0 and no slope can be divided out.
    if (std::abs (d) < 1.0e-9)
    {
        s.brightnessLow = bMin;
        s.brightnessHigh = bMax;
        return;
    }
    const double slope = (5.0 * swl - sw * sl) / d, intercept = (sl - slope * sw) / 5.0;
    // The fitted ends are widened where needed to take in the lowest and highest F2 actually
    // measured.
    const double lo = std::min ((double) f2Min, std::exp (slope * bMin + intercept));
    const double hi = std::max ((double) f2Max, std::exp (slope * bMax + intercept));
    // The four values are replaced together or not at all, because the F2 ends belong to the
    // brightness ends they were fitted at.
    if (hi > 1.5 * lo && lo > 200.0 && hi < 4500.0)
    {
        s.brightF2Low = (float) lo;
        s.brightF2High = (float) hi;
        s.brightnessLow = bMin;
        s.brightnessHigh = bMax;
    }
}
} // namespace

ProfileSettings deriveProfileSettings (const VoiceProfile& profile)
{
    ProfileSettings s;
    const bool all = vowelCalibrationComplete (profile);
    if (all)
    {
        float f1Min = 1.0e30f, f1Max = 0.0f, f2Min = 1.0e30f, f2Max = 0.0f;
        for (const auto& v : profile.vowels)
        {
            f1Min = std::min (f1Min, v.f1);
            f1Max = std::max (f1Max, v.f1);
            f2Min = std::min (f2Min, v.f2);
            f2Max = std::max (f2Max, v.f2);
        }
        // A margin either side, so the singer's own extremes do not sit on the ends of the axes.
        s.f1Low = f1Min / 1.12f;
        // For the adult male row the F1 axis runs from 270 / 1.12 = 241 Hz to 730 * 1.12 = 818 Hz.
        s.f1High = f1Max * 1.12f;
        s.f2Low = f2Min / 1.12f;
        s.f2High = f2Max * 1.12f;
        fitBrightness (profile, s);
    }

    // A range of one note or less, such as the 0 to 0 of a fresh profile, is ignored and 36 to 84
    // stays.
    if (profile.pitchHiNote > profile.pitchLoNote + 1.0f)
    {
        s.pitchLow = profile.pitchLoNote;
        s.pitchHigh = profile.pitchHiNote;
    }

    if (all)
    {
        s.haveVowelPoints = true;
        for (int i = 0; i < VoiceProfile::vowelCount; ++i)
        {
            const auto& v = profile.vowels[(size_t) i];
            // OH, for example, is 1 in the profile and goes to engine slot 4.
            const auto k = (size_t) engineVowelSlot[i];
            s.vowelF1[k] = formantAxisPosition (v.f1, s.f1Low, s.f1High);
            s.vowelF2[k] = formantAxisPosition (v.f2, s.f2Low, s.f2High);
        }
        auto& bank = s.templates;
        for (int i = 0; i < VoiceProfile::vowelCount; ++i)
        {
            const auto& v = profile.vowels[(size_t) i];
            if (! vowelMeasured (v))
                continue;
            for (const auto& shape : v.shapes)
            {
                // The negated test also turns away a pitch that is not a number. Once the bank is
                // full, further shapes are dropped.
                if (shape.reps <= 0 || ! (shape.f0 > 0.0f) || bank.count >= TemplateBank::maxTemplates)
                    continue;
                const auto t = (size_t) bank.count++;
                bank.vectors[t] = shape.v;
                bank.pitchHz[t] = shape.f0;
                bank.frontness[t] = formantAxisPosition (v.f2, s.f2Low, s.f2High);
                bank.openness[t] = formantAxisPosition (v.f1, s.f1Low, s.f1High);
                // The class is the profile's own vowel order, not the engine slot used for the
                // vowel points above.
                bank.classId[t] = i;
            }
        }
    }

    if (profile.haveChain)
    {
        s.haveChain = true;
        s.gateOn = gateLevel (profile.gateOnDb);
        s.gateOff = gateLevel (profile.gateOffDb);
        s.loudFloorDb = profile.loudFloorDb;
        s.loudTopDb = 0.0f;
        // The default gain of 999 therefore means that there is none to store.
        s.haveGain = profile.inputGainDb < 900.0f;
        s.inputGainDb = profile.inputGainDb;
    }
    return s;
}

void storeProfileSettings (const ProfileSettings& s, VoiceEngineSettings& engine, VoiceInputControls& recorder)
{
    // The settings every later analysis start copies, then the running analysis's own.
    auto& pending = recorder.pendingTrackerSettings();
    auto& live = recorder.liveTrackerSettings();
    const auto storeRanges = [&s] (auto& t) {
        t.f1LowHz.exchange (s.f1Low);
        t.f1HighHz.exchange (s.f1High);
        t.f2LowHz.exchange (s.f2Low);
        t.f2HighHz.exchange (s.f2High);
        t.f2PriorLowHz.exchange (s.brightF2Low);
        t.f2PriorHighHz.exchange (s.brightF2High);
        t.brightnessLow.exchange (s.brightnessLow);
        t.brightnessHigh.exchange (s.brightnessHigh);
    };
    storeRanges (pending);
    storeRanges (live);

    engine.pitchRangeLow.exchange (s.pitchLow);
    engine.pitchRangeHigh.exchange (s.pitchHigh);
    if (s.haveVowelPoints)
        for (size_t k = 0; k < 5; ++k)
        {
            engine.vowelPointF1[k].exchange (s.vowelF1[k]);
            engine.vowelPointF2[k].exchange (s.vowelF2[k]);
        }

    // The bank is handed over even when no shape was added, so that the templates change along
    // with the profile.
    pending.templates = s.templates;
    live.installTemplates (s.templates);

    // Without a measured chain the engine keeps the gates and loudness limits it has.
    if (s.haveChain)
    {
        engine.gateOn.exchange (s.gateOn);
        engine.gateOff.exchange (s.gateOff);
        engine.loudFloorDb.exchange (s.loudFloorDb);
        engine.loudTopDb.exchange (s.loudTopDb);
        if (s.haveGain && ! recorder.inputChain().autoGain.load())
            recorder.inputChain().inputGainDb.exchange (s.inputGainDb);
    }
}

void applyVoiceProfile (const VoiceProfile& profile, VoiceEngineSettings& engine, VoiceInputControls& recorder)
{
    storeProfileSettings (deriveProfileSettings (profile), engine, recorder);
}
} // namespace glimmerkey::voice
