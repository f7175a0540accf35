// The MPE check against real plug-ins: the processor's hidden copy of its hosted instrument is
// probed on the check's own thread and the findings read as the dialog would show them.
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/mpecheck/MpeCheckReport.h"

#include "hosting/HostingSandbox.h"
#include "support/GivenUpPosts.h"
#include "support/SilentProcessor.h"

#include <atomic>
#include <memory>
#include <optional>

using namespace glimmerkey;
using processor::MpeCheck;
using processor::MpeCheckReport;
using processor::MpeCheckResult;

namespace
{
struct CheckedSynth
{
    test::HostingSandbox sandbox;
    GlimmerkeyAudioProcessor p;

    explicit CheckedSynth (const juce::String& fixture)
    {
        sandbox.trustScanFolder();
        p.prepareToPlay (48000.0, 256);
        const auto path = sandbox.install (fixture);
        EXPECT_TRUE (test::awaitLoad ([&] (auto done) { p.synthHost().loadPluginFromFile (path, done); }).success);
    }

    std::optional<MpeCheckResult> check()
    {
        std::optional<MpeCheckResult> result;
        if (! p.startMpeCheck ([&result] (const MpeCheckResult& r) { result = r; }))
            return std::nullopt;
        test::pumpUntil ([&] { return result.has_value(); }, 30000);
        return result;
    }
};
} // namespace

TEST (MpeCheck, SynthWithTheSentRangeMatches)
{
    CheckedSynth synth ("GkMpe48");
    const auto r = synth.check();
    ASSERT_TRUE (r.has_value());
    EXPECT_EQ (r->error, "");
    EXPECT_TRUE (r->madeSound && r->hasPitch && r->mpeTested && r->mpeOn && r->bendTested);
    EXPECT_NEAR (r->measuredShift, 12.0, 0.2);
    EXPECT_TRUE (r->rangeMatches);
    EXPECT_EQ (r->measuredRange, 48);
    EXPECT_TRUE (r->pressureTested && r->pressureChanges);
    EXPECT_TRUE (r->slideTested);
    EXPECT_FALSE (r->slideChanges);
    const auto report = MpeCheckReport::forResult (*r, "GkMpe48", "", 0);
    EXPECT_EQ (report.lines[1].text, "Bend range matches: Glimmerkey's 48 semitones land exactly.");
    EXPECT_FALSE (synth.p.mpeCheck().isRunning());
}

// The window shows the check running until its result comes back from the probe's thread: it
// comes when memory stays short for longer than a post made at the probe's end would wait (that
// post was given up, and the check ran for ever, a second check refused).
TEST (MpeCheck, TheResultComesBackWhenEveryLatePostIsGivenUp)
{
    CheckedSynth synth ("GkMpe48");
    std::optional<MpeCheckResult> r;
    {
        const testsupport::GivenUpPosts givenUp;
        r = synth.check();
    }
    ASSERT_TRUE (r.has_value()) << "the check never ended";
    EXPECT_EQ (r->error, "");
    EXPECT_TRUE (r->rangeMatches);
    EXPECT_FALSE (synth.p.mpeCheck().isRunning());
    EXPECT_TRUE (synth.check().has_value()) << "a second check starts and ends";
}

TEST (MpeCheck, NarrowerSynthRangeIsMeasuredAndOfferedToMatch)
{
    CheckedSynth synth ("GkMpe2");
    const auto r = synth.check();
    ASSERT_TRUE (r.has_value());
    EXPECT_TRUE (r->mpeOn);
    EXPECT_NEAR (r->measuredShift, 0.5, 0.1);
    EXPECT_FALSE (r->rangeMatches);
    EXPECT_EQ (r->measuredRange, 2);
    const auto report = MpeCheckReport::forResult (*r, "GkMpe2", "", 0);
    EXPECT_EQ (report.lines[1].text,
               "GkMpe2 bends 2 semitones where Glimmerkey sends 48, so your bends come out narrower than drawn.");
    EXPECT_EQ (report.buttons[0], "Match bend range (2)");
}

TEST (MpeCheck, StartsOnlyWithAnInstrumentAndOneAtATime)
{
    {
        GlimmerkeyAudioProcessor empty;
        EXPECT_FALSE (empty.startMpeCheck ([] (const MpeCheckResult&) { FAIL() << "no instrument, no check"; }));
    }
    CheckedSynth synth ("GkMpe48");
    int results = 0;
    ASSERT_TRUE (synth.p.startMpeCheck ([&] (const MpeCheckResult&) { ++results; }));
    EXPECT_TRUE (synth.p.mpeCheck().isRunning());
    EXPECT_FALSE (synth.p.startMpeCheck ([&] (const MpeCheckResult&) { ++results; }));
    test::pumpUntil ([&] { return results > 0; }, 30000);
    test::pumpFor (100);
    EXPECT_EQ (results, 1);
}

TEST (MpeCheck, SynthThatCannotLoadGivesAClearError)
{
    test::HostingSandbox sandbox;
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    MpeCheck check;
    struct Case
    {
        const char* format;
        juce::String file;
    };
    for (const auto& c : { Case { "VST3", sandbox.scanFolder.getChildFile ("Gone.vst3").getFullPathName() },
                           Case { "Nonesuch", "/nowhere" } })
    {
        SCOPED_TRACE (c.format);
        MpeCheck::Request request;
        request.description.name = "Gone";
        request.description.pluginFormatName = c.format;
        request.description.fileOrIdentifier = c.file;
        std::optional<MpeCheckResult> result;
        ASSERT_TRUE (check.start (formats, request, [&] (const MpeCheckResult& r) { result = r; }));
        test::pumpUntil ([&] { return result.has_value(); });
        ASSERT_TRUE (result.has_value());
        EXPECT_NE (result->error, "");
        EXPECT_FALSE (result->madeSound);
        EXPECT_EQ (MpeCheckReport::forResult (*result, "Gone", "", 0).lines[0].text.indexOf ("The check could not run: "), 0);
    }
}

TEST (MpeCheck, ClosingTheProcessorMidCheckStopsTheProbeAndFreesTheCopyAfterIt)
{
    auto synth = std::make_unique<CheckedSynth> ("GkMpe48");
    // Every block of the copy (which gets the playing instance's state) takes 50 ms: a whole
    // check would take several seconds.
    auto* stall = test::parameterNamed (*synth->p.synthHost().getHostedInstance(), "Stall");
    ASSERT_NE (stall, nullptr);
    stall->setValue (0.05f / 5.0f);
    // A block through the playing instance hands it the new value, which its state then carries.
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    synth->p.synthHost().renderBlock (audio, midi);

    bool reported = false;
    ASSERT_TRUE (synth->p.startMpeCheck ([&] (const MpeCheckResult&) { reported = true; }));
    test::pumpFor (300);
    ASSERT_TRUE (synth->p.mpeCheck().isRunning());

    const auto start = juce::Time::getMillisecondCounter();
    synth.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
    test::pumpUntil ([] { return MpeCheck::probesRunning() == 0; }, 3000);
    test::pumpFor (100);
    EXPECT_EQ (MpeCheck::probesRunning(), 0);
    EXPECT_FALSE (reported);
}

namespace
{
/** An in-process instrument whose every block asks the message thread for something and waits
    for the answer (at most 3 s), as some plug-ins do; it notes where it was freed. */
struct MessageWaitingSynth final : glimmerkey::test::SilentProcessor<juce::AudioPluginInstance>
{
    std::atomic<int>* blocks;
    std::atomic<int>* waitingNow;
    std::atomic<int>* timeouts;
    std::atomic<bool>* freedOnMessageThread;

    MessageWaitingSynth (std::atomic<int>& blockCount, std::atomic<int>& waiting, std::atomic<int>& timedOut, std::atomic<bool>& freed)
        : SilentProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo())),
          blocks (&blockCount), waitingNow (&waiting), timeouts (&timedOut), freedOnMessageThread (&freed)
    {
    }
    ~MessageWaitingSynth() override { *freedOnMessageThread = juce::MessageManager::existsAndIsCurrentThread(); }

    void fillInPluginDescription (juce::PluginDescription& d) const override { d.name = "Waiter"; d.pluginFormatName = "Waiting"; d.isInstrument = true; }
    const juce::String getName() const override { return "Waiter"; }
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer&) override
    {
        ++*blocks;
        auto answered = std::make_shared<juce::WaitableEvent>();
        ++*waitingNow;
        juce::MessageManager::callAsync ([answered] { answered->signal(); });
        if (! answered->wait (3000))
            ++*timeouts;
        --*waitingNow;
        audio.clear();
    }
};

/** A plug-in format that makes MessageWaitingSynths. */
struct WaitingFormat final : juce::AudioPluginFormat
{
    std::atomic<int> blocks { 0 }, waiting { 0 }, timeouts { 0 };
    std::atomic<bool> freedOnMessageThread { false };

    juce::String getName() const override { return "Waiting"; }
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override {}
    bool fileMightContainThisPluginType (const juce::String&) override { return true; }
    juce::String getNameOfPluginFromIdentifier (const juce::String& id) override { return id; }
    bool pluginNeedsRescanning (const juce::PluginDescription&) override { return false; }
    bool doesPluginStillExist (const juce::PluginDescription&) override { return true; }
    bool canScanForPlugins() const override { return false; }
    bool isTrivialToScan() const override { return true; }
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return {}; }
    juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }

private:
    void createPluginInstance (const juce::PluginDescription&, double, int, PluginCreationCallback callback) override
    {
        callback (std::make_unique<MessageWaitingSynth> (blocks, waiting, timeouts, freedOnMessageThread), {});
    }
};
} // namespace

TEST (MpeCheck, StoppingNeverWaitsForASynthThatWaitsForTheMessageThread)
{
    juce::AudioPluginFormatManager formats;
    auto* format = new WaitingFormat();
    formats.addFormat (format);
    auto check = std::make_unique<MpeCheck>();
    MpeCheck::Request request;
    request.description.name = "Waiter";
    request.description.pluginFormatName = "Waiting";
    bool reported = false;
    ASSERT_TRUE (check->start (formats, request, [&] (const MpeCheckResult&) { reported = true; }));

    // The probe runs while the message thread answers; then the message thread stops answering
    // and the probe's block waits for it.
    ASSERT_TRUE (test::pumpUntil ([format] { return format->blocks.load() >= 2; }, 10000));
    const auto asked = juce::Time::getMillisecondCounter();
    while (format->waiting.load() == 0 && juce::Time::getMillisecondCounter() - asked < 2000)
        juce::Thread::sleep (1);
    ASSERT_GT (format->waiting.load(), 0);

    // Closing the plug-in stops the check from the message thread, at once.
    const auto start = juce::Time::getMillisecondCounter();
    check.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 500u);

    // Answered again, the probe ends at its next block and the copy is freed on this thread.
    ASSERT_TRUE (test::pumpUntil ([] { return MpeCheck::probesRunning() == 0; }, 10000));
    test::pumpFor (50);
    EXPECT_EQ (format->timeouts.load(), 0);
    EXPECT_TRUE (format->freedOnMessageThread.load());
    EXPECT_FALSE (reported);
}
