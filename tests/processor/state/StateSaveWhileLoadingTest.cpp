// A host saving its project on its own thread while the restore's deferred instrument loads run on
// the message thread: every save must name a font and a sample that were really there, with the
// sample's zone settings belonging to the file it names.
#include "StateTestSupport.h"
#include "processor/state/DeferredInstrumentLoads.h"
#include "support/SoundFontBuilder.h"
#include "support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace glimmerkey;
using namespace glimmerkey::processor::state;

namespace
{
juce::File writeSilentWave (const juce::File& file, int samples)
{
    juce::AudioBuffer<float> buffer (1, samples);
    buffer.clear();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, samples);
    return file;
}
} // namespace

TEST (StateSaveWhileLoading, HostThreadSavesSeeWholeInstrumentStates)
{
    test::TempFolder folder;
    const auto fontA = test::SoundFontBuilder::simple (2).write (folder / "a.sf2").getFullPathName();
    const auto fontB = test::SoundFontBuilder::simple (3).write (folder / "b.sf2").getFullPathName();
    const auto missingFont = (folder / "gone.sf2").getFullPathName();
    const auto shortSample = writeSilentWave (folder / "short.wav", 1000).getFullPathName();
    const auto longSample = writeSilentWave (folder / "long.wav", 3000).getFullPathName();

    GlimmerkeyAudioProcessor p;
    ASSERT_TRUE (p.soundFontPlayer().loadFile (juce::File (fontA)));
    ASSERT_TRUE (p.builtInSampler().loadSample (juce::File (shortSample)));

    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 }, problems { 0 };
    std::thread host ([&] {
        while (! stop.load())
        {
            const auto xml = testsupport::savedXml (p);
            const auto font = xml->getStringAttribute ("bisSfFile");
            const auto sample = xml->getStringAttribute ("bisSmpFile");
            const int loopEnd = xml->getIntAttribute ("bisSmpLoopEnd");
            const int playEnd = xml->getIntAttribute ("bisSmpEnd");
            const bool fontKnown = font == fontA || font == fontB || font == missingFont;
            const int expectedEnd = sample == shortSample ? 1000 : 3000;
            const bool sampleWhole = (sample == shortSample || sample == longSample) && loopEnd == expectedEnd && playEnd == expectedEnd;
            if (! fontKnown || ! sampleWhole)
            {
                ++problems;
                ADD_FAILURE() << "saved font \"" << font << "\", sample \"" << sample << "\" ending at " << loopEnd << "/" << playEnd;
            }
            ++saves;
        }
    });

    // The message thread: deferred loads of fonts (one missing, kept as pending) and samples.
    const juce::String fonts[] { fontB, missingFont, fontA };
    for (int i = 0; i < 300 && problems.load() == 0; ++i)
    {
        runSoundFontLoad (p.stateStore(), p.soundFontPlayer(), { p.stateStore().soundFontLoadGeneration.load(), fonts[i % 3], i % 4 });
        // The sample's ranges as a sketch saved them: a save names them while it decodes.
        SamplerLoad sampler;
        sampler.generation = p.stateStore().samplerLoadGeneration.load();
        sampler.file = i % 2 == 0 ? longSample : shortSample;
        sampler.loopEnd = sampler.playEnd = i % 2 == 0 ? 3000 : 1000;
        runSamplerLoad (p.stateStore(), p.builtInSampler(), sampler);
    }
    while (saves.load() < 20)
        std::this_thread::yield();
    stop = true;
    host.join();
    EXPECT_EQ (problems.load(), 0);
}
