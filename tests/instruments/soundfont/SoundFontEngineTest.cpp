#include "instruments/soundfont/MemoryFont.h"
#include "support/SignalMeasure.h"
#include "support/SoundFontBuilder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using Engine = instruments::SoundFontEngine;
using B = test::SoundFontBuilder;
namespace sf2 = test::sf2;

namespace
{
constexpr double engineRate = 44100.0;

std::unique_ptr<Engine> prepared (const B& builder, int voices = 32)
{
    auto engine = test::loadFont (builder.build());
    if (engine == nullptr)
        return nullptr;
    engine->outputSampleRate = (float) engineRate;
    engine->outputMode = Engine::blocks;
    engine->reserveVoices (voices);
    engine->maxVoices = voices;
    for (int ch = 0; ch < 16; ++ch)
        engine->channel (ch);
    return engine;
}

/** Renders n samples; returns the left channel. */
std::vector<float> render (Engine& engine, int n)
{
    std::vector<float> out ((std::size_t) n * 2);
    for (int done = 0; done < n; done += 512)
    {
        const int m = std::min (512, n - done);
        std::vector<float> block ((std::size_t) m * 2);
        engine.renderFloat (block.data(), m);
        std::copy (block.begin(), block.begin() + m, out.begin() + done);
    }
    out.resize ((std::size_t) n);
    return out;
}

int playing (const Engine& engine)
{
    int n = 0;
    for (const auto& v : engine.voicePool())
        n += v.isFree() ? 0 : 1;
    return n;
}

B withInstrumentZones (std::vector<B::Zone> zones)
{
    auto b = B::simple();
    b.instruments[0].zones = std::move (zones);
    return b;
}
} // namespace

TEST (SoundFontEngine, PlaysAtTheKeysPitchWithTheChannelsWheel)
{
    struct Case
    {
        int key, wheel;
        float range;
        double hz;
    };
    const Case cases[] {
        { 60, 8192, 2.0f, 100.0 },
        { 72, 8192, 2.0f, 200.0 },
        { 48, 8192, 2.0f, 50.0 },
        { 60, 16383, 2.0f, 100.0 * std::exp2 (2.0 / 12.0) },
        { 60, 0, 12.0f, 50.0 },
        { 67, 8192, 2.0f, 100.0 * std::exp2 (7.0 / 12.0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key * 100000 + c.wheel);
        auto engine = prepared (B::simple());
        ASSERT_NE (engine, nullptr);
        auto* ch = engine->channel (0);
        ch->pitchRange = c.range;
        ch->pitchWheel = (uint16_t) c.wheel;
        engine->activeChannel = 0;
        engine->noteOn (0, c.key, 1.0f);
        const auto out = render (*engine, 22050);
        EXPECT_NEAR (test::cents (test::measureFrequency (out.data() + 2048, 16384, engineRate), c.hz), 0.0, 1.0);
    }
}

TEST (SoundFontEngine, WheelAtCentreIsExactlyNoShift)
{
    Engine::Channel c;
    c.pitchRange = 2.0f;
    EXPECT_EQ (Engine::channelShift (c), 0.0);
    c.pitchWheel = 0;
    EXPECT_DOUBLE_EQ (Engine::channelShift (c), -2.0);
    c.pitchWheel = 16383;
    EXPECT_DOUBLE_EQ (Engine::channelShift (c), 2.0);
}

TEST (SoundFontEngine, LayersExclusiveClassesAndAFullPool)
{
    {
        auto engine = prepared (withInstrumentZones ({ { B::gen (sf2::sampleID, 0) }, { B::gen (sf2::pan, 200), B::gen (sf2::sampleID, 0) } }));
        engine->noteOn (0, 60, 1.0f);
        ASSERT_EQ (playing (*engine), 2);
        EXPECT_EQ (engine->voicePool()[0].layer, 0);
        EXPECT_EQ (engine->voicePool()[1].layer, 1);
        EXPECT_EQ (engine->voicePool()[0].playIndex, engine->voicePool()[1].playIndex);
    }
    {
        // Exclusive class 3: a new note cuts the earlier one quickly, but not its own layers.
        auto engine = prepared (withInstrumentZones ({ { B::gen (sf2::exclusiveClass, 3), B::gen (sf2::sampleID, 0) },
                                                      { B::gen (sf2::exclusiveClass, 3), B::gen (sf2::sampleID, 0) } }));
        engine->noteOn (0, 60, 1.0f);
        render (*engine, 512);
        engine->noteOn (0, 62, 1.0f);
        int cut = 0, sounding = 0;
        for (const auto& v : engine->voicePool())
        {
            if (v.isFree())
                continue;
            if (v.key == 60 && v.ampEnv.segment == Engine::VoiceEnvelope::release)
                ++cut;
            if (v.key == 62 && ! v.ampEnv.releasing())
                ++sounding;
        }
        EXPECT_EQ (cut, 2);
        EXPECT_EQ (sounding, 2);
        render (*engine, (int) (0.02 * engineRate));
        EXPECT_EQ (playing (*engine), 2); // the cut voices are gone within 10 ms
    }
    {
        auto engine = prepared (B::simple(), 8);
        for (int k = 0; k < 8; ++k)
            engine->noteOn (0, 40 + k, 1.0f);
        engine->noteOn (0, 70, 1.0f); // none in release: not played, nothing cut
        EXPECT_EQ (playing (*engine), 8);
        for (const auto& v : engine->voicePool())
            EXPECT_NE (v.key, 70);
        engine->channelNoteOff (0, 41);
        engine->noteOn (0, 71, 1.0f); // the released voice is taken over
        EXPECT_EQ (engine->voicePool()[1].key, 71);
    }
}

TEST (SoundFontEngine, SustainPedalHoldsNotesUntilItRises)
{
    auto engine = prepared (B::simple());
    engine->channelControl (0, 64, 127);
    engine->noteOn (0, 60, 1.0f);
    engine->channelNoteOff (0, 60);
    EXPECT_FALSE (engine->voicePool()[0].ampEnv.releasing());
    EXPECT_EQ (engine->voicePool()[0].held, 1);
    engine->channelNoteOff (0, 60); // a second note-off leaves the held voice alone
    EXPECT_FALSE (engine->voicePool()[0].ampEnv.releasing());
    engine->channelControl (0, 64, 0);
    EXPECT_TRUE (engine->voicePool()[0].ampEnv.releasing());
}

TEST (SoundFontEngine, LoopWhileHeldPlaysOnToTheEndAfterRelease)
{
    auto b = B::simple();
    b.instruments[0].zones = { { B::gen (sf2::sampleModes, 3), B::gen (sf2::releaseVolEnv, 2400), B::gen (sf2::sampleID, 0) } };
    b.samples[0].loopStart = 441;
    b.samples[0].loopEnd = 882;
    auto engine = prepared (b);
    engine->noteOn (0, 60, 1.0f);
    render (*engine, 44100); // a second: far past the sample's 4410 samples, still looping
    ASSERT_EQ (playing (*engine), 1);
    EXPECT_LT (engine->voicePool()[0].position, 883.0);
    engine->channelNoteOff (0, 60);
    render (*engine, 4096); // the release lasts 4 s, but the sample ends after about 3600 samples
    EXPECT_EQ (playing (*engine), 0);
}

TEST (SoundFontEngine, VelocityScalesTheLevelLinearly)
{
    double level[2] {};
    for (int i = 0; i < 2; ++i)
    {
        auto engine = prepared (B::simple());
        engine->noteOn (0, 60, i == 0 ? 1.0f : 0.5f);
        const auto out = render (*engine, 8192);
        level[i] = test::rms (out.data() + 4096, 4096);
    }
    EXPECT_NEAR (level[1] / level[0], 0.5, 0.01);
}

TEST (SoundFontEngine, ModulatorsRunOnlyWhenTheyHaveATarget)
{
    {
        auto engine = prepared (B::simple());
        engine->noteOn (0, 60, 1.0f);
        const auto before = engine->voicePool()[0].modEnv.samplesUntilNext;
        render (*engine, 1024);
        EXPECT_EQ (engine->voicePool()[0].modEnv.samplesUntilNext, before);
        EXPECT_FALSE (engine->voicePool()[0].lowpass.active); // 13500 cents and above: unfiltered
    }
    {
        auto engine = prepared (withInstrumentZones ({ { B::gen (sf2::initialFilterFc, 8000), B::gen (sf2::modEnvToPitch, 100),
                                                         B::gen (sf2::sampleID, 0) } }));
        engine->noteOn (0, 60, 1.0f);
        EXPECT_TRUE (engine->voicePool()[0].lowpass.active);
        const auto before = engine->voicePool()[0].modEnv.samplesUntilNext;
        render (*engine, 1024);
        EXPECT_NE (engine->voicePool()[0].modEnv.samplesUntilNext, before);
    }
}

TEST (SoundFontEngine, ReleaseFadesOutAndFreesTheVoice)
{
    auto engine = prepared (withInstrumentZones ({ { B::gen (sf2::sampleModes, 1), B::gen (sf2::releaseVolEnv, -1200), B::gen (sf2::sampleID, 0) } }));
    engine->noteOn (0, 60, 1.0f);
    render (*engine, 4096);
    engine->channelNoteOff (0, 60);
    const auto tail = render (*engine, 22050); // release 0.5 s
    EXPECT_GT (test::rms (tail.data(), 1024), 0.1);
    EXPECT_LT (test::rms (tail.data() + 20000, 1024), 0.001);
    render (*engine, 4096);
    EXPECT_EQ (playing (*engine), 0);
}
