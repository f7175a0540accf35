// The synthesiser as a player hears it: envelopes measured on the rendered level, the MIDI roles of
// the channels, per-note MPE expression, and the output stage.
#include "synth/SynthTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey;

namespace
{
constexpr double synthRate = 48000.0;

juce::MidiMessage on (int channel, int note, int velocity = 100) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity); }

/** The amplitude envelope of a sine note, sample by sample: the render divided by a render of the
    same note that sounds at full level from its first sample (same phases, same output gain). */
std::vector<double> envelopeOf (const std::function<void (BuiltInSynth&)>& configure, const juce::MidiBuffer& midi, int length)
{
    BuiltInSynth reference, shaped;
    test::plainSynth (reference, synthRate);
    test::plainSynth (shaped, synthRate);
    configure (shaped);
    juce::MidiBuffer held;
    for (const auto meta : midi)
        if (meta.getMessage().isNoteOn())
            held.addEvent (meta.getMessage(), meta.samplePosition);
    const auto a = reference.renderOffline (held, length);
    const auto b = shaped.renderOffline (midi, length);
    std::vector<double> env ((size_t) length, -1.0);
    double last = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double r = a.getSample (0, i), x = b.getSample (0, i);
        if (x == 0.0)
            last = 0.0;
        else if (std::abs (r) > 0.02)
            last = x / r;
        env[(size_t) i] = last;
    }
    return env;
}

int firstAtOrAbove (const std::vector<double>& env, double level)
{
    for (size_t i = 0; i < env.size(); ++i)
        if (env[i] >= level)
            return (int) i;
    return -1;
}

int firstAtOrBelow (const std::vector<double>& env, double level, int from)
{
    for (size_t i = (size_t) from; i < env.size(); ++i)
        if (env[i] <= level)
            return (int) i;
    return -1;
}
} // namespace

TEST (BuiltInSynth, EnvelopeTimesMeasuredOnTheRenderedLevel)
{
    const auto noteOn = test::midiOf ({ { on (2, 69), 0 } });

    // Attack 5 ms at 48 kHz: 240 samples to full level, rising in a straight line.
    const auto attack = envelopeOf ([] (BuiltInSynth& s) { s.setAttack (0.005); }, noteOn, 2000);
    EXPECT_NEAR (firstAtOrAbove (attack, 0.9999), 239, 1);
    EXPECT_NEAR (attack[119], 0.5, 0.01);

    // Attack 0 reaches full level on the first sample.
    const auto instant = envelopeOf ([] (BuiltInSynth& s) { s.setAttack (0.0); s.setSustain (0.5); s.setDecay (1.0); }, noteOn, 200);
    EXPECT_NEAR (instant[2], 1.0, 0.01);

    // Hold 10 ms keeps full level, then decay falls 60 dB of the way to sustain in its time.
    const auto decay = envelopeOf ([] (BuiltInSynth& s) { s.setHold (0.01); s.setDecay (0.2); s.setSustain (0.25); }, noteOn, 30000);
    EXPECT_NEAR (decay[470], 1.0, 0.005);
    EXPECT_NEAR (decay[480 + 4800], 0.25 + 0.75 * std::pow (10.0, -1.5), 0.01); // 100 ms into the decay: -30 dB
    EXPECT_NEAR (decay[29000], 0.25, 0.002);

    // Release 50 ms with curve 5 halves the level in about 6.5 ms; with curve 1 it is a line to 0.
    const auto releaseMidi = test::midiOf ({ { on (2, 69), 0 }, { juce::MidiMessage::noteOff (2, 69), 4800 } });
    const auto curved = envelopeOf ([] (BuiltInSynth& s) { s.setRelease (0.05); }, releaseMidi, 9000);
    EXPECT_NEAR (firstAtOrBelow (curved, 0.5, 4800) - 4800, 0.129 * 2400, 6);
    const auto linear = envelopeOf ([] (BuiltInSynth& s) { s.setRelease (0.1); s.setReleaseCurve (1.0); }, releaseMidi, 12000);
    EXPECT_NEAR (linear[4800 + 2400], 0.5, 0.01);
    EXPECT_EQ (firstAtOrBelow (linear, 0.0, 4800) - 4800, 4799); // the sample on which it ends is silent
}

TEST (BuiltInSynth, ChannelOneSharesThePoolAndStealsByCount)
{
    BuiltInSynth synth;
    test::plainSynth (synth, synthRate);
    synth.setAttack (0.01);
    synth.setRelease (1.0);
    juce::MidiBuffer midi;
    for (int i = 0; i < 14; ++i)
        midi.addEvent (on (1, 40 + i), i);
    juce::AudioBuffer<float> audio (2, 4800);
    synth.renderBlock (audio, midi);
    for (int v = 0; v < 14; ++v)
        EXPECT_TRUE (synth.voice (v).isSounding());
    EXPECT_TRUE (synth.isNoteHeld (40));

    // The 15th note takes voice (15 - 1) mod 14 = 0 and restarts its attack from where it was.
    const double before = synth.voice (0).ampEnvelope().level();
    synth.renderBlock (audio, test::midiOf ({ { on (1, 90), 0 } }));
    EXPECT_EQ (synth.voice (0).getNote(), 90);
    EXPECT_GT (synth.voice (0).ampEnvelope().level(), before * 0.9);

    // A channel-1 note-off releases every voice holding that note; the held flags follow.
    synth.renderBlock (audio, test::midiOf ({ { juce::MidiMessage::noteOff (1, 41), 0 } }));
    EXPECT_TRUE (synth.voice (1).ampEnvelope().isReleasing());
    EXPECT_FALSE (synth.isNoteHeld (41));

    // All notes off on channel 1 releases the rest; all sound off fades everything within 3 ms.
    synth.renderBlock (audio, test::midiOf ({ { juce::MidiMessage::allNotesOff (1), 0 } }));
    EXPECT_TRUE (synth.voice (5).ampEnvelope().isReleasing());
    EXPECT_FALSE (synth.isNoteHeld (45));
    synth.setRelease (10.0);
    synth.renderBlock (audio, test::midiOf ({ { on (1, 60), 0 }, { on (3, 62), 0 }, { juce::MidiMessage::allSoundOff (1), 100 } }));
    for (int v = 0; v < 14; ++v)
        EXPECT_FALSE (synth.voice (v).isSounding()) << v;
    EXPECT_EQ (test::rms (audio, 0, 400, 4400), 0.0);
}

TEST (BuiltInSynth, MemberChannelsAndTheRpnBendRange)
{
    BuiltInSynth synth;
    test::plainSynth (synth, synthRate);
    juce::AudioBuffer<float> audio (2, 480);

    // A member-channel note-off releases its voice whatever note it names.
    synth.renderBlock (audio, test::midiOf ({ { on (4, 60), 0 }, { juce::MidiMessage::noteOff (4, 13), 100 } }));
    EXPECT_FALSE (synth.voice (2).isSounding()); // release 0: gone at once

    // Pressure and slide sent before the note-on survive it; the others start from rest.
    synth.renderBlock (audio, test::midiOf ({ { juce::MidiMessage::channelPressureChange (5, 64), 0 },
                                               { juce::MidiMessage::controllerEvent (5, 74, 127), 0 },
                                               { on (5, 60), 1 } }));
    EXPECT_NEAR (synth.voice (3).getPressure(), 64.0 / 127.0, 1e-9);
    EXPECT_NEAR (synth.voice (3).getSlide(), 1.0, 1e-9);
    EXPECT_EQ (synth.voice (3).getBend(), 0.0);
    EXPECT_EQ (synth.voice (3).getPanExpression(), 0.5);

    // Channel 1 bends by 12 semitones until RPN 0/0 with data 24 changes it; RPN 0/1 does not.
    synth.renderBlock (audio, test::midiOf ({ { on (1, 60), 0 }, { juce::MidiMessage::pitchWheel (1, 16383), 1 } }));
    const int v = [&] { for (int i = 0; i < 14; ++i) if (synth.voice (i).getNote() == 60 && i != 2) return i; return -1; }();
    ASSERT_GE (v, 0);
    EXPECT_NEAR (synth.voice (v).getBend(), 12.0 * 8191.0 / 8192.0, 1e-9);
    synth.renderBlock (audio, test::midiOf ({ { juce::MidiMessage::controllerEvent (1, 101, 0), 0 },
                                               { juce::MidiMessage::controllerEvent (1, 100, 0), 0 },
                                               { juce::MidiMessage::controllerEvent (1, 6, 24), 0 },
                                               { juce::MidiMessage::pitchWheel (1, 16383), 1 } }));
    EXPECT_NEAR (synth.voice (v).getBend(), 24.0 * 8191.0 / 8192.0, 1e-9);
    synth.renderBlock (audio, test::midiOf ({ { juce::MidiMessage::controllerEvent (1, 100, 1), 0 },
                                               { juce::MidiMessage::controllerEvent (1, 6, 2), 0 },
                                               { juce::MidiMessage::pitchWheel (1, 16383), 1 } }));
    EXPECT_NEAR (synth.voice (v).getBend(), 24.0 * 8191.0 / 8192.0, 1e-9);

    // Member channels bend by the MPE range the block path hands over; channel 16 is the preview voice.
    synth.setBendRanges (2, 12, false);
    synth.renderBlock (audio, test::midiOf ({ { on (16, 72), 0 }, { juce::MidiMessage::pitchWheel (16, 0), 1 } }));
    EXPECT_TRUE (synth.voice (14).isSounding());
    EXPECT_NEAR (synth.voice (14).getBend(), -2.0, 1e-9);
    synth.setBendRanges (500, 12, false);
    EXPECT_EQ (synth.memberBendRange(), 96.0);
}

TEST (BuiltInSynth, LegatoKeepsTheEnvelopeAndGlides)
{
    BuiltInSynth synth;
    test::plainSynth (synth, synthRate);
    synth.setAttack (0.05);
    synth.setGlide (0.5);
    juce::AudioBuffer<float> audio (2, 1200);
    synth.renderBlock (audio, test::midiOf ({ { on (2, 60), 0 } }));
    const double level = synth.voice (0).ampEnvelope().level();
    synth.renderBlock (audio, test::midiOf ({ { on (2, 72), 0 } }));
    EXPECT_GT (synth.voice (0).ampEnvelope().level(), level); // the attack goes on, no restart
    // 0.5 s of spans later the pitch has moved about 63 % of the way.
    for (int i = 0; i < 19; ++i)
        synth.renderBlock (audio, {});
    EXPECT_NEAR (synth.voice (0).currentPitch(), 60.0 + 12.0 * (1.0 - std::exp (-1.0)), 0.05);
}

TEST (BuiltInSynth, PerNoteBendMovesOnlyItsOwnVoice)
{
    // Two notes on two member channels; channel 2 bends up 2 semitones (MPE range 48), channel 3
    // stays. The spectrum shows each voice where its own channel put it.
    BuiltInSynth synth;
    test::plainSynth (synth, synthRate);
    const int size = 32768;
    const auto audio = synth.renderOffline (
        test::midiOf ({ { juce::MidiMessage::pitchWheel (2, test::semitoneBend (2.0, 48.0)), 0 },
                        { on (2, 60), 0 }, { on (3, 67), 0 } }),
        size + 4096);
    const auto mags = test::spectrum (audio.getReadPointer (0) + 4096, size, test::Window::blackmanHarris);
    EXPECT_NEAR (test::peakFrequency (mags, 270.0, 340.0, synthRate, size), test::midiHz (62.0), 0.2);
    EXPECT_NEAR (test::peakFrequency (mags, 360.0, 420.0, synthRate, size), test::midiHz (67.0), 0.2);
    EXPECT_LT (test::decibels (test::levelAt (mags, test::midiHz (60.0), synthRate, size) / test::levelAt (mags, test::midiHz (67.0), synthRate, size)), -60.0);

    // A bend arriving mid-note moves that voice alone, and bends back.
    BuiltInSynth live;
    test::plainSynth (live, synthRate);
    juce::AudioBuffer<float> block (2, 512);
    live.renderBlock (block, test::midiOf ({ { on (2, 60), 0 }, { on (3, 67), 0 } }));
    live.renderBlock (block, test::midiOf ({ { juce::MidiMessage::pitchWheel (3, test::semitoneBend (-1.0, 48.0)), 0 } }));
    EXPECT_NEAR (live.voice (0).currentPitch(), 60.0, 1e-9);
    EXPECT_NEAR (live.voice (1).currentPitch(), 66.0, 0.005); // 14-bit bend steps
}

TEST (BuiltInSynth, PressureAndSlideChangeLevelAndTimbreAsRouted)
{
    const int size = 16384;
    const auto render = [&] (BuiltInSynth& synth, int pressure, int slide) {
        return synth.renderOffline (test::midiOf ({ { juce::MidiMessage::channelPressureChange (2, pressure), 0 },
                                                    { juce::MidiMessage::controllerEvent (2, 74, slide), 0 },
                                                    { on (2, 45), 0 } }),
                                    size + 4096);
    };
    const double f0 = test::midiHz (45.0);

    // Pressure routed to level with depth 0.5: full pressure doubles the level (+6 dB).
    {
        BuiltInSynth synth;
        test::plainSynth (synth, synthRate);
        synth.setLevelDb (-20.0);
        ASSERT_EQ (synth.setModRoute (5, 6, 0.5, false), 0);
        const auto soft = render (synth, 0, 0);
        const auto hard = render (synth, 127, 0);
        EXPECT_NEAR (test::rms (hard, 0, 4096, size) / test::rms (soft, 0, 4096, size), 2.0, 0.01);
    }

    // Pressure and slide opening a 24 dB low-pass: the 8th harmonic of a saw grows.
    struct Case
    {
        const char* name;
        int pressure, slide;
    };
    for (const auto& c : { Case { "pressure", 127, 0 }, Case { "slide", 0, 127 } })
    {
        SCOPED_TRACE (c.name);
        BuiltInSynth synth;
        test::plainSynth (synth, synthRate, 1);
        synth.setFilterEnabled (true);
        synth.setFilterType (1);
        synth.setFilterCutoff (200.0);
        synth.setPressureToCutoff (1.0);
        synth.setSlideToCutoff (1.0);
        const auto closed = test::spectrum (render (synth, 0, 0).getReadPointer (0) + 4096, size);
        const auto open = test::spectrum (render (synth, c.pressure, c.slide).getReadPointer (0) + 4096, size);
        const auto gain = [&] (int harmonic) {
            return test::decibels (test::levelAt (open, harmonic * f0, synthRate, size) / test::levelAt (closed, harmonic * f0, synthRate, size));
        };
        // Full expression moves the cutoff up two octaves or more: the upper harmonics gain far
        // more than the fundamental, which sits near both cutoffs.
        EXPECT_GT (gain (8), 30.0);
        EXPECT_GT (gain (8) - gain (1), 25.0);
    }
}

TEST (BuiltInSynth, PanExpressionAndPanSettingPlaceTheNote)
{
    // CC 10 sent before the note-on pans it; a route that reads the pan expression into a pan
    // target takes the place of that automatic pan.
    struct Case
    {
        const char* name;
        int cc10;
        double pan;
        bool panRouted;
        double leftGain, rightGain; // of the note's full level
    };
    const Case cases[] = {
        { "hard left", 0, 0.0, false, 1.0, 0.0 },
        { "hard right", 127, 0.0, false, 0.0, 1.0 },
        { "centre", 64, 0.0, false, 1.0 - 1.0 / 127.0, 1.0 },
        { "setting left", 64, -1.0, false, 1.0, 1.0 / 127.0 },
        { "routed", 0, 0.0, true, 1.0, 1.0 },
    };
    const auto render = [] (int cc10, double pan, bool panRouted) {
        BuiltInSynth synth;
        test::plainSynth (synth, synthRate);
        synth.setPan (pan);
        if (panRouted)
            synth.setModRoute (13, 17, 0.0, false);
        return synth.renderOffline (test::midiOf ({ { juce::MidiMessage::controllerEvent (2, 10, cc10), 0 }, { on (2, 69), 0 } }), 8192);
    };
    // Hard left keeps the left channel at the note's full level (min (1, 1 - p) is 1 for any p <= 0).
    const double reference = test::rms (render (0, 0.0, false), 0, 4096, 4096);
    ASSERT_GT (reference, 0.05);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto audio = render (c.cc10, c.pan, c.panRouted);
        EXPECT_NEAR (test::rms (audio, 0, 4096, 4096) / reference, c.leftGain, 0.002);
        EXPECT_NEAR (test::rms (audio, 1, 4096, 4096) / reference, c.rightGain, 0.002);
    }
}

TEST (BuiltInSynth, SubOscillatorShapesOctaveAndPan)
{
    // The sub alone (layer A off) under A4: shape 0 Sine, 1 Triangle, 2 Saw, 3 Square, an octave
    // down by default, following the note but not layer A's own pitch settings.
    struct Case
    {
        int shape;
        double secondDb, thirdDb; // the harmonics against the fundamental; below -60 means absent
    };
    const int size = 16384;
    for (const auto& c : { Case { 0, -100.0, -100.0 }, Case { 1, -100.0, -19.085 }, Case { 2, -6.021, -9.542 }, Case { 3, -100.0, -9.542 } })
    {
        SCOPED_TRACE (c.shape);
        BuiltInSynth synth;
        test::plainSynth (synth, synthRate);
        synth.setLayerOn (0, false);
        synth.setLayerPitch (0, 2, 5, 30.0);
        synth.setSubOscillator (true, c.shape, -1, 1.0);
        const auto audio = synth.renderOffline (test::midiOf ({ { on (2, 69), 0 } }), size + 4096);
        const auto shape = test::spectrum (audio.getReadPointer (0) + 4096, size, test::Window::blackmanHarris);
        EXPECT_NEAR (test::peakFrequency (shape, 150.0, 300.0, synthRate, size), 220.0, 0.05);
        const auto levels = test::spectrum (audio.getReadPointer (0) + 4096, size);
        const double fundamental = test::levelAt (levels, 220.0, synthRate, size);
        const auto relative = [&] (int harmonic) { return test::decibels (test::levelAt (levels, 220.0 * harmonic, synthRate, size) / fundamental); };
        for (const auto& [harmonic, expected] : { std::pair { 2, c.secondDb }, std::pair { 3, c.thirdDb } })
            if (expected < -60.0)
                EXPECT_LT (relative (harmonic), -60.0) << harmonic;
            else
                EXPECT_NEAR (relative (harmonic), expected, 0.1) << harmonic;
        if (c.shape == 0) // the sine's peak: 0.7071 of the sub level, times the default -8 dB output
            EXPECT_NEAR (fundamental, 0.7071 * std::pow (10.0, -8.0 / 20.0), 0.002);
    }

    // The sub pan places it alone.
    BuiltInSynth panned;
    test::plainSynth (panned, synthRate);
    panned.setLayerOn (0, false);
    panned.setSubOscillator (true, 0, -1, 1.0);
    panned.setSubPan (-1.0);
    const auto audio = panned.renderOffline (test::midiOf ({ { on (2, 69), 0 } }), 8192);
    EXPECT_GT (test::rms (audio, 0, 4096, 4096), 0.15);
    EXPECT_LT (test::rms (audio, 1, 4096, 4096), 1e-6);
}

TEST (BuiltInSynth, NoiseColoursTiltTheSpectrum)
{
    // Noise alone (layer A off). Its power density five octaves apart (300 Hz against 9600 Hz):
    // white is flat, pink falls 3 dB an octave, brown as its one-pole filter (pole 0.985) does,
    // blue rises as a first difference does (2 sin (pi f / fs)).
    struct Case
    {
        int colour;
        double highAgainstLowDb;
    };
    const double blue = test::decibels (std::sin (juce::MathConstants<double>::pi * 9600.0 / synthRate)
                                        / std::sin (juce::MathConstants<double>::pi * 300.0 / synthRate));
    const auto onePole = [] (double hz) {
        const double w = 2.0 * juce::MathConstants<double>::pi * hz / synthRate;
        return 1.0 / (1.0 - 2.0 * 0.985 * std::cos (w) + 0.985 * 0.985);
    };
    const double brown = 10.0 * std::log10 (onePole (9600.0) / onePole (300.0));
    for (const auto& c : { Case { 0, 0.0 }, Case { 1, -15.0 }, Case { 2, brown }, Case { 3, blue } })
    {
        SCOPED_TRACE (c.colour);
        BuiltInSynth synth;
        test::plainSynth (synth, synthRate);
        synth.setLayerOn (0, false);
        synth.setNoise (true, c.colour, 1.0);
        const int frame = 4096, frames = 48;
        const auto audio = synth.renderOffline (test::midiOf ({ { on (2, 69), 0 } }), frame * (frames + 1));
        std::vector<double> power ((size_t) frame / 2 + 1, 0.0);
        for (int f = 1; f <= frames; ++f)
        {
            const auto mags = test::spectrum (audio.getReadPointer (0) + f * frame, frame, test::Window::blackmanHarris);
            for (size_t k = 0; k < power.size(); ++k)
                power[k] += mags[k] * mags[k];
        }
        // Mean density over a third of an octave around each frequency.
        const auto density = [&] (double hz) {
            const int lo = (int) (hz * std::pow (2.0, -1.0 / 6.0) * frame / synthRate), hi = (int) (hz * std::pow (2.0, 1.0 / 6.0) * frame / synthRate);
            double sum = 0.0;
            for (int k = lo; k <= hi; ++k)
                sum += power[(size_t) k];
            return sum / (hi - lo + 1);
        };
        EXPECT_NEAR (10.0 * std::log10 (density (9600.0) / density (300.0)), c.highAgainstLowDb, 1.0);
    }
}

TEST (BuiltInSynth, FilterCutoffFollowsTheNote)
{
    // A 1 kHz base cutoff moved by key tracking, velocity, pressure, slide, a route and the filter
    // envelope; the first span after a fresh note takes its cutoff without the 15 ms glide.
    struct Case
    {
        const char* name;
        std::function<void (BuiltInSynth&)> configure;
        int note, velocity, pressure, slide;
        double octaves; // above the base cutoff
    };
    const Case cases[] = {
        { "plain", [] (BuiltInSynth&) {}, 60, 100, -1, -1, 0.0 },
        { "key tracking", [] (BuiltInSynth& s) { s.setFilterKeyTracking (1.0); }, 72, 100, -1, -1, 1.0 },
        { "half key tracking", [] (BuiltInSynth& s) { s.setFilterKeyTracking (0.5); }, 36, 100, -1, -1, -1.0 },
        { "velocity", [] (BuiltInSynth& s) { s.setVelocityToCutoff (2.0); }, 60, 127, -1, -1, 2.0 },
        { "soft velocity", [] (BuiltInSynth& s) { s.setVelocityToCutoff (2.0); s.setVelocityCurve (2.0); }, 60, 64, -1, -1,
          2.0 * std::pow (64.0 / 127.0, 2.0) },
        { "velocity ignored", [] (BuiltInSynth& s) { s.setVelocityToCutoff (2.0); s.setVelocityAmount (0.0); }, 60, 1, -1, -1, 2.0 },
        { "pressure", [] (BuiltInSynth& s) { s.setPressureToCutoff (0.5); }, 60, 100, 127, -1, 1.0 },
        { "slide", [] (BuiltInSynth& s) { s.setSlideToCutoff (1.0); }, 60, 100, -1, 127, 2.5 },
        { "route", [] (BuiltInSynth& s) { s.setMacroValue (0, 1.0); s.setModRoute (0, 0, 0.1, false); }, 60, 100, -1, -1, 1.0 },
        { "ceiling", [] (BuiltInSynth& s) { s.setFilterKeyTracking (1.0); }, 127, 100, -1, -1, std::log2 (20.0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BuiltInSynth synth;
        test::plainSynth (synth, synthRate);
        synth.setFilterEnabled (true);
        synth.setFilterCutoff (1000.0);
        c.configure (synth);
        juce::MidiBuffer midi;
        if (c.pressure >= 0)
            midi.addEvent (juce::MidiMessage::channelPressureChange (2, c.pressure), 0);
        if (c.slide >= 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (2, 74, c.slide), 0);
        midi.addEvent (on (2, c.note, c.velocity), 0);
        juce::AudioBuffer<float> audio (2, 480);
        synth.renderBlock (audio, midi);
        EXPECT_NEAR (synth.voice (0).smoothedCutoffHz(), 1000.0 * std::pow (2.0, c.octaves), 1e-3); // velocity is kept in single precision
    }

    // The filter envelope at its sustain adds its amount in octaves, reached through the glide.
    BuiltInSynth enveloped;
    test::plainSynth (enveloped, synthRate);
    enveloped.setFilterEnabled (true);
    enveloped.setFilterCutoff (1000.0);
    enveloped.setFilterEnvAmount (-2.0);
    enveloped.setFilterEnvAttack (0.0);
    enveloped.setFilterEnvDecay (0.01);
    enveloped.setFilterEnvSustain (0.5);
    juce::AudioBuffer<float> audio (2, 480);
    enveloped.renderBlock (audio, test::midiOf ({ { on (2, 60), 0 } }));
    EXPECT_NEAR (enveloped.voice (0).smoothedCutoffHz(), 1000.0, 1e-6); // the envelope starts at 0
    for (int span = 0; span < 40; ++span)
        enveloped.renderBlock (audio, {});
    EXPECT_NEAR (enveloped.voice (0).filterEnvelope().level(), 0.5, 1e-9);
    EXPECT_NEAR (enveloped.voice (0).smoothedCutoffHz(), 500.0, 0.5);
}

TEST (BuiltInSynth, OutputLevelAndSoftClip)
{
    const auto steadyRms = [] (double levelDb) {
        BuiltInSynth synth;
        test::plainSynth (synth, synthRate);
        synth.setLevelDb (levelDb);
        const auto audio = synth.renderOffline (test::midiOf ({ { on (2, 69), 0 } }), 12000);
        return test::rms (audio, 0, 8000, 4000);
    };
    const double unity = steadyRms (0.0);
    EXPECT_NEAR (steadyRms (-58.9) / unity, std::pow (10.0, -58.9 / 20.0), 1e-5);
    EXPECT_LT (steadyRms (-59.0), 1e-9); // the output gain glides to 0

    // A sine whose peak reaches the clipper at 1.0 comes out at 0.8 + 0.2 tanh (1) = 0.952319.
    BuiltInSynth loud;
    test::plainSynth (loud, synthRate);
    loud.setLevelDb (20.0 * std::log10 (std::sqrt (2.0)));
    const auto audio = loud.renderOffline (test::midiOf ({ { on (2, 69), 0 } }), 12000);
    EXPECT_NEAR (audio.getMagnitude (0, 8000, 4000), 0.952319f, 2e-4f);

    // Far beyond, it still never passes full scale; a level that is not a number is ignored.
    loud.setLevelDb (1000.0);
    EXPECT_EQ (loud.getLevelDb(), 24.0f);
    loud.setLevelDb (std::nan (""));
    EXPECT_EQ (loud.getLevelDb(), 24.0f);
    const auto clipped = loud.renderOffline (test::midiOf ({ { on (2, 69), 0 } }), 12000);
    EXPECT_LE (clipped.getMagnitude (0, 0, 12000), 1.0f);
}

TEST (BuiltInSynth, AMonoOrEmptyBufferIsOnlyCleared)
{
    BuiltInSynth synth;
    test::plainSynth (synth, synthRate);
    juce::AudioBuffer<float> mono (1, 256);
    mono.setSample (0, 3, 0.5f);
    synth.renderBlock (mono, test::midiOf ({ { on (2, 60), 0 } }));
    EXPECT_EQ (mono.getMagnitude (0, 0, 256), 0.0f);
    EXPECT_FALSE (synth.voice (0).isSounding()); // its MIDI is not applied

    juce::AudioBuffer<float> empty (2, 0);
    synth.renderBlock (empty, test::midiOf ({ { on (2, 60), 0 } }));
    EXPECT_FALSE (synth.voice (0).isSounding());
}

TEST (BuiltInSynth, FilterRoutingDecidesWhatPassesTheFilter)
{
    const auto render = [] (int routing, bool filterOn) {
        BuiltInSynth synth;
        test::plainSynth (synth, synthRate, 1);
        synth.setSubOscillator (true, 2, -1, 0.8);
        synth.setNoise (true, 0, 0.5);
        synth.setFilterEnabled (filterOn);
        synth.setFilterCutoff (20.0);
        synth.setFilterRouting (routing);
        return synth.renderOffline (test::midiOf ({ { on (2, 60), 0 } }), 8192);
    };
    // Routing 0: every source bypasses even an active filter, so the sound is the unfiltered one.
    const auto bypassed = render (0, true), open = render (15, false);
    for (int i = 0; i < 8192; i += 7)
        ASSERT_EQ (bypassed.getSample (0, i), open.getSample (0, i)) << i;
    // Routing 15 through a 20 Hz low-pass leaves next to nothing.
    EXPECT_LT (render (15, true).getRMSLevel (0, 4096, 4096), open.getRMSLevel (0, 4096, 4096) * 0.05f);
}

TEST (BuiltInSynth, DenormalsAreFlushedWhileRendering)
{
    // The output gain glides toward silence after the level drops to -59 dB; unflushed, it and the
    // samples it scales would pass through the subnormal range.
    BuiltInSynth synth;
    test::plainSynth (synth, synthRate);
    synth.setFilterEnabled (true);
    synth.setFilterResonance (1.0);
    juce::AudioBuffer<float> audio (2, 4800);
    synth.renderBlock (audio, test::midiOf ({ { on (2, 60), 0 } }));
    synth.setLevelDb (-60.0);
    for (int block = 0; block < 20; ++block)
    {
        synth.renderBlock (audio, {});
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                ASSERT_NE (std::fpclassify (audio.getSample (c, i)), FP_SUBNORMAL) << block << " " << i;
    }
}
