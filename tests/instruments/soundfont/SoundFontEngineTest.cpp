#include "instruments/soundfont/MemoryFont.h"
#include "support/SignalMeasure.h"
#include "support/SoundFontBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
        engine->channelNoteOff (0, 41);
        engine->noteOn (0, 71, 1.0f); // the released voice is taken over before any sounding one
        EXPECT_EQ (engine->voicePool()[1].key, 71);
        EXPECT_EQ (engine->voicePool()[0].key, 40);
    }
}

TEST (SoundFontEngine, AFullPoolTakesOverTheOldestNote)
{
    const auto keys = [] (const Engine& engine) {
        std::vector<int> held;
        for (const auto& v : engine.voicePool())
            if (! v.isFree())
                held.push_back (v.key);
        std::sort (held.begin(), held.end());
        return held;
    };
    {
        SCOPED_TRACE ("one voice a note: the oldest of eight held notes gives way");
        auto engine = prepared (B::simple(), 8);
        for (int k = 0; k < 8; ++k)
            engine->noteOn (0, 40 + k, 1.0f);
        engine->noteOn (0, 70, 1.0f);
        EXPECT_EQ (keys (*engine), (std::vector<int> { 41, 42, 43, 44, 45, 46, 47, 70 }));
        engine->noteOn (0, 71, 1.0f);
        EXPECT_EQ (keys (*engine), (std::vector<int> { 42, 43, 44, 45, 46, 47, 70, 71 }));
    }
    {
        SCOPED_TRACE ("two layers a note: both layers of the oldest note make room for the new one");
        auto engine = prepared (withInstrumentZones ({ { B::gen (sf2::sampleID, 0) }, { B::gen (sf2::pan, 200), B::gen (sf2::sampleID, 0) } }), 4);
        engine->noteOn (0, 60, 1.0f);
        engine->noteOn (0, 62, 1.0f);
        engine->noteOn (0, 64, 1.0f);
        EXPECT_EQ (keys (*engine), (std::vector<int> { 62, 62, 64, 64 }));
        render (*engine, 512);
        EXPECT_EQ (playing (*engine), 4);
    }
    {
        SCOPED_TRACE ("a note the pedal holds after its note-off goes before an older note still held down");
        auto engine = prepared (B::simple(), 3);
        engine->noteOn (0, 40, 1.0f);
        engine->channelControl (0, 64, 127);
        engine->noteOn (0, 41, 1.0f);
        engine->channelNoteOff (0, 41);
        engine->noteOn (0, 42, 1.0f);
        engine->noteOn (0, 43, 1.0f);
        EXPECT_EQ (keys (*engine), (std::vector<int> { 40, 42, 43 }));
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

namespace
{
/** The steady level in dB of key 60 at `velocity` (1..127) in the font. */
double levelDb (const B& font, int velocity)
{
    auto engine = prepared (font);
    engine->noteOn (0, 60, (float) velocity / 127.0f);
    const auto out = render (*engine, 8192);
    return 20.0 * std::log10 (test::rms (out.data() + 4096, 4096));
}

constexpr uint16_t velocitySource = 0x0502, velocityToAttenuation = sf2::initialAttenuation;
} // namespace

TEST (SoundFontEngine, VelocityFollowsTheDefaultConcaveCurveUnlessAZoneSetsItsAmount)
{
    // The format's default: 960 cB of the negative concave velocity curve, 40 dB per decade of
    // velocity (a velocity of 40 plays about 20 dB under 127).
    const auto plain = B::simple();
    auto flat = B::simple(); // the instrument's own modulator of the same kind turns it off
    flat.instruments[0].modulators = { { { velocitySource, velocityToAttenuation, 0, 0, 0 } } };
    auto halfByPreset = B::simple(); // a preset's adds: -480 leaves half of it
    halfByPreset.presets[0].modulators = { { { velocitySource, velocityToAttenuation, -480, 0, 0 } } };
    auto otherModulator = B::simple(); // another source (velocity, linear) is no override
    otherModulator.instruments[0].modulators = { { { 0x0102, velocityToAttenuation, 0, 0, 0 } } };
    struct Case
    {
        const char* font;
        const B& builder;
        double dbPerDecade;
    };
    const Case cases[] = { { "default", plain, 40.0 }, { "instrument sets 0", flat, 0.0 }, { "preset adds -480", halfByPreset, 20.0 },
                           { "another source", otherModulator, 40.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.font);
        const double top = levelDb (c.builder, 127);
        for (const int velocity : { 100, 64, 40, 10 })
        {
            SCOPED_TRACE (velocity);
            EXPECT_NEAR (levelDb (c.builder, velocity) - top, c.dbPerDecade * std::log10 (velocity / 127.0), 0.15);
        }
    }
    EXPECT_FLOAT_EQ (Engine::negativeConcave (127), 0.0f);
    EXPECT_FLOAT_EQ (Engine::negativeConcave (0), 1.0f);
    EXPECT_NEAR (Engine::negativeConcave (1) * 96.0f, 84.2f, 0.05f); // velocity 1 plays 84 dB down
}

TEST (SoundFontEngine, SoftNotesCloseTheFilterOnlyWhenTheFontSaysSoAndTheModWheelAddsVibrato)
{
    // No default modulator moves the cutoff with velocity: a soft note of a plain font plays as
    // bright as a loud one (General MIDI fonts make soft notes duller with velocity-split zones of
    // lower cutoffs). A zone's own velocity-to-cutoff modulator does close it, a preset's adds.
    constexpr uint16_t velocityLinear = 0x0102;
    auto byInstrument = B::simple();
    byInstrument.instruments[0].modulators = { { { velocityLinear, sf2::initialFilterFc, -2400, 0, 0 } } };
    auto byPresetToo = byInstrument;
    byPresetToo.presets[0].modulators = { { { velocityLinear, sf2::initialFilterFc, -1200, 0, 0 } } };
    struct Case
    {
        const char* font;
        const B& builder;
        float amount;
    };
    const auto plain = B::simple();
    const Case cases[] = { { "no modulator", plain, 0.0f }, { "instrument's -2400", byInstrument, -2400.0f },
                           { "preset adds -1200", byPresetToo, -3600.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.font);
        auto engine = prepared (c.builder);
        engine->noteOn (0, 60, 1.0f);
        EXPECT_FALSE (engine->voicePool()[0].lowpass.active); // full velocity: the cutoff stays at 13500 cents
        engine->noteOn (0, 64, 40.0f / 127.0f);
        const auto& soft = engine->voicePool()[1];
        EXPECT_NEAR (soft.filterFcOffset, c.amount * (1.0f - 40.0f / 127.0f), 0.01f);
        EXPECT_EQ (soft.lowpass.active, c.amount != 0.0f);
    }

    auto engine = prepared (B::simple());
    engine->noteOn (0, 60, 1.0f);
    engine->noteOn (0, 64, 40.0f / 127.0f);
    EXPECT_EQ (engine->voicePool()[1].vibratoCents, 0.0f);
    engine->channelControl (0, 1, 127);
    EXPECT_FLOAT_EQ (engine->voicePool()[0].vibratoCents, 50.0f);
    engine->channelControl (0, 1, 0);
    EXPECT_FLOAT_EQ (engine->voicePool()[1].vibratoCents, 0.0f);
}

TEST (SoundFontEngine, TheModulationEnvelopesShortestSegmentsLastAMillisecond)
{
    // A pitch envelope left at the shortest delay, attack, hold and decay (-12000 timecents: 43
    // samples at 44.1 kHz) falling to a sustain of 0: it waits, rises, holds its peak and falls,
    // each for a millisecond, rather than being over before the first sample.
    auto engine = prepared (withInstrumentZones ({ { B::gen (sf2::sampleModes, 1), B::gen (sf2::modEnvToPitch, 1200),
                                                     B::gen (sf2::sustainModEnv, 1000), B::gen (sf2::sampleID, 0) } }));
    engine->noteOn (0, 60, 1.0f);
    const struct
    {
        int samples;
        double level;
    } cases[] { { 43, 0.0 }, { 65, 0.88 }, { 86, 1.0 }, { 108, 1.0 }, { 129, 1.0 }, { 150, 0.51 }, { 172, 0.0 }, { 200, 0.0 } };
    int rendered = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.samples);
        render (*engine, c.samples - rendered);
        rendered = c.samples;
        EXPECT_NEAR (engine->voicePool()[0].modEnv.level, c.level, 0.03);
    }
}

TEST (SoundFontEngine, APitchDropKeepsTheFormatsTimelineThroughTheSubBlocks)
{
    // An octave's drop over 0.3 s after the shortest delay, attack and hold (a millisecond each,
    // 43 samples: none ends on a 64-sample sub-block): the note plays the sweep's pitch at each
    // moment. Segments that ran on to the end of a sub-block, and a pitch held from each
    // sub-block's start, played the drop late, over 8 cents sharp all along it.
    auto engine = prepared (withInstrumentZones ({ { B::gen (sf2::sampleModes, 1), B::gen (sf2::modEnvToPitch, 1200),
                                                     B::gen (sf2::decayModEnv, -2084), B::gen (sf2::sustainModEnv, 1000),
                                                     B::gen (sf2::sampleID, 0) } }));
    engine->noteOn (0, 60, 1.0f);
    const int n = (int) (0.45 * engineRate);
    const auto out = render (*engine, n);

    const double segment = std::exp2 (-10.0), decay = std::exp2 (-2084.0 / 1200.0);
    const auto envelope = [&] (double t) {
        if (t < segment)
            return 0.0;
        if (t < 2.0 * segment)
            return std::max (0.0, 1.0 + 40.0 / 96.0 * std::log10 (std::max (1.0e-9, (t - segment) / segment)));
        if (t < 3.0 * segment)
            return 1.0;
        return std::max (0.0, 1.0 - (t - 3.0 * segment) / decay);
    };
    // The timeline's cycles of the 100 Hz recording from the note-on to a moment.
    const auto cyclesUpTo = [&] (double moment) {
        const double dt = 1.0 / (engineRate * 16.0);
        double cycles = 0.0;
        for (double t = 0.0; t < moment; t += dt)
            cycles += 100.0 * std::exp2 (envelope (std::min (moment, t + dt / 2.0))) * std::min (dt, moment - t);
        return cycles;
    };
    // The rendered pitch between the sine's rising crossings in a stretch against the timeline's
    // over the same span: down the drop, at its end and after it.
    for (const double from : { 0.05, 0.14, 0.28, 0.34 })
    {
        SCOPED_TRACE (from);
        std::vector<double> crossings;
        for (int i = (int) (from * engineRate); i < (int) ((from + 0.04) * engineRate); ++i)
            if (out[(std::size_t) i - 1] < 0.0f && out[(std::size_t) i] >= 0.0f)
                crossings.push_back (((i - 1) + out[(std::size_t) i - 1] / (double) (out[(std::size_t) i - 1] - out[(std::size_t) i])) / engineRate);
        ASSERT_GE (crossings.size(), 3u);
        const double first = crossings.front(), last = crossings.back();
        const double rendered = (double) (crossings.size() - 1) / (last - first);
        const double timeline = (cyclesUpTo (last) - cyclesUpTo (first)) / (last - first);
        EXPECT_NEAR (test::cents (rendered, timeline), 0.0, 0.5);
    }
}

TEST (SoundFontEngine, AResonancePeaksAtTheCutoffOverAPassbandItLowersByHalfItsHeight)
{
    // The 100 Hz sine under the low-pass, against the same note unfiltered. No resonance is the
    // flat response, 3 dB down at its cutoff; each centibel of resonance lifts the peak by a tenth
    // of a dB over the passband and lowers the passband by half that, filter on or off.
    constexpr int atTheTone = 4336, farAbove = 13000, off = 13500; // cents: 100 Hz, 14.5 kHz, unfiltered
    const auto levelOf = [] (int cutoff, int resonance) {
        auto engine = prepared (withInstrumentZones ({ { B::gen (sf2::sampleModes, 1), B::gen (sf2::initialFilterFc, cutoff),
                                                         B::gen (sf2::initialFilterQ, resonance), B::gen (sf2::sampleID, 0) } }));
        engine->noteOn (0, 60, 1.0f);
        const auto out = render (*engine, (int) (2.0 * engineRate));
        return 20.0 * std::log10 (test::rms (out.data() + (int) (1.5 * engineRate), (int) (0.5 * engineRate)));
    };
    const double dry = levelOf (off, 0);
    const struct
    {
        int cutoff, resonance;
        double db;
    } cases[] { { off, 100, -5.0 },      { farAbove, 0, 0.0 },     { farAbove, 200, -10.0 }, { atTheTone, 0, -3.01 },
                { atTheTone, 100, 1.99 }, { atTheTone, 200, 6.99 }, { atTheTone, 400, 16.99 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "cutoff " << c.cutoff << " resonance " << c.resonance);
        EXPECT_NEAR (levelOf (c.cutoff, c.resonance) - dry, c.db, 0.2);
    }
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

TEST (SoundFontEngine, ModulationEnvelopeRisesConvexOverTheFontsAttackAtEveryVelocity)
{
    // A 1 s attack (0 timecents) to a sustain at the peak: the format's convex curve is past 0.58
    // a tenth of the way in and at 0.875 halfway, where a linear rise would be at 0.1 and 0.5,
    // and a soft and a hard note take the same time over it.
    const auto font = withInstrumentZones ({ { B::gen (sf2::sampleModes, 1), B::gen (sf2::modEnvToPitch, 1200),
                                               B::gen (sf2::attackModEnv, 0), B::gen (sf2::sustainModEnv, 0),
                                               B::gen (sf2::releaseModEnv, 0), B::gen (sf2::sampleID, 0) } });
    const struct
    {
        double seconds, level;
    } cases[] { { 0.01, 0.167 }, { 0.1, 0.583 }, { 0.25, 0.749 }, { 0.5, 0.875 }, { 0.9, 0.981 }, { 1.2, 1.0 } };
    for (const float velocity : { 1.0f, 0.3f })
    {
        SCOPED_TRACE (velocity);
        auto engine = prepared (font);
        engine->noteOn (0, 60, velocity);
        render (*engine, 64); // its shortest delay, a millisecond, ends in the first control block
        int rendered = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.seconds);
            const int upTo = (int) (c.seconds * engineRate);
            render (*engine, upTo - rendered);
            rendered = upTo;
            EXPECT_NEAR (engine->voicePool()[0].modEnv.level, c.level, 0.01);
        }
    }
    // Released a tenth into the attack, the envelope falls from where the curve had reached.
    auto engine = prepared (font);
    engine->noteOn (0, 60, 1.0f);
    render (*engine, 64 + 4416);
    engine->channelNoteOff (0, 60);
    render (*engine, 64);
    EXPECT_NEAR (engine->voicePool()[0].modEnv.level, 0.583, 0.01);
}

TEST (SoundFontEngine, VolumeEnvelopeFalls100DecibelsOverItsDecayAndReleaseTimes)
{
    // Decay 1 s toward a sustain 40 dB down, release 1 s: the level falls at a constant 100 dB a
    // second in both, so the decay reaches the sustain after 0.4 s and a release from the
    // sustain ends 0.6 s after the note-off, at -100 dB.
    auto engine = prepared (withInstrumentZones ({ { B::gen (sf2::sampleModes, 1), B::gen (sf2::decayVolEnv, 0),
                                                     B::gen (sf2::sustainVolEnv, 400), B::gen (sf2::releaseVolEnv, 0),
                                                     B::gen (sf2::sampleID, 0) } }));
    engine->noteOn (0, 60, 1.0f);
    const auto rate = (int) engineRate;
    const auto decay = render (*engine, rate);
    const auto dbAt = [&] (const std::vector<float>& x, double seconds) {
        return 20.0 * std::log10 (test::rms (x.data() + (int) (seconds * rate), 441) + 1e-12); // one cycle
    };
    const double full = dbAt (decay, 0.0);
    const struct
    {
        double seconds, expectedDb;
    } decayCases[] { { 0.1, -10.0 }, { 0.2, -20.0 }, { 0.3, -30.0 }, { 0.6, -40.0 }, { 0.85, -40.0 } };
    for (const auto& c : decayCases)
    {
        SCOPED_TRACE (c.seconds);
        EXPECT_NEAR (dbAt (decay, c.seconds) - full, c.expectedDb, 1.5);
    }
    engine->channelNoteOff (0, 60);
    const auto release = render (*engine, (int) (0.55 * rate));
    const struct
    {
        double seconds, expectedDb;
    } releaseCases[] { { 0.1, -50.0 }, { 0.3, -70.0 }, { 0.45, -85.0 } };
    for (const auto& c : releaseCases)
    {
        SCOPED_TRACE (c.seconds);
        EXPECT_NEAR (dbAt (release, c.seconds) - full, c.expectedDb, 1.5);
    }
    EXPECT_EQ (playing (*engine), 1);
    render (*engine, (int) (0.06 * rate));
    EXPECT_EQ (playing (*engine), 0);
}

TEST (SoundFontEngine, AVoiceDecayedToSilenceFreesItsSlot)
{
    // A piano-like note: it decays to nothing within 0.1 s however long it is held or pedalled.
    auto engine = prepared (withInstrumentZones ({ { B::gen (sf2::sampleModes, 1), B::gen (sf2::decayVolEnv, -3986),
                                                     B::gen (sf2::sustainVolEnv, 1000), B::gen (sf2::sampleID, 0) } }));
    engine->channelControl (0, 64, 127);
    engine->noteOn (0, 60, 1.0f);
    engine->channelNoteOff (0, 60);
    render (*engine, 2048);
    EXPECT_EQ (playing (*engine), 1);
    render (*engine, 4410);
    EXPECT_EQ (playing (*engine), 0);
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

TEST (SoundFontEngine, TuningOutOfRangeIsHeldWithinReachOfTheRoot)
{
    // Generators past the format's ranges, summed over preset and instrument, and modulation on
    // top: the pitch a voice plays stays within maxPitchShift of its root, and its step is finite.
    auto loopSample = [] (B b)
    {
        b.samples[0].data = B::sine (80, 1);
        b.samples[0].loopEnd = 80;
        return b;
    };
    struct Case
    {
        const char* name;
        B font;
    };
    auto coarse = loopSample (withInstrumentZones ({ { B::gen (sf2::coarseTune, 1000), B::gen (sf2::sampleModes, 1), B::gen (sf2::sampleID, 0) } }));
    coarse.presets[0].zones = { { B::gen (sf2::coarseTune, 1000), B::gen (sf2::instrument, 0) } };
    const Case cases[] = {
        { "scale tuning 1200", loopSample (withInstrumentZones ({ { B::gen (sf2::scaleTuning, 1200), B::gen (sf2::sampleModes, 1), B::gen (sf2::sampleID, 0) } })) },
        { "coarse tune 1000 twice", coarse },
        { "modulation envelope to pitch", loopSample (withInstrumentZones ({ { B::gen (sf2::scaleTuning, 1200), B::gen (sf2::modEnvToPitch, 12000),
                                                                              B::gen (sf2::sampleModes, 1), B::gen (sf2::sampleID, 0) } })) },
        { "root key past the keyboard", loopSample (withInstrumentZones ({ { B::gen (sf2::overridingRootKey, 30000), B::gen (sf2::sampleModes, 1), B::gen (sf2::sampleID, 0) } })) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = prepared (c.font);
        ASSERT_NE (engine, nullptr);
        engine->activeChannel = 0;
        for (int key : { 0, 96, 127 })
            engine->noteOn (0, key, 1.0f);
        const auto out = render (*engine, 4096);
        EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (float x) { return std::isfinite (x); }));
        for (const auto& v : engine->voicePool())
        {
            if (v.isFree())
                continue;
            const double root = v.region->pitchKeycenter;
            EXPECT_LE (std::abs (v.pitchCents / 100.0 - root), Engine::maxPitchShift);
            EXPECT_TRUE (std::isfinite (Engine::stepAt (v, v.pitchCents + 1.0e9)));
            EXPECT_LE (Engine::stepAt (v, 1.0e9), std::exp2 (Engine::maxPitchShift / 12.0) * 44100.0 / engineRate * (1.0 + 1.0e-9));
            EXPECT_TRUE (std::isfinite (v.position));
        }
    }
}

TEST (SoundFontEngine, VoicesRenderedInGroupsSoundAsEachRenderedAlone)
{
    // Voices render in groups of four, their filters side by side; with sample switching on they
    // render one by one (nothing here bends, so nothing switches). The two must agree to the bit:
    // five notes filtered at cutoffs of their own that follow their modulation envelopes, ending at different
    // moments inside a block (a short release), in both output layouts.
    constexpr uint16_t modEnvToFilterFc = 11;
    auto font = withInstrumentZones ({ { B::gen (sf2::sampleModes, 1), B::gen (sf2::initialFilterFc, 7000),
                                         B::gen (sf2::initialFilterQ, 60), B::gen (modEnvToFilterFc, 1800),
                                         B::gen (sf2::attackModEnv, -2000), B::gen (sf2::releaseVolEnv, -3000),
                                         B::gen (sf2::sampleID, 0) } });
    font.instruments[0].modulators = { { { 0x0102, sf2::initialFilterFc, -2400, 0, 0 } } }; // a cutoff per velocity
    for (const auto mode : { Engine::blocks, Engine::interleaved })
    {
        SCOPED_TRACE (mode == Engine::blocks ? "blocks" : "interleaved");
        std::vector<float> outputs[2];
        for (int alone = 0; alone < 2; ++alone)
        {
            auto engine = prepared (font);
            engine->outputMode = mode;
            engine->switchingEnabled = (uint32_t) alone;
            auto& out = outputs[alone];
            std::vector<float> block (2 * 512);
            for (int b = 0; b < 40; ++b)
            {
                if (b == 0)
                    for (int k = 0; k < 5; ++k)
                        engine->noteOn (0, 55 + 3 * k, (30.0f + 20.0f * k) / 127.0f);
                if (b == 10 || b == 17)
                    engine->channelNoteOff (0, b == 10 ? 58 : 64);
                engine->renderFloat (block.data(), b == 25 ? 300 : 512);
                out.insert (out.end(), block.begin(), block.begin() + (b == 25 ? 600 : 1024));
            }
            EXPECT_EQ (playing (*engine), 3);
        }
        ASSERT_EQ (outputs[0].size(), outputs[1].size());
        int differing = 0;
        for (std::size_t i = 0; i < outputs[0].size(); ++i)
            differing += outputs[0][i] != outputs[1][i] ? 1 : 0;
        EXPECT_EQ (differing, 0);
        EXPECT_GT (*std::max_element (outputs[0].begin(), outputs[0].end()), 0.01f);
    }
}

TEST (SoundFontEngine, TheEightAndFourLaneSampleReadsGiveTheSameBits)
{
    // Where the processor has AVX2 the plain reads go eight samples at a time; elsewhere four.
    // Notes over three octaves read the looped sine at steps below, at and above one sample.
    const auto font = withInstrumentZones ({ { B::gen (sf2::sampleModes, 1), B::gen (sf2::sampleID, 0) } });
    std::vector<float> outputs[2];
    for (int wide = 0; wide < 2; ++wide)
    {
        Engine::allowWideReads (wide != 0);
        auto engine = prepared (font);
        for (int k = 0; k < 7; ++k)
            engine->noteOn (0, 43 + 6 * k, 1.0f);
        outputs[wide] = render (*engine, 20000);
    }
    Engine::allowWideReads (true);
    int differing = 0;
    for (std::size_t i = 0; i < outputs[0].size(); ++i)
        differing += outputs[0][i] != outputs[1][i] ? 1 : 0;
    EXPECT_EQ (differing, 0);
    EXPECT_GT (*std::max_element (outputs[0].begin(), outputs[0].end()), 0.1f);
}
