#include "processor/OutputMonitors.h"
#include "processor/RecorderFeed.h"
#include "voice/bus/VoiceBus.h"
#include "support/TempFolder.h"
#include "voice/recorder/InputRecorder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace glimmerkey::processor;
using glimmerkey::voice::InputRecorder;
using glimmerkey::voice::VoiceBus;

namespace
{
/** The companion send plug-in's side of a voice bus, in process. */
struct BusWriter
{
    explicit BusWriter (const juce::String& name) : shmName (name)
    {
        fd = ::shm_open (name.toRawUTF8(), O_RDWR, 0600);
        view = static_cast<uint8_t*> (::mmap (nullptr, VoiceBus::blockBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    }
    ~BusWriter()
    {
        ::munmap (view, VoiceBus::blockBytes);
        ::close (fd);
        ::shm_unlink (shmName.toRawUTF8());
    }
    void write (int count, float value = 0.25f)
    {
        auto* writeIndex = reinterpret_cast<uint32_t*> (view + 4);
        auto* ring = reinterpret_cast<float*> (view + 120);
        const auto w = __atomic_load_n (writeIndex, __ATOMIC_RELAXED);
        for (int i = 0; i < count; ++i)
            ring[(w + (uint32_t) i) % VoiceBus::ringFrames] = value;
        __atomic_store_n (writeIndex, w + (uint32_t) count, __ATOMIC_RELEASE);
        __atomic_fetch_add (reinterpret_cast<uint64_t*> (view + 24), 1, __ATOMIC_RELEASE);
    }

    juce::String shmName;
    int fd = -1;
    uint8_t* view = nullptr;
};

struct RecorderFeedFixture
{
    RecorderFeedFixture() : prefix ("/GkTestVoiceBus_" + juce::String (::getpid()) + "_"), bus (12345, prefix)
    {
        EXPECT_TRUE (bus.open (2));
        writer = std::make_unique<BusWriter> (prefix + "C");
        recorder.start (48000.0, false);
        feed.prepare (128);
    }

    void run (const juce::AudioBuffer<float>* sidechain = nullptr, int n = 128)
    {
        const juce::AudioBuffer<float>* buses[] = { sidechain };
        feed.process (buses, sidechain != nullptr ? 1 : 0, n, 48000.0);
    }

    juce::String prefix;
    VoiceBus bus;
    std::unique_ptr<BusWriter> writer;
    InputRecorder recorder;
    OutputMonitors monitors;
    RecorderFeed feed { recorder, bus, monitors };
};
} // namespace

TEST (RecorderFeed, ReadsAFreshBusAndDropsABacklog)
{
    RecorderFeedFixture f;
    f.writer->write (10);
    f.run(); // the first read after a pause starts from the newest frame
    EXPECT_EQ (f.feed.publishedSource.load(), RecorderFeed::sourceVoiceBus);
    EXPECT_EQ (f.recorder.pushedSamples(), 0);

    f.writer->write (5000);
    f.run();
    EXPECT_EQ (f.feed.droppedFrames.load(), 8u * 128u); // 3976 left, no more than 4096 may wait
    // The discarded backlog stays on the recorder's timeline as dropped samples.
    EXPECT_EQ (f.recorder.pushedSamples(), 8 * 128 + 128);
    EXPECT_EQ (f.recorder.droppedSamples(), 8 * 128);
    EXPECT_EQ (f.bus.available(), 3976 - 128);
}

TEST (RecorderFeed, SidechainWinsThenHoldsForASecond)
{
    RecorderFeedFixture f;
    juce::AudioBuffer<float> sidechain (2, 128);
    sidechain.clear();
    sidechain.setSample (1, 7, 1e-7f); // not sound
    f.writer->write (128);
    f.run (&sidechain);
    EXPECT_EQ (f.feed.publishedSource.load(), RecorderFeed::sourceVoiceBus);

    sidechain.setSample (1, 7, 0.5f);
    f.writer->write (128);
    f.run (&sidechain);
    EXPECT_EQ (f.feed.publishedSource.load(), RecorderFeed::sourceSidechain);

    sidechain.clear();
    int blocksHeld = 0;
    for (; blocksHeld < 1000; ++blocksHeld)
    {
        f.writer->write (128);
        f.run (&sidechain);
        if (f.feed.publishedSource.load() == RecorderFeed::sourceVoiceBus)
            break;
    }
    EXPECT_EQ (blocksHeld, 48000 / 128); // about a second of blocks
}

TEST (RecorderFeed, AWriterThatStopsGoesStaleAfterAQuarterSecond)
{
    RecorderFeedFixture f;
    f.writer->write (128);
    f.run();
    int freshBlocks = 0;
    while (f.feed.busFresh.load() && freshBlocks < 1000)
    {
        f.run();
        ++freshBlocks;
    }
    EXPECT_EQ (freshBlocks, (int) (48000 * 0.25 / 128)); // the block that finds it stale included
    EXPECT_EQ (f.feed.publishedSource.load(), RecorderFeed::sourceNone);
}

TEST (RecorderFeed, AFilePlayedInPlaceOfTheInputMovesOnWithEveryBlockWhateverFeedsIt)
{
    glimmerkey::test::TempFolder folder;
    const auto wav = folder / "tone.wav";
    {
        std::vector<float> tone (48000, 0.25f);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (wav.createOutputStream().release(), 48000.0, 1, 16, {}, 0));
        const float* channels[] = { tone.data() };
        ASSERT_TRUE (writer != nullptr && writer->writeFromFloatArrays (channels, 1, (int) tone.size()));
    }
    RecorderFeedFixture f;
    juce::String error;
    ASSERT_TRUE (f.recorder.decodeAudioFile (wav, 48000.0, error)) << error;
    f.recorder.setFileSource (true);
    f.recorder.playFile (true);

    // No input bus and no bus writer, as on the stand-alone app's silent clock; a block longer
    // than the feed's own buffer (512) goes in parts.
    f.run (nullptr, 128);
    EXPECT_EQ (f.recorder.filePositionSamples(), 128);
    f.run (nullptr, 1200);
    EXPECT_EQ (f.recorder.filePositionSamples(), 1328);

    // An input that carries sound already feeds the block: the file moves once, not twice.
    juce::AudioBuffer<float> sidechain (1, 128);
    sidechain.clear();
    sidechain.setSample (0, 3, 0.5f);
    f.run (&sidechain, 128);
    EXPECT_EQ (f.recorder.filePositionSamples(), 1456);

    // The live input as the source: nothing is made up for a block nobody fed.
    f.recorder.setFileSource (false);
    const auto pushed = f.recorder.pushedSamples();
    f.run (nullptr, 128);
    EXPECT_EQ (f.recorder.pushedSamples(), pushed);
}
