// LFOs, macros and modulation routes, heard in the rendered level of a held sine.
#include "SynthTestSupport.h"

#include "instruments/synth/OscLayer.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::instruments;

namespace
{
constexpr double modulationRate = 48000.0;
constexpr int block = 480; // 10 ms spans

juce::MidiMessage on (int channel, int note, int velocity = 100) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity); }

/** The RMS of each 10 ms block of a render. */
std::vector<double> blockLevels (const juce::AudioBuffer<float>& audio)
{
    std::vector<double> levels;
    for (int start = 0; start + block <= audio.getNumSamples(); start += block)
        levels.push_back (test::rms (audio, 0, start, block));
    return levels;
}

/** Number of local maxima of a level curve that stand out by more than `margin`. */
int countPeaks (const std::vector<double>& v, double margin)
{
    int peaks = 0;
    bool rising = false;
    double low = v.empty() ? 0.0 : v[0];
    for (size_t i = 1; i < v.size(); ++i)
    {
        if (v[i] > v[i - 1])
        {
            if (! rising && v[i] - low > margin)
                rising = true;
        }
        else if (v[i] < v[i - 1] && rising)
        {
            ++peaks;
            rising = false;
            low = v[i];
        }
        if (! rising)
            low = std::min (low, v[i]);
    }
    return peaks;
}

void levelSynth (BuiltInSynth& synth)
{
    test::plainSynth (synth, modulationRate);
    synth.setLevelDb (-20.0);
}
} // namespace

TEST (SynthModulation, SyncedLfoRateFollowsTheTempoInTheRenderedLevel)
{
    struct Case
    {
        int division;
        double bpm;
        int cyclesInTwoSeconds;
    };
    // One beat at 120 BPM is 2 Hz; two thirds of a beat 3 Hz; one beat at 90 BPM 1.5 Hz.
    for (const auto& c : { Case { 4, 120.0, 4 }, Case { 5, 120.0, 6 }, Case { 4, 90.0, 3 } })
    {
        SCOPED_TRACE (juce::String (c.division) + " at " + juce::String (c.bpm));
        BuiltInSynth synth;
        levelSynth (synth);
        synth.setTempo (c.bpm);
        synth.setLfoShape (0, 0);
        synth.setLfoDivision (c.division, 0);
        ASSERT_EQ (synth.setModRoute (ModSource::lfo1, ModTarget::level, 0.5, false), 0);
        const auto audio = synth.renderOffline (test::midiOf ({ { on (2, 69), 0 } }), (int) (2.0 * modulationRate) + block, block);
        EXPECT_EQ (countPeaks (blockLevels (audio), 0.01), c.cyclesInTwoSeconds);
    }
}

TEST (SynthModulation, OneShotLfoHoldsItsLastValue)
{
    BuiltInSynth synth;
    levelSynth (synth);
    synth.setLfoSync (false, 1);
    synth.setLfoRate (10.0, 1);
    synth.setLfoShape (2, 1); // ramp up
    synth.setLfoMode (1, 1);
    juce::AudioBuffer<float> audio (2, block);
    synth.renderBlock (audio, test::midiOf ({ { on (2, 60), 0 } }));
    for (int i = 0; i < 20; ++i)
        synth.renderBlock (audio, {});
    EXPECT_NEAR (synth.voice (0).lfoOutput (1), 0.99999, 1e-9);

    // The drawn curve holds its value at 1 (the default triangle ends at -1, so 0).
    synth.setLfoShape (7, 1);
    for (int i = 0; i < 3; ++i)
        synth.renderBlock (audio, {});
    EXPECT_NEAR (synth.voice (0).lfoOutput (1), 0.0, 1e-6);
}

TEST (SynthModulation, FreeRunningLfosMoveEveryVoiceTogether)
{
    BuiltInSynth synth;
    levelSynth (synth);
    synth.setLfoSync (false, 0);
    synth.setLfoRate (3.0, 0);
    synth.setLfoShape (0, 0);
    synth.setLfoRetrigger (false, 0);
    juce::AudioBuffer<float> audio (2, block);
    synth.renderBlock (audio, test::midiOf ({ { on (2, 60), 0 } }));
    for (int i = 0; i < 7; ++i)
        synth.renderBlock (audio, {});
    synth.renderBlock (audio, test::midiOf ({ { on (3, 64), 0 } }));
    synth.renderBlock (audio, {});
    EXPECT_EQ (synth.voice (0).lfoOutput (0), synth.voice (1).lfoOutput (0));

    // Retriggered, each note starts its own cycle: a later note reads a different value.
    BuiltInSynth retriggered;
    levelSynth (retriggered);
    retriggered.setLfoSync (false, 0);
    retriggered.setLfoRate (3.0, 0);
    retriggered.setLfoShape (0, 0);
    retriggered.renderBlock (audio, test::midiOf ({ { on (2, 60), 0 } }));
    for (int i = 0; i < 7; ++i)
        retriggered.renderBlock (audio, {});
    retriggered.renderBlock (audio, test::midiOf ({ { on (3, 64), 0 } }));
    retriggered.renderBlock (audio, {});
    EXPECT_GT (std::abs (retriggered.voice (1).lfoOutput (0) - retriggered.voice (0).lfoOutput (0)), 0.1);
}

TEST (SynthModulation, RoutesAreOnePerPairAndAtMostSixteen)
{
    BuiltInSynth synth;
    EXPECT_EQ (synth.setModRoute (4, 6, 1.0, false), 0);
    EXPECT_EQ (synth.setModRoute (5, 0, 0.3, true), 1);
    EXPECT_EQ (synth.setModRoute (4, 6, 0.5, true), 0); // same pair: updated in place
    ASSERT_EQ (synth.modRoutes().size(), 2u);
    EXPECT_EQ (synth.modRoutes()[0].depth, 0.5);
    EXPECT_TRUE (synth.modRoutes()[0].bipolar);
    for (int t = 0; t < 14; ++t)
        EXPECT_EQ (synth.setModRoute (9, t, 0.1, false), t + 2);
    EXPECT_EQ (synth.setModRoute (10, 0, 0.1, false), -1);
    EXPECT_EQ (synth.modRoutes().size(), 16u);
    synth.setModRouteFlag (99, false); // ignored
    synth.clearModRoutes();
    EXPECT_TRUE (synth.modRoutes().empty());

    EXPECT_EQ (synth.macroName (2), "Macro 3");
    EXPECT_EQ (synth.macroName (7), "");
    synth.setMacroName (1, "  Brightness  ");
    EXPECT_EQ (synth.macroName (1), "Brightness");
}

TEST (SynthModulation, VelocityToLevelAddsTwelveDecibelsAtFullVelocity)
{
    const auto steady = [] (bool routed) {
        BuiltInSynth synth;
        levelSynth (synth);
        if (routed)
            synth.setModRoute (ModSource::velocity, ModTarget::level, 1.0, false);
        const auto audio = synth.renderOffline (test::midiOf ({ { on (2, 69, 127), 0 } }), 9600);
        return test::rms (audio, 0, 4800, 4800);
    };
    EXPECT_NEAR (steady (true) / steady (false), 4.0, 1e-3);

    // A route's drawn response replaces the straight line: a flat curve at 0.5 halves the amount.
    BuiltInSynth synth;
    levelSynth (synth);
    const int r = synth.setModRoute (ModSource::velocity, ModTarget::level, 1.0, false);
    std::vector<model::PitchPoint> flat (2);
    flat[0].pitch = flat[1].pitch = 0.5;
    flat[1].time = 1.0;
    synth.setModRouteCurve (r, flat);
    EXPECT_TRUE (synth.modRoutes()[0].curveOn);
    const auto audio = synth.renderOffline (test::midiOf ({ { on (2, 69, 127), 0 } }), 9600);
    EXPECT_NEAR (test::rms (audio, 0, 4800, 4800) / steady (false), 2.0, 1e-3);

    // Disabled, the route adds nothing.
    BuiltInSynth disabled;
    levelSynth (disabled);
    disabled.setModRouteFlag (disabled.setModRoute (ModSource::velocity, ModTarget::level, 1.0, false), false);
    const auto off = disabled.renderOffline (test::midiOf ({ { on (2, 69, 127), 0 } }), 9600);
    EXPECT_NEAR (test::rms (off, 0, 4800, 4800) / steady (false), 1.0, 1e-3);
}

TEST (SynthModulation, MacrosMoveTheirTargetsWhileANotePlays)
{
    BuiltInSynth synth;
    levelSynth (synth);
    synth.setModRoute (ModSource::macro2, ModTarget::layerAPitch, 0.25, false); // +12 semitones at 1
    juce::AudioBuffer<float> audio (2, block);
    synth.renderBlock (audio, test::midiOf ({ { on (2, 57), 0 } }));
    const auto before = test::spectrum (audio.getReadPointer (0), 256, test::Window::blackmanHarris);
    synth.setMacroValue (1, 1.0);
    const auto bigger = synth.renderOffline ({}, 16384 + 2048);
    const auto mags = test::spectrum (bigger.getReadPointer (0) + 2048, 16384, test::Window::blackmanHarris);
    EXPECT_NEAR (test::peakFrequency (mags, 300.0, 600.0, modulationRate, 16384), 440.0, 0.3);
    EXPECT_FALSE (before.empty());
    synth.setMacroValue (9, 1.0); // ignored
    EXPECT_EQ (synth.getMacroValue (1), 1.0);
}

TEST (SynthModulation, UnisonSetGainsAndOffsets)
{
    // Two voices at width 1: offsets -1 and +0.97, both centre voices, panned hard left and
    // nearly hard right at equal gain.
    BuiltInSynth synth;
    synth.setUnisonVoices (0, 2);
    synth.setStereoWidth (0, 1.0);
    juce::AudioBuffer<float> audio (2, 64);
    synth.renderBlock (audio, test::midiOf ({ { on (2, 60), 0 } }));
    const auto& layer = synth.voice (0).layer (0);
    ASSERT_EQ (layer.activeCount(), 2);
    EXPECT_TRUE (layer.isCentre (0) && layer.isCentre (1));
    EXPECT_DOUBLE_EQ (layer.voiceOffset (0), -1.0);
    EXPECT_DOUBLE_EQ (layer.voiceOffset (1), 0.97);
    EXPECT_NEAR (layer.voiceGainRight (0), 0.0f, 1e-7f);
    const double angle = 0.985 * juce::MathConstants<double>::pi / 2.0;
    const double g = 1.0 / std::sqrt (2.0); // gc x m with two equal centre voices
    EXPECT_NEAR (layer.voiceGainLeft (1), std::cos (angle) * g, 1e-6);
    EXPECT_NEAR (layer.voiceGainRight (1), std::sin (angle) * g, 1e-6);
    // 25 cents for the outer pair: ratios 2^(25/1200) - 1 away from 1, times the offset.
    const double D = std::pow (2.0, 25.0 / 1200.0) - 1.0;
    EXPECT_NEAR (layer.voiceRatio (0), 1.0 - D, 1e-12);
    EXPECT_NEAR (layer.voiceRatio (1), 1.0 + 0.97 * D, 1e-12);

    // Blend 0 and 1 with five voices: the side and centre gains before normalisation are
    // 0.044372 / 0.99785 and 0.590832 / 0.44419.
    for (double blend : { 0.0, 1.0 })
    {
        SCOPED_TRACE (blend);
        synth.setUnisonVoices (0, 5);
        synth.setLayerBlend (0, blend);
        synth.renderBlock (audio, test::midiOf ({ { on (3, 60), 0 } }));
        const auto& five = synth.voice (1).layer (0);
        ASSERT_EQ (five.activeCount(), 5);
        EXPECT_TRUE (five.isCentre (2));
        const auto power = [&] (int i) { return std::hypot ((double) five.voiceGainLeft (i), (double) five.voiceGainRight (i)); };
        const double expected = blend == 0.0 ? 0.044372 / 0.99785 : 0.590832 / 0.44419;
        EXPECT_NEAR (power (0) / power (2), expected, 1e-5);
    }

    // Stacks add intervals to side voices; stack 4 drops the centre an octave instead.
    EXPECT_EQ (OscLayer::stackInterval (8, 3, false, 4), 24);
    EXPECT_EQ (OscLayer::stackInterval (2, 2, false, 5), -12);
    EXPECT_EQ (OscLayer::stackInterval (6, 1, true, 5), 0);
    EXPECT_EQ (OscLayer::stackInterval (4, 2, true, 5), -12);
    EXPECT_EQ (OscLayer::stackInterval (4, 0, false, 5), 0);
    EXPECT_EQ (OscLayer::stackInterval (1, 1, false, 1), 0);
}

TEST (SynthModulation, ExpressionCurvesShapePressure)
{
    // Pressure 0.5 routed to level at depth 0.5 (against no route): straight it is +3 dB, through a curve that maps
    // everything to 1 it is +6 dB, and with the curve cleared again the exponent 2 gives +1.5 dB.
    const auto gainAtHalfPressure = [] (const std::function<void (BuiltInSynth&)>& shape) {
        const auto render = [&] (bool routed) {
            BuiltInSynth synth;
            levelSynth (synth);
            if (routed)
                synth.setModRoute (ModSource::pressure, ModTarget::level, 0.5, false);
            shape (synth);
            return synth.renderOffline (test::midiOf ({ { juce::MidiMessage::channelPressureChange (2, 64), 0 }, { on (2, 69), 0 } }), 9600);
        };
        const auto base = render (false), pressed = render (true);
        return test::decibels (test::rms (pressed, 0, 4800, 4800) / test::rms (base, 0, 4800, 4800));
    };
    const double half = 64.0 / 127.0;
    EXPECT_NEAR (gainAtHalfPressure ([] (BuiltInSynth&) {}), 20.0 * std::log10 (std::pow (2.0, half)), 0.01);
    std::vector<model::PitchPoint> full (2);
    full[0].pitch = full[1].pitch = 1.0;
    full[1].time = 1.0;
    EXPECT_NEAR (gainAtHalfPressure ([&] (BuiltInSynth& s) { s.setExpressionCurve (1, full); }), 6.02, 0.01);
    EXPECT_NEAR (gainAtHalfPressure ([&] (BuiltInSynth& s) {
                     s.setExpressionCurve (1, full);
                     s.setExpressionCurve (1, {});
                     s.setPressureCurve (2.0);
                 }),
                 20.0 * std::log10 (std::pow (2.0, half * half)), 0.01);
}

TEST (SynthModulation, LfoSmoothingGlidesTowardTheShape)
{
    // A retriggered square at 6.25 Hz moves 1/16 of a cycle per 10 ms span: it reads 1 for eight
    // spans, then 0. Smoothing s glides the output with a time constant of s x 0.15 / rate seconds,
    // once per span; the first span after a note-on takes the shape's value as it is.
    struct Case
    {
        double smoothing;
        double afterElevenSpans; // the output after span 10, three spans into the square's low half
    };
    const auto perSpan = [] (double smoothing) { return std::exp (-block / (smoothing * 0.15 / 6.25 * modulationRate)); };
    for (const auto& c : { Case { 0.0, 0.0 }, Case { 1.0, std::pow (perSpan (1.0), 3.0) }, Case { 0.5, std::pow (perSpan (0.5), 3.0) } })
    {
        SCOPED_TRACE (c.smoothing);
        BuiltInSynth synth;
        levelSynth (synth);
        synth.setLfoShape (4, 0);
        synth.setLfoSync (false, 0);
        synth.setLfoRate (6.25, 0);
        synth.setLfoSmoothing (c.smoothing, 0);
        juce::AudioBuffer<float> audio (2, block);
        synth.renderBlock (audio, test::midiOf ({ { on (2, 69), 0 } }));
        EXPECT_EQ (synth.voice (0).lfoOutput (0), 1.0);
        for (int span = 1; span < 8; ++span)
            synth.renderBlock (audio, {});
        EXPECT_NEAR (synth.voice (0).lfoOutput (0), 1.0, 1e-12); // a held value stays where it is
        for (int span = 8; span <= 10; ++span)
            synth.renderBlock (audio, {});
        EXPECT_NEAR (synth.voice (0).lfoOutput (0), c.afterElevenSpans, 1e-9);
    }
}
