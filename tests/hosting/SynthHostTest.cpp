// The hosted instrument against real VST3 bundles, loaded by path with a message loop running and
// blocks rendered on a thread of their own.
#include "HostingSandbox.h"

#include "hosting/LoadDeadman.h"
#include "hosting/PluginDescriptionCache.h"
#include "hosting/SynthHost.h"
#include "support/AllocationCounter.h"
#include "support/GivenUpPosts.h"

using namespace glimmerkey;
using test::LoadOutcome;

namespace
{
struct SynthHostTest : ::testing::Test
{
    test::HostingSandbox sandbox;
    SynthHost host;

    /** Loads a fixture from the scan folder and waits for the completion. */
    LoadOutcome load (const juce::String& path)
    {
        return test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (path, done); });
    }

    float renderPeak (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, bool live = false)
    {
        test::onAudioThread ([&] {
            if (live)
                host.processBlock (audio, midi);
            else
                host.renderBlock (audio, midi);
        });
        return audio.getMagnitude (0, audio.getNumSamples());
    }
};
} // namespace

TEST_F (SynthHostTest, LoadsByPathLeavingBreadcrumbsAndACacheEntryThenPlaysAfterTheWarmUp)
{
    host.prepareToPlay (8000.0, 512);
    const auto path = sandbox.install ("GkSine");
    const auto outcome = load (path);
    ASSERT_TRUE (outcome.success) << outcome.error;
    EXPECT_TRUE (host.isLoaded());
    EXPECT_EQ (host.loadedPluginName(), "GkSine");
    EXPECT_EQ (host.getRecentPaths(), juce::StringArray (path));
    EXPECT_FALSE (hosting::LoadDeadman::file().exists()); // disarmed before the completion ran
    EXPECT_FALSE (host.loadPending.load());
    EXPECT_EQ (host.loadCounter.load(), 1);

    const auto log = sandbox.breadcrumbs();
    for (auto* step : { "[0] Load-from-file requested: ", "[0b] No cached description - scanning binary IN-PROCESS",
                        "[0c] Binary scan survived - 1 description(s)", "========== Loading plugin: 'GkSine' ==========",
                        "  [1] Plugin instance created OK (1 output buses, 0 input buses)",
                        "  [2] Configuring output buses (nativeMaxOuts=2, buses=1)...", "  [5] Connecting MIDI + audio...",
                        "  [8a] Calling success callback...", "  [8c] Success callback returned OK" })
        EXPECT_TRUE (log.contains (step)) << step;
    EXPECT_TRUE (log.contains (juce::String::fromUTF8 ("  [8] Load complete \xe2\x80\x94 success")));
    ASSERT_TRUE (hosting::PluginDescriptionCache::read (path).has_value());

    // Two seconds at 8 kHz are 16000 samples: 32 blocks of 512 stay silent, the instrument unheard.
    juce::AudioBuffer<float> audio (2, 512);
    const auto midi = test::noteOn (69);
    int silentBlocks = 0;
    while (silentBlocks < 40 && renderPeak (audio, midi, true) == 0.0f)
        ++silentBlocks;
    EXPECT_EQ (silentBlocks, 32);
    EXPECT_GT (audio.getMagnitude (1, 0, 512), 0.1f);

    // The same file again: its cached description spares the scan.
    ASSERT_TRUE (load (path).success);
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("[0a] Cached description hit ('GkSine') - binary scan skipped"));
    EXPECT_EQ (host.loadCounter.load(), 2);
}

TEST_F (SynthHostTest, ExtraOutputsFoldOntoTheStereoPairAtUnityGain)
{
    // Output k of the fixture carries the note's sine at 0.1 x (k + 1).
    struct Case
    {
        const char* bundle;
        float left, right;
    };
    for (const auto& c : { Case { "GkSine6", 0.1f + 0.3f + 0.5f, 0.2f + 0.4f + 0.6f }, Case { "GkSine3", 0.1f + 0.3f, 0.2f },
                           Case { "GkSine", 0.1f, 0.2f } })
    {
        SCOPED_TRACE (c.bundle);
        host.prepareToPlay (48000.0, 256);
        ASSERT_TRUE (load (sandbox.install (c.bundle)).success);
        juce::AudioBuffer<float> audio (2, 256);
        renderPeak (audio, test::noteOn (69));
        const float sine = audio.getMagnitude (0, 0, 256) / c.left;
        EXPECT_GT (sine, 0.5f);
        EXPECT_NEAR (audio.getMagnitude (1, 0, 256), sine * c.right, 1e-3f);
        for (int i = 0; i < 256; ++i)
            EXPECT_NEAR (audio.getSample (0, i) * c.right, audio.getSample (1, i) * c.left, 1e-4f);
        host.unload();
    }
}

TEST_F (SynthHostTest, BlocksLongerThanPreparedRenderInChunksWithTheirMidi)
{
    host.prepareToPlay (48000.0, 128);
    ASSERT_TRUE (load (sandbox.install ("GkSine")).success);

    // 1000 samples in chunks of 128; the note starts in the fourth chunk.
    juce::AudioBuffer<float> audio (2, 1000);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 400);
    test::onAudioThread ([&] { host.renderBlock (audio, midi); });
    EXPECT_EQ (audio.getMagnitude (0, 0, 400), 0.0f);
    EXPECT_GT (audio.getMagnitude (0, 400, 600), 0.05f);
    EXPECT_GT (audio.getMagnitude (0, 900, 100), 0.05f);
}

TEST_F (SynthHostTest, TheAudioPathAllocatesNothing)
{
    host.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (load (sandbox.install ("GkSine6")).success);
    juce::AudioBuffer<float> audio (2, 256);
    const auto midi = test::noteOn (69);
    host.renderBlock (audio, midi); // the plug-in's first block may set itself up

    std::int64_t allocations = -1;
    test::onAudioThread ([&] {
        host.renderBlock (audio, midi); // the thread's first call takes an alternate signal stack
        const testsupport::AllocationCounter counter;
        for (int block = 0; block < 8; ++block)
            host.processBlock (audio, midi);
        allocations = counter.count();
    });
    EXPECT_EQ (allocations, 0);
}

TEST_F (SynthHostTest, UnloadingWhileTheAudioThreadIsInsideDefersTheRelease)
{
    host.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (load (sandbox.install ("GkSine")).success);
    auto* stall = test::parameterNamed (*host.getHostedInstance(), "Stall");
    ASSERT_NE (stall, nullptr);
    stall->setValue (0.5f); // 2.5 s inside every block: well past the longest wait the unload may take below

    juce::AudioBuffer<float> audio (2, 256), later (2, 256);
    juce::MidiBuffer midi;
    std::atomic<bool> firstBlockDone { false };
    std::thread audioThread ([&] {
        host.renderBlock (audio, midi);
        firstBlockDone = true;
        // The gate is closed by now: the next block no longer reaches the instrument.
        later.setSample (0, 0, 1.0f);
        host.renderBlock (later, midi);
    });
    ASSERT_TRUE (test::pumpUntil ([&] { return host.isAudioThreadInside(); }, 5000));

    const auto start = juce::Time::getMillisecondCounter();
    host.unload();
    const auto waited = juce::Time::getMillisecondCounter() - start;
    EXPECT_FALSE (firstBlockDone.load());
    EXPECT_GE (waited, 450u);
    EXPECT_LT (waited, 1500u); // generous: a loaded machine may be slow to wake the waiting thread
    EXPECT_FALSE (host.isLoaded());
    EXPECT_EQ (host.deferredCount(), 1); // still running: not destroyed under the audio thread

    audioThread.join();
    EXPECT_EQ (later.getMagnitude (0, 256), 0.0f);
    EXPECT_TRUE (test::pumpUntil ([&] { return host.deferredCount() == 0; }, 2000));
}

TEST_F (SynthHostTest, OnlyTheNewestOfTwoQuickLoadsInstalls)
{
    host.prepareToPlay (48000.0, 256);
    const auto first = sandbox.install ("GkSine");
    const auto second = sandbox.install ("GkSine3");
    LoadOutcome older, newer;
    host.loadPluginFromFile (first, test::recordInto (older));
    host.loadPluginFromFile (second, test::recordInto (newer));
    ASSERT_TRUE (test::pumpUntil ([&] { return newer.finished; }));
    test::pumpFor (300);
    EXPECT_TRUE (newer.success);
    EXPECT_FALSE (older.finished);
    EXPECT_EQ (host.loadedPluginName(), "GkSine3");
    EXPECT_EQ (host.getOutputChannels(), 3);
}

TEST_F (SynthHostTest, AFileWithoutAPlugInIsReported)
{
    auto fake = sandbox.scanFolder.getChildFile ("Nothing.vst3");
    fake.getChildFile ("Contents").createDirectory();
    const auto outcome = load (fake.getFullPathName());
    EXPECT_FALSE (outcome.success);
    EXPECT_TRUE (outcome.error.startsWith ("No plugins found in the selected file.\n\nFile: " + fake.getFullPathName()));
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("[0c] Binary scan survived - 0 description(s)"));
    EXPECT_FALSE (host.loadPending.load());
}

// The window shows a load pending until its completion comes. When memory stays short for longer
// than a step's post waits, the load ends anyway and says why (it pended for ever), the plug-in
// is not taken for one that crashed its scan, and the next load with memory there loads it.
TEST_F (SynthHostTest, ALoadWhosePostIsGivenUpEndsAndSaysTheMemoryRanShort)
{
    host.prepareToPlay (8000.0, 512);
    const auto path = sandbox.install ("GkSine");
    struct Case
    {
        const char* name;
        bool describedBefore;
    };
    for (const auto& c : { Case { "scanned", false }, Case { "cached description", true } })
    {
        SCOPED_TRACE (c.name);
        if (c.describedBefore)
            ASSERT_TRUE (load (path).success);
        LoadOutcome outcome;
        {
            const testsupport::GivenUpPosts givenUp;
            outcome = load (path);
        }
        EXPECT_TRUE (outcome.finished) << "the load never ended";
        EXPECT_FALSE (outcome.success);
        EXPECT_TRUE (outcome.error.contains ("not enough memory")) << outcome.error;
        EXPECT_FALSE (host.loadPending.load());

        const auto again = load (path);
        EXPECT_TRUE (again.success) << again.error;
        EXPECT_TRUE (host.isLoaded());
        host.unload();
    }
}
