/*
 * Checks what the synth reports about its sounding voices and how modulation routes are edited by
 * index. The fixture prepares one synth, sends it MIDI one block at a time and keeps an array that
 * the readout calls fill. In the first test the order matters: it reads a silent synth, then two
 * held notes, then the same notes after release. The second edits a list of three routes and then
 * removes the first.
 */
#include "instruments/BuiltInSynth.h"

#include <gtest/gtest.h>

namespace
{
struct ReadoutsFixture : ::testing::Test
{
    ReadoutsFixture() { synth.prepare (48000.0, 512); }

    /** One block carrying the given events at its start. */
    void block (std::initializer_list<juce::MidiMessage> events)
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        for (const auto& m : events)
            midi.addEvent (m, 0);
        synth.renderBlock (audio, midi);
    }

    BuiltInSynth synth;
    BuiltInSynth::Readouts values {};
};
} // namespace

TEST_F (ReadoutsFixture, SourceValuesComeOnePerSoundingVoiceAndOneForAMacro)
{
    EXPECT_EQ (synth.modSourceValues (5, values), 0);
    EXPECT_EQ (synth.lastVoiceEnvelopeStage(), 0);
    EXPECT_EQ (synth.lastSoundingVoice(), nullptr);
    synth.setMacroValue (3, 0.4);
    ASSERT_EQ (synth.modSourceValues (3, values), 1);
    EXPECT_EQ (values[0], 0.4);

    synth.setPressureCurve (2.0);
    block ({ juce::MidiMessage::noteOn (2, 60, (juce::uint8) 127), juce::MidiMessage::channelPressureChange (2, 64),
             juce::MidiMessage::noteOn (3, 64, (juce::uint8) 64) });
    ASSERT_EQ (synth.modSourceValues (5, values), 2);
    // Pressure 64 is 0.504 of full scale, and the exponent 2 set above turns that into about
    // 0.254.
    EXPECT_NEAR (values[0], (64.0 / 127.0) * (64.0 / 127.0), 1e-3); // shaped by the curve exponent
    ASSERT_EQ (synth.voiceReadouts (0, values), 2);
    EXPECT_NEAR (values[0], 1.0, 1e-6);
    EXPECT_NEAR (values[1], 64.0 / 127.0, 1e-6);
    EXPECT_EQ (synth.modSourceValues (99, values), 2); // an unknown source reads 0 per voice
    EXPECT_EQ (values[0], 0.0);
    EXPECT_GE (synth.lastVoiceEnvelopeStage(), 1);
    EXPECT_LE (synth.lastVoiceEnvelopeStage(), 4);

    block ({ juce::MidiMessage::noteOff (2, 60), juce::MidiMessage::noteOff (3, 64) });
    // The released voices must still be sounding one block later, since the next line dereferences
    // the last one.
    EXPECT_EQ (synth.lastVoiceEnvelopeStage(), 5);
    EXPECT_GT (synth.lastSoundingVoice()->ampEnvelope().releaseFraction(), 0.0);
}

TEST_F (ReadoutsFixture, RouteEditsCheckTheIndexAndClampTheDepth)
{
    synth.setModRoute (4, 0, 0.5, false);
    synth.setModRoute (5, 1, 0.5, false);
    synth.setModRoute (6, 2, 0.5, false);
    synth.setModRouteDepth (0, 3.0);
    EXPECT_EQ (synth.modRoutes()[0].depth, 1.0);
    synth.setModRouteDepth (1, -3.0);
    EXPECT_EQ (synth.modRoutes()[1].depth, -1.0);
    synth.setModRouteDepth (2, std::nan (""));
    EXPECT_EQ (synth.modRoutes()[2].depth, 0.5);
    synth.setModRouteBipolar (2, true);
    EXPECT_TRUE (synth.modRoutes()[2].bipolar);
    // Three routes exist, so index 3 is one past the end and -1 lies below the start. Neither call
    // may add a route, as the size check after the removal shows.
    synth.setModRouteDepth (3, 0.1);
    synth.setModRouteBipolar (-1, true);
    // The curve goes on route 1 so that removing route 0 has to shift it down to index 0.
    synth.setModRouteCurve (1, { { 0.0, 0.0 }, { 1.0, 1.0 } });

    synth.removeModRoute (0);
    ASSERT_EQ (synth.modRoutes().size(), 2u);
    EXPECT_EQ (synth.modRoutes()[0].source, 5);
    EXPECT_EQ (synth.modRouteCurve (0).size(), 2u); // its drawn response moved with it
    synth.removeModRoute (7);
    EXPECT_EQ (synth.modRoutes().size(), 2u);
    EXPECT_EQ (BuiltInSynth::waveShapeName (4), "Pulse");
    EXPECT_EQ (BuiltInSynth::waveShapeName (5), "");
}
