// The render is real-time safe: no allocation on the rendering thread while notes come and go,
// every modulation source runs, the message thread swaps tables, routes and curves, and the
// macro setters sweep from the render thread itself.
#include "synth/SynthTestSupport.h"

#include "instruments/synth/ModRoute.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace glimmerkey;
using namespace glimmerkey::instruments;

namespace
{
/** Blocks of MIDI that touch every channel role: channel-1 notes past the 14-voice pool (steals),
    member and preview notes, bends, pressure, slide, pan, RPN range, all-notes-off, all-sound-off. */
std::vector<juce::MidiBuffer> busyMidi()
{
    std::vector<juce::MidiBuffer> blocks;
    for (int b = 0; b < 48; ++b)
    {
        juce::MidiBuffer m;
        for (int i = 0; i < 6; ++i)
            m.addEvent (juce::MidiMessage::noteOn (1, 36 + (b * 6 + i) % 60, (juce::uint8) (40 + i * 10)), i * 50);
        for (int ch = 2; ch <= 16; ++ch)
        {
            const int at = (ch * 29 + b * 7) % 500;
            if ((b + ch) % 4 == 0)
                m.addEvent (juce::MidiMessage::noteOn (ch, 40 + ch + b % 12, (juce::uint8) 100), at);
            m.addEvent (juce::MidiMessage::pitchWheel (ch, (b * 997 + ch * 131) % 16384), at + 1);
            m.addEvent (juce::MidiMessage::channelPressureChange (ch, (b * 13 + ch) % 128), at + 2);
            m.addEvent (juce::MidiMessage::controllerEvent (ch, 74, (b * 7 + ch) % 128), at + 3);
            m.addEvent (juce::MidiMessage::controllerEvent (ch, 10, (b * 5 + ch) % 128), at + 4);
            if ((b + ch) % 4 == 2)
                m.addEvent (juce::MidiMessage::noteOff (ch, 0), at + 5);
        }
        m.addEvent (juce::MidiMessage::pitchWheel (1, (b * 311) % 16384), 300);
        m.addEvent (juce::MidiMessage::channelPressureChange (1, b % 128), 301);
        m.addEvent (juce::MidiMessage::controllerEvent (1, 101, 0), 302);
        m.addEvent (juce::MidiMessage::controllerEvent (1, 100, 0), 302);
        m.addEvent (juce::MidiMessage::controllerEvent (1, 6, 2 + b % 24), 302);
        for (int i = 0; i < 3; ++i)
            m.addEvent (juce::MidiMessage::noteOff (1, 36 + (b * 6 + i) % 60), 400 + i);
        if (b % 16 == 15)
            m.addEvent (juce::MidiMessage::allNotesOff (1), 500);
        if (b % 24 == 23)
            m.addEvent (juce::MidiMessage::allSoundOff (1), 505);
        blocks.push_back (std::move (m));
    }
    return blocks;
}

/** Every source routed somewhere, every LFO shape and mode, both layers wide, sub, noise, filter. */
void everythingOn (BuiltInSynth& s)
{
    s.prepare (48000.0);
    for (int l = 0; l < 2; ++l)
    {
        s.setLayerOn (l, true);
        s.setUnisonVoices (l, 16);
        s.setUnisonMode (l, l == 0 ? 3 : 1);
        s.setUnisonStack (l, 8);
        s.setWavetableSpread (l, 0.5);
    }
    s.buildFactoryWavetable (4, 1);
    s.setSubOscillator (true, 3, -1, 0.5);
    s.setNoise (true, 1, 0.2);
    s.setFilterEnabled (true);
    s.setFilterType (1);
    s.setFilterEnvAmount (2.0);
    s.setGlide (0.05);
    for (int n = 0; n < 4; ++n)
    {
        s.setLfoShape (n == 0 ? 5 : (n == 1 ? 6 : (n == 2 ? 7 : 1)), n);
        s.setLfoSync (n % 2 == 0, n);
        s.setLfoRetrigger (n != 1, n);
        s.setLfoMode (n == 3 ? 1 : 0, n);
        s.setLfoSmoothing (0.3, n);
    }
    for (int source = 0; source < 14; ++source)
        s.setModRoute (source, (source * 5 + 3) % ModTarget::count, 0.3, source % 2 == 0);
    s.setModRoute (ModSource::panExpression, ModTarget::voicePan, 0.5, true);
    s.setModRoute (ModSource::lfo3, ModTarget::layerAPosition, 0.8, false);
}
} // namespace

TEST (BuiltInSynthRealTime, RenderingNeverAllocatesWhileTheMessageThreadEdits)
{
    BuiltInSynth synth;
    everythingOn (synth);
    const auto midi = busyMidi();
    juce::AudioBuffer<float> audio (2, 512);
    synth.renderBlock (audio, midi[0]); // first use of each path outside the counted region

    std::vector<float> user (5 * 2048);
    for (size_t i = 0; i < user.size(); ++i)
        user[i] = (float) std::sin ((double) i * 0.003 * (1.0 + (double) i / 4096.0));
    std::vector<model::PitchPoint> shape (3);
    shape[1].time = 0.4;
    shape[1].pitch = 1.0;
    shape[2].time = 1.0;

    std::atomic<bool> rendering { true };
    std::atomic<int64_t> allocations { -1 };
    std::atomic<int> blocksRendered { 0 };
    std::thread renderer ([&] {
        juce::AudioBuffer<float> block (2, 256);
        const glimmerkey::testsupport::AllocationCounter counter;
        // One whole pass, then on only while the message thread is still in its last edit: the
        // second pass it used to finish came after the edits had stopped, with nothing to race.
        for (int pass = 0; rendering.load() || pass < 1; ++pass)
            for (size_t b = 0; b < midi.size() && (pass < 1 || rendering.load()); ++b)
            {
                // The macro targets, swept from the render thread as a host automates them.
                const float v = (float) ((b * 37 + (size_t) pass) % 100) / 100.0f;
                synth.setFilterCutoff (20.0f * std::pow (1000.0f, v));
                synth.setFilterResonance (v);
                synth.setAttack (0.01f * v);
                synth.setUnisonDetune (0, 100.0f * v);
                synth.setLevelDb (66.0f * v - 60.0f);
                synth.setMacroValue ((int) b % 4, v);
                synth.setGlide (0.1f * v);
                synth.setFilterEnvAmount ((2.0f * v - 1.0f) * 4.0f);
                synth.setTempo (90.0 + 60.0 * v);
                synth.renderBlock (block, midi[b]);
                blocksRendered.fetch_add (1);
            }
        allocations = counter.count();
    });

    // Meanwhile the message thread swaps tables and rebuilds the modulation set.
    for (int i = 0; blocksRendered.load() < (int) midi.size(); ++i)
    {
        switch (i % 6)
        {
            case 0: synth.setWave (i % 5, 0); break;
            case 1: synth.buildFactoryWavetable (i % 18, 0); break;
            case 2: synth.setUserWavetable (user, "User", i % 2); break;
            case 3: synth.setModRoute (ModSource::slide, ModTarget::layerBPitch, 0.01 * (i % 7), false); break;
            case 4: synth.setExpressionCurve (i % 4, shape); break;
            default: synth.setLfoShapeCurve (shape, i % 4); break;
        }
        synth.setModRouteCurve (0, i % 2 == 0 ? shape : std::vector<model::PitchPoint> {});
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    rendering = false;
    renderer.join();
    EXPECT_EQ (allocations.load(), 0);
}
