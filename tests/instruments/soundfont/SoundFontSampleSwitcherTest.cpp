/*
 * Checks how the engine hands a bent note over from one recording to another while it sounds.
 * twoRegions supplies a font with two candidates, playBent sets the engine up, starts key 60
 * already bent and renders it, and sounding lists the voices still in use. The tests then read the
 * region, fade state and pitch of the survivors. The gain test needs no engine, and the timing
 * test renders block by block itself.
 */
#include "instruments/soundfont/MemoryFont.h"
#include "support/SignalMeasure.h"
#include "support/SoundFontBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey;
using Engine = instruments::SoundFontEngine;
using B = test::SoundFontBuilder;
namespace sf2 = test::sf2;

namespace
{
constexpr double switcherRate = 44100.0;

/** Two looped sines: keys up to 62 play one recorded at 60 (100 Hz), keys from 63 one recorded at
    63 (120 Hz, tuned 16 cents down so it sounds at key 63's pitch). */
B twoRegions (bool upperLoops = true)
{
    // The new sample is addressed as index 1 below, so simple() has to supply exactly one sample,
    // the 100 Hz one.
    auto b = B::simple();
    B::Sample upper;
    upper.data = B::sine (4410, 12);
    upper.pitch = 63;
    upper.correction = -16;
    // The loop spans all 4410 samples, which hold 12 whole cycles, so it joins without a jump.
    upper.loopEnd = 4410;
    b.samples.push_back (upper);
    b.instruments[0].zones = { { B::range (sf2::keyRange, 0, 62), B::gen (sf2::sampleModes, 1), B::gen (sf2::sampleID, 0) },
                               { B::range (sf2::keyRange, 63, 127), B::gen (sf2::sampleModes, upperLoops ? 1 : 0),
                                 B::gen (sf2::sampleID, 1) } };
    return b;
}

// Owns the engine along with its output, because the pointers from sounding() lead into that
// engine's voice pool.
struct Bent
{
    std::unique_ptr<Engine> engine;
    std::vector<float> out;
};

/** Key 60 on channel 0 bent by `semitones` (range 12) with switching on, rendered for `seconds`. */
Bent playBent (const B& builder, double semitones, double seconds, int voices = 8)
{
    Bent result;
    result.engine = test::loadFont (builder.build());
    auto& e = *result.engine;
    e.outputSampleRate = (float) switcherRate;
    e.outputMode = Engine::mono;
    e.reserveVoices (voices);
    e.maxVoices = voices;
    e.buildLevelTable();
    e.switchingEnabled = 1;
    e.crossfadeSeconds = 0.05f;
    auto* ch = e.channel (0);
    ch->pitchRange = 12.0f;
    // The wheel is centred on 8192: 3 semitones give 10240. Keep the bend below 12, which would
    // give 16384, one past the 14-bit range.
    ch->pitchWheel = (uint16_t) std::lround (8192 + semitones / 12.0 * 8192);
    e.activeChannel = 0;
    e.noteOn (0, 60, 1.0f);
    const int n = (int) (seconds * switcherRate);
    result.out.resize ((std::size_t) n);
    for (int done = 0; done < n; done += 256)
        e.renderFloat (result.out.data() + done, std::min (256, n - done));
    return result;
}

// A crossfade shows up here as two voices. The pointers must not outlive the engine.
std::vector<const Engine::Voice*> sounding (const Engine& e)
{
    std::vector<const Engine::Voice*> voices;
    for (const auto& v : e.voicePool())
        if (! v.isFree())
            voices.push_back (&v);
    return voices;
}
} // namespace

TEST (SoundFontSampleSwitcher, ABendPastTheHysteresisHandsTheNoteToTheNearestRecording)
{
    const auto bent = playBent (twoRegions(), 3.0, 0.6);
    const auto voices = sounding (*bent.engine);
    ASSERT_EQ (voices.size(), 1u); // the old voice faded out and was freed
    EXPECT_EQ (voices[0]->region->pitchKeycenter, 63);
    EXPECT_EQ (voices[0]->crossfadeState, 0);
    // The note keeps its bent pitch through the hand-over.
    const double expected = 100.0 * std::exp2 (3.0 / 12.0);
    // Expected is 118.92 Hz. Ignoring the upper sample's correction would give 120 Hz, about 16
    // cents sharp and well outside the limit.
    EXPECT_NEAR (test::cents (test::measureFrequency (bent.out.data() + 20000, 6000, switcherRate), expected), 0.0, 3.0);
}

TEST (SoundFontSampleSwitcher, SmallBendsMismatchedLoopsAndAFullPoolKeepTheVoice)
{
    struct Case
    {
        const char* name;
        B font;
        double bend;
        int voices;
    };
    // Each case removes one condition for switching: 60.4 is still nearest to 60, the upper sample
    // has no loop, or a pool of one has no slot for the incoming voice.
    const Case cases[] {
        { "a bend of 0.4 semitone", twoRegions(), 0.4, 8 },
        { "a candidate that does not loop", twoRegions (false), 3.0, 8 },
        { "no free slot", twoRegions(), 3.0, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bent = playBent (c.font, c.bend, 0.5, c.voices);
        const auto voices = sounding (*bent.engine);
        ASSERT_EQ (voices.size(), 1u);
        EXPECT_EQ (voices[0]->region->pitchKeycenter, 60);
        EXPECT_GT (test::rms (bent.out.data() + 20000, 2000), 0.1); // still sounding
    }
}

TEST (SoundFontSampleSwitcher, CrossfadeGainsFollowTheCorrelation)
{
    Engine::Voice in, out;
    in.crossfadeState = 1;
    out.crossfadeState = -1;
    // Steps of 0.125 are exact in float, so the loop does reach 1.0.
    for (float x = 0.0f; x <= 1.0f; x += 0.125f)
    {
        in.correlation = out.correlation = 1.0f;
        EXPECT_NEAR (Engine::crossfadeCurve (in, x) + Engine::crossfadeCurve (out, x), 1.0f, 1e-6f);
        // At 0.5 the squares of the gains sum to 1, so halfway both are 0.707 instead of adding up
        // to 1.
        in.correlation = out.correlation = 0.5f;
        EXPECT_NEAR (Engine::crossfadeCurve (in, x), std::sin (x * juce::MathConstants<float>::halfPi), 1e-6f);
        EXPECT_NEAR (Engine::crossfadeCurve (out, x), std::cos (x * juce::MathConstants<float>::halfPi), 1e-6f);
    }
}

TEST (SoundFontSampleSwitcher, TheCrossfadeLastsItsSetTime)
{
    // Zero seconds starts the note but renders nothing, so the longer fade is set before the first
    // block.
    auto bent = playBent (twoRegions(), 3.0, 0.0);
    auto& e = *bent.engine;
    e.crossfadeSeconds = 0.2f;
    std::vector<float> block (256);
    int rendered = 0, fadeStart = -1, fadeEnd = -1;
    while (rendered < (int) switcherRate && fadeEnd < 0)
    {
        e.renderFloat (block.data(), 256);
        rendered += 256;
        const auto voices = sounding (e);
        if (voices.size() == 2 && fadeStart < 0)
            fadeStart = rendered;
        // One voice also sounds before the fade, hence the check that it has begun.
        if (fadeStart >= 0 && voices.size() == 1)
            fadeEnd = rendered;
    }
    ASSERT_GE (fadeStart, 0);
    ASSERT_GE (fadeEnd, 0);
    // Both ends are only seen at block boundaries, so the limit is one and a half blocks, about
    // 8.7 ms.
    EXPECT_NEAR ((fadeEnd - fadeStart) / switcherRate, 0.2, 256.0 / switcherRate * 1.5);
}
