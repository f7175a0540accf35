// What a host thread reads of the instruments while the message thread loads and a render thread
// plays: each read sees one whole state, never a path of one load with the values of another.
#include "instruments/BuiltInSampler.h"
#include "instruments/SoundFontPlayer.h"
#include "support/MidiEvents.h"
#include "support/SoundFontBuilder.h"
#include "support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace glimmerkey;

namespace
{
// The samples are all zero because the test tells its files apart by length alone. The writer owns
// the stream and is destroyed on return, which completes the WAV header and closes the file before
// the caller loads it.
juce::File writeSilence (const juce::File& file, int samples)
{
    juce::AudioBuffer<float> buffer (1, samples);
    buffer.clear();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}
} // namespace

TEST (InstrumentStateRead, ReadsOnAnotherThreadSeeWholeStatesWhileLoadsAndRendersRun)
{
    test::TempFolder folder;
    const auto fontA = test::SoundFontBuilder::simple (2).write (folder / "a.sf2");
    const auto fontB = test::SoundFontBuilder::simple (5).write (folder / "b.sf2");
    const auto shortSample = writeSilence (folder / "short.wav", 1000);
    const auto longSample = writeSilence (folder / "long.wav", 3000);

    SoundFontPlayer player;
    BuiltInSampler sampler;
    player.prepare (44100.0, 256);
    sampler.prepare (44100.0, 256);
    ASSERT_TRUE (player.loadFile (fontA));
    ASSERT_TRUE (sampler.loadSample (shortSample));

    std::atomic<bool> stop { false };
    std::atomic<int> problems { 0 }, reads { 0 };
    // Each pass takes one snapshot from each instrument and checks it only against itself, so it
    // needs no knowledge of how far the loads have got.
    std::thread host ([&] {
        while (! stop.load())
        {
            const auto zone = sampler.zoneValues();
            // The path decides which length both ends must have: 1000 for short.wav, else 3000. A
            // path of short.wav with an end of 3000 would be a mix of two loads.
            const int expected = zone.filePath == shortSample.getFullPathName() ? 1000 : 3000;
            if (zone.loopEnd != expected || zone.playEnd != expected)
            {
                ++problems;
                ADD_FAILURE() << "sample " << zone.filePath << " with loop end " << zone.loopEnd << " and play end " << zone.playEnd;
            }
            // Both paths come from a single call, since a load between two separate calls could
            // make two whole states look like a torn one.
            const auto [file, pending] = player.paths();
            if (file.isEmpty() == pending.isEmpty())
            {
                ++problems; // exactly one of them names a font at every moment
                ADD_FAILURE() << "font \"" << file << "\" with pending \"" << pending << "\"";
            }
            ++reads;
        }
    });
    std::thread render ([&] {
        juce::AudioBuffer<float> audio (2, 256);
        const auto notes = test::midiEvents ({ { 0, juce::MidiMessage::noteOn (1, 60, 1.0f) }, { 9, juce::MidiMessage::noteOn (2, 64, 1.0f) } });
        while (! stop.load())
        {
            player.renderBlock (audio, notes);
            sampler.renderBlock (audio, notes);
        }
    });

    // Fonts go round in threes and samples in twos, so six rounds cover every pairing: round 0
    // loads fontB with the long sample, round 2 unloads with it, round 5 unloads with the short
    // one.
    for (int i = 0; i < 200 && problems.load() == 0; ++i)
    {
        if (i % 3 == 2)
            player.unloadKeepingPending ((folder / "gone.sf2").getFullPathName());
        else
            ASSERT_TRUE (player.loadFile (i % 3 == 0 ? fontB : fontA));
        ASSERT_TRUE (sampler.loadSample (i % 2 == 0 ? longSample : shortSample));
        sampler.setLoopMode (1);
        sampler.setLoopCrossfade (100);
    }
    // Waits for at least 20 reads, so the test can't pass merely because the host thread hardly
    // ran.
    while (reads.load() < 20)
        std::this_thread::yield();
    stop = true;
    host.join();
    render.join();
    EXPECT_EQ (problems.load(), 0);
}
