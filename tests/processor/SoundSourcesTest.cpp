#include "processor/Metronome.h"
#include "processor/OneShotPlayer.h"
#include "processor/OutputMonitors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace glimmerkey::processor;

TEST (Metronome, SixEightClicksOnEighthsWithAnAccentedDownbeat)
{
    Metronome m;
    m.midiClickOn = true;
    m.midiClickChannel = 3;
    Metronome::Block b;
    b.numerator = 6;
    b.denominator = 8;
    b.tempo = 120.0;
    b.sampleRate = 48000.0;
    b.numSamples = 480;
    b.lengthBeats = 0.02;
    b.playing = true;

    std::vector<std::pair<double, juce::MidiMessage>> ons;
    for (int block = 0; block < 200; ++block) // beats 0 to 4
    {
        b.startBeat = block * 0.02;
        juce::MidiBuffer out;
        m.processMidiClick (out, b);
        for (const auto e : out)
            if (e.getMessage().isNoteOn())
                ons.emplace_back (b.startBeat, e.getMessage());
    }
    ASSERT_EQ (ons.size(), 8u); // every half beat
    EXPECT_EQ (ons[0].second.getNoteNumber(), 76);
    EXPECT_EQ (ons[0].second.getVelocity(), 110);
    EXPECT_EQ (ons[1].second.getNoteNumber(), 69);
    EXPECT_EQ (ons[1].second.getVelocity(), 80);
    EXPECT_EQ (ons[6].second.getNoteNumber(), 76); // the next bar
    EXPECT_NEAR (ons[1].first, 0.5, 1e-9);
    EXPECT_EQ (m.beatTicks.written(), 8u);
    BeatTickRing::Tick tick;
    ASSERT_TRUE (m.beatTicks.read (6, tick));
    EXPECT_EQ (tick.beat, 0);
    EXPECT_EQ (tick.beatsPerBar, 6);
}

TEST (Metronome, NoteOffCrossesBlocksAndIsNeverLost)
{
    Metronome m;
    m.midiClickOn = true;
    Metronome::Block b;
    b.sampleRate = 48000.0;
    b.numSamples = 480;
    b.lengthBeats = 0.02;
    b.playing = true;
    b.startBeat = 0.99;
    juce::MidiBuffer out;
    m.processMidiClick (out, b);
    ASSERT_EQ (out.getNumEvents(), 2); // centred wheel on channel 16, then the note-on
    // 60/120 x 1 x 0.25 = 0.125 s, limited to 0.12 s = 5760 samples after sample 240
    const int offAt = 240 + 5760;
    int sent = -1;
    for (int block = 1; block < 20 && sent < 0; ++block)
    {
        b.startBeat += 0.02;
        juce::MidiBuffer next;
        m.processMidiClick (next, b);
        for (const auto e : next)
            if (e.getMessage().isNoteOff())
                sent = block * 480 + e.samplePosition;
    }
    EXPECT_EQ (sent, offAt);

    // A stop flushes a waiting note-off at once.
    b.startBeat = 1.99;
    juce::MidiBuffer clickBlock;
    m.processMidiClick (clickBlock, b);
    ASSERT_TRUE (m.hasPendingNoteOff());
    juce::MidiBuffer stop;
    m.flushPendingNoteOff (stop, 0);
    EXPECT_EQ (stop.getNumEvents(), 1);
    EXPECT_FALSE (m.hasPendingNoteOff());
}

TEST (Metronome, ToneClicksAndAudioPlayers)
{
    Metronome m;
    m.synthesiseClicks (48000.0);
    const auto& accent = m.clickBuffer (true, true);
    ASSERT_EQ (accent.getNumSamples(), 7200);
    EXPECT_EQ (accent.getSample (0, 0), 0.0f);
    EXPECT_LT (std::abs (accent.getSample (0, 7199)), 1e-3f);
    EXPECT_NEAR (accent.getMagnitude (0, 144, 7200 - 144 - 1440), 0.55f, 0.01f);
    EXPECT_EQ (m.clickBuffer (false, false).getNumSamples(), 4500); // the built-in sample at 48 kHz
    EXPECT_DOUBLE_EQ (m.sampledClickRate(), 48000.0);

    m.sound = 1;
    m.startClick (true, 100);
    juce::AudioBuffer<float> audio (2, 512);
    audio.clear();
    m.mixAudioClicks (audio, 512);
    EXPECT_EQ (audio.getMagnitude (0, 0, 100), 0.0f);
    EXPECT_GT (audio.getMagnitude (1, 100, 412), 0.5f);
}

TEST (OneShots, ANinthSoundStealsTheLongestPlayingVoice)
{
    glimmerkey::voice::PercussiveTriggerEvent hits;
    OneShotPlayer player { hits };
    juce::AudioBuffer<float> sample (1, 10000);
    sample.clear();
    for (int pad = 0; pad < 8; ++pad)
        player.setBuffer (pad, sample);
    juce::AudioBuffer<float> audio (2, 100);
    for (int v = 0; v < 8; ++v)
    {
        player.startOneShot (v, 1.0f, false);
        player.process (audio, 100); // voice v has played (8 - v) blocks at the end
    }
    player.startOneShot (3, 1.0f, false);
    EXPECT_EQ (player.voiceBuffer (0), 3);
    EXPECT_EQ (player.voicePosition (0), 0);
    EXPECT_EQ (player.voiceBuffer (1), 1);

    player.startOneShot (3, 1.0f, true); // exclusive: the other voices of pad 3 stop
    int playingPad3 = 0;
    for (int v = 0; v < 8; ++v)
        playingPad3 += player.voiceBuffer (v) == 3 ? 1 : 0;
    EXPECT_EQ (playingPad3, 1);
}

// The voice panel's audition asks for a start; a block that finds the buffers busy (the panel is
// replacing a pad's sample) must leave the request for the next block, not drop it.
TEST (OneShots, AStartAskedForWhileTheBuffersAreBusyPlaysAtALaterBlock)
{
    glimmerkey::voice::PercussiveTriggerEvent hits;
    OneShotPlayer player { hits };
    juce::AudioBuffer<float> click (1, 64);
    click.clear();
    click.setSample (0, 0, 1.0f); // each start shows as one loud first sample
    player.setBuffer (8, click);

    std::atomic<bool> stop { false };
    std::thread editing ([&player, &stop] {
        juce::AudioBuffer<float> pad (1, 4096);
        pad.clear();
        while (! stop.load())
            player.setBuffer (0, pad);
    });
    juce::AudioBuffer<float> audio (1, 1);
    int asked = 0, played = 0;
    for (int i = 0; i < 20000; ++i)
    {
        if (player.startRequest.load() < 0)
        {
            player.startRequest = 8;
            ++asked;
        }
        audio.clear();
        player.process (audio, 1);
        played += audio.getSample (0, 0) > 0.5f ? 1 : 0;
    }
    stop = true;
    editing.join();
    audio.clear();
    player.process (audio, 1);
    played += audio.getSample (0, 0) > 0.5f ? 1 : 0;
    EXPECT_EQ (played, asked);
}

// The latency test starts its tone from the message thread while a block may be playing the
// last one: the start must survive that block.
TEST (TestTone, AStartDuringABlockIsNotOverwrittenByThatBlock)
{
    TestTone tone;
    juce::AudioBuffer<float> audio (1, 8192);
    int lost = 0;
    for (int round = 0; round < 40; ++round)
    {
        tone.start (4000000); // a long tone is playing
        std::atomic<bool> started { false };
        std::thread starter ([&tone, &started] {
            std::this_thread::sleep_for (std::chrono::microseconds (150));
            tone.start (100000);
            started = true;
        });
        while (! started.load())
            tone.process (audio, 8192, 48000.0);
        starter.join();
        tone.process (audio, 8192, 48000.0);
        const int left = tone.remainingSamples();
        lost += (left > 100000 || left < 100000 - 2 * 8192) ? 1 : 0;
        tone.start (0);
        tone.process (audio, 8192, 48000.0);
    }
    EXPECT_EQ (lost, 0);
}

TEST (TestTone, LastsTwoTenthsOfASecondAndFadesOut)
{
    TestTone tone;
    tone.start (9600); // 0.2 s at 48 kHz
    juce::AudioBuffer<float> audio (1, 9600);
    audio.clear();
    tone.process (audio, 9600, 48000.0);
    EXPECT_EQ (tone.remainingSamples(), 0);
    EXPECT_NEAR (audio.getMagnitude (0, 0, 9504), 0.5f, 1e-3f);
    EXPECT_LT (audio.getMagnitude (0, 9600 - 10, 10), 0.5f * 10.0f / 96.0f + 1e-4f);
}

TEST (Monitors, VoicePointsSitAtTheSamplesOfTheirOutputPoints)
{
    OutputMonitors m;
    auto block = [&m] (int outputSamples, const std::vector<float>& voice)
    {
        if (! voice.empty())
            m.addVoiceSamples (voice.data(), (int) voice.size());
        juce::AudioBuffer<float> out (1, outputSamples);
        out.clear();
        m.feedScope (out, outputSamples);
    };
    std::vector<float> ramp (40);
    for (int i = 0; i < 40; ++i)
        ramp[(size_t) i] = (float) i;

    block (8, {}); // the output carries 8 samples of its first point into the next block
    block (40, ramp);
    ASSERT_EQ (m.scopeWriteCounter.load(), 3u);
    EXPECT_FLOAT_EQ (m.scopeVoice[0], 28.0f / 16.0f); // voice 0..7 heard at the point's last 8 samples
    EXPECT_FLOAT_EQ (m.scopeVoice[1], 15.5f);          // voice 8..23
    EXPECT_FLOAT_EQ (m.scopeVoice[2], 31.5f);          // voice 24..39

    // More voice than output: what no output point covers is dropped, not handed to later blocks.
    block (16, std::vector<float> (64, 1.0f));
    block (16, {});
    ASSERT_EQ (m.scopeWriteCounter.load(), 5u);
    EXPECT_FLOAT_EQ (m.scopeVoice[3], 1.0f);
    EXPECT_FLOAT_EQ (m.scopeVoice[4], 0.0f);

    // A stereo sidechain is heard as its mono mix.
    const std::vector<float> left (16, 1.0f), right (16, 0.0f);
    const float* channels[] = { left.data(), right.data() };
    m.addVoiceSamples (channels, 2, 16);
    block (16, {});
    EXPECT_FLOAT_EQ (m.scopeVoice[5], 0.5f);
}

TEST (Monitors, MetersScopeAndSoundingPitch)
{
    OutputMonitors m;
    juce::AudioBuffer<float> mono (1, 100);
    mono.clear();
    mono.setSample (0, 5, -0.75f);
    m.measureMeters (mono, 100);
    EXPECT_FLOAT_EQ (m.outputLeft.load(), 0.75f);
    EXPECT_FLOAT_EQ (m.outputRight.load(), 0.75f);

    m.feedScope (mono, 100);
    EXPECT_EQ (m.scopeWriteCounter.load(), 6u);
    EXPECT_FLOAT_EQ (m.scopeOutput[0], -0.75f / 16.0f);
    juce::AudioBuffer<float> twelve (1, 12);
    twelve.clear();
    m.feedScope (twelve, 12); // the 4 carried samples complete the seventh point
    EXPECT_EQ (m.scopeWriteCounter.load(), 7u);

    SoundingKeys keys;
    keys.set ((2 << 8) | 67);
    keys.set ((2 << 8) | 60);
    std::array<float, 17> bends {};
    bends[2] = 0.5f;
    m.publishSounding (keys, bends, 48);
    EXPECT_FLOAT_EQ (m.soundingPitch[1].load(), 84.0f); // the lower note, bent by half of 48
    EXPECT_EQ (m.soundingChannelMask.load(), 2u);

    EXPECT_FLOAT_EQ (gainToDb (0.0f, -100.0f), -100.0f);
    EXPECT_NEAR (gainToDb (0.5f, -100.0f), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ (gainToDb (1e-9f, -60.0f), -60.0f);
}
