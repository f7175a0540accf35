// A host that saves its project on its own thread while everything else that changes the state
// runs: restores from the message thread and from another host thread, the restores' deferred
// SoundFont and sample loads, the window's edits, and the audio thread's blocks. Every save must
// be a whole state. Sized for CI; run under ThreadSanitizer (GK_TSAN, scripts/tsan.sh) it also
// checks that none of these threads races another.
#include "RichSketch.h"
#include "StateTestSupport.h"
#include "support/SoundFontBuilder.h"
#include "support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace glimmerkey;

namespace
{
juce::String writeSilence (const juce::File& file, int samples)
{
    juce::AudioBuffer<float> buffer (1, samples);
    buffer.clear();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file.getFullPathName();
}

/** The source's state with `notes` notes that names a font and a sample. */
juce::MemoryBlock stateWith (GlimmerkeyAudioProcessor& source, int notes, const juce::String& font, const juce::String& sample)
{
    source.getMainSequence().clearNotes();
    for (int i = 0; i < notes; ++i)
        source.getMainSequence().addNote (testsupport::richNote (48 + i, i * 0.5));
    auto xml = testsupport::savedXml (source);
    xml->setAttribute ("bisSfFile", font);
    xml->setAttribute ("bisSfPreset", 0);
    xml->setAttribute ("bisSmpLevel", 0.0);
    xml->setAttribute ("bisSmpFile", sample);
    return testsupport::wrap (*xml);
}
} // namespace

TEST (SaveWhileRestoring, HostThreadSavesStayWholeWhileRestoresLoadsEditsAndBlocksRun)
{
    test::TempFolder folder;
    const juce::String fonts[] { test::SoundFontBuilder::simple (2).write (folder / "a.sf2").getFullPathName(),
                                 test::SoundFontBuilder::simple (3).write (folder / "b.sf2").getFullPathName() };
    const juce::String samples[] { writeSilence (folder / "a.wav", 800), writeSilence (folder / "b.wav", 1600) };
    GlimmerkeyAudioProcessor source;
    source.getMainSequence().addCCLane (74, "Bright");
    const juce::MemoryBlock states[] { stateWith (source, 3, fonts[0], samples[0]), stateWith (source, 7, fonts[1], samples[1]) };

    GlimmerkeyAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 }, blocks { 0 }, broken { 0 };

    std::thread hostSaves ([&] {
        while (! stop.load())
        {
            const auto xml = testsupport::savedXml (p);
            if (xml == nullptr || ! xml->hasTagName ("Glimmerkey") || xml->getChildByName ("Notes") == nullptr)
                ++broken;
            ++saves;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        while (! stop.load())
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0);
            p.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1)); // a block's time, shortened
        }
    });
    std::thread hostRestores ([&] {
        for (int i = 0; i < 3 && ! stop.load(); ++i)
        {
            testsupport::restoreState (p, states[i % 2]);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    // The message thread: restores (their instrument loads run here), edits and posted work.
    for (int round = 0; round < 4; ++round)
    {
        testsupport::restoreState (p, states[round % 2]);
        p.getMainSequence().addNote (testsupport::richNote (70, round * 0.25));
        p.getMainSequence().addCCLane (1, "Mod");
        p.setInstrumentMode (1 + round % 3);
        p.parameters().assignParameterMapping (round % 8, round % 20, "Edit", -1);
        p.soundFontPlayer().loadFile (juce::File (fonts[(round + 1) % 2]));
        p.builtInSampler().loadSample (juce::File (samples[(round + 1) % 2]));
        p.checkSavedStateChanged();
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    }
    hostRestores.join();
    testsupport::runPostedMessages();
    while (saves.load() < 10 || blocks.load() < 10)
        std::this_thread::yield();
    stop = true;
    hostSaves.join();
    audio.join();
    p.releaseResources();

    EXPECT_EQ (broken.load(), 0) << "of " << saves.load() << " saves";
}
