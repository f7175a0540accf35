// Crashes inside a hosted instrument are survived, reported and never retried; marker files left
// by crashes stop automatic reloads.
#include "HostingSandbox.h"

#include "hosting/LoadDeadman.h"
#include "hosting/ParkedPlugins.h"
#include "hosting/PluginDescriptionCache.h"
#include "hosting/ScanSentinel.h"
#include "hosting/SynthHost.h"

using namespace glimmerkey;
using test::LoadOutcome;

namespace
{
// The sandbox is declared before the host, so it is set up first and outlives the host's
// destructor.
struct SynthHostFaultTest : ::testing::Test
{
    test::HostingSandbox sandbox;
    SynthHost host;
    juce::StringArray faultNotices;

    // The scan folder is trusted so that a refused restore in these tests comes from a crash mark
    // and not from a missing approval. The rate and block size set here reappear in the fault line
    // of the log.
    SynthHostFaultTest()
    {
        sandbox.trustScanFolder();
        host.onAudioFault = [this] (const juce::String& name) { faultNotices.add (name); };
        host.prepareToPlay (48000.0, 256);
    }

    LoadOutcome load (const juce::String& path)
    {
        return test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (path, done); });
    }

    /** A "HostedPlugin" element naming the plug-in of a bundle, as a saved state holds it. */
    static std::unique_ptr<juce::XmlElement> stateNaming (const juce::String& path)
    {
        // Needs a cached description of the bundle, so a load must have scanned it before, even
        // one that failed later. The new element takes ownership of the released description.
        auto element = std::make_unique<juce::XmlElement> ("HostedPlugin");
        element->setAttribute ("filePath", path);
        const auto description = hosting::PluginDescriptionCache::read (path);
        EXPECT_TRUE (description.has_value()) << path;
        if (description)
            element->addChildElement (description->createXml().release());
        return element;
    }

    // Unloads first, so a true result can only come from the restore itself. A refused restore and
    // one that fails to load both give false.
    bool restoreLoads (const juce::XmlElement& state)
    {
        host.unload();
        host.restoreState (state);
        test::pumpUntil ([&] { return ! host.loadPending.load(); }, 10000);
        return host.isLoaded();
    }

    // The first line is the instrument's name. Without a file the array is empty, and index 0 then
    // reads as an empty string instead of failing.
    juce::StringArray deadmanLines() const
    {
        juce::StringArray lines;
        lines.addLines (hosting::LoadDeadman::file().loadFileAsString());
        return lines;
    }
};
} // namespace

TEST_F (SynthHostFaultTest, ACrashInsideProcessingIsSurvivedReportedAndNeverRetried)
{
    struct Case
    {
        const char* bundle; // the bundle's name is the instrument's name
        bool byParameter;
    };
    // Both cases run the GkCrash fixture, the second under another bundle name, so that the
    // notices, log lines and crash marks of the two rounds can be told apart.
    for (const auto& c : { Case { "GkCrash", true }, Case { "GkCrashByNote", false } })
    {
        SCOPED_TRACE (c.bundle);
        const juce::String name (c.bundle);
        ASSERT_TRUE (load (sandbox.install ("GkCrash", name)).success);
        // Saved while the instrument is still loaded, because the restore below needs a state that
        // names it after the crash has removed it.
        const auto state = host.saveState();
        if (c.byParameter)
            test::parameterNamed (*host.getHostedInstance(), "Crash")->setValue (1.0f);

        juce::AudioBuffer<float> audio (2, 256);
        // A non-zero sample goes in so that the silence expected below proves the buffer was
        // cleared, not just left untouched by the crashed call.
        audio.setSample (0, 0, 1.0f);
        const auto midi = c.byParameter ? juce::MidiBuffer() : test::noteOn (1);
        test::onAudioThread ([&] { host.renderBlock (audio, midi); });
        EXPECT_EQ (audio.getMagnitude (0, 256), 0.0f);

        // The unload follows on the message thread after renderBlock has returned, so messages
        // must be pumped before the host reports it.
        ASSERT_TRUE (test::pumpUntil ([&] { return ! host.isLoaded(); }, 2000));
        EXPECT_EQ (faultNotices, juce::StringArray (name));
        EXPECT_EQ (host.faultedCount(), c.byParameter ? 1 : 2); // kept, never destroyed
        const auto log = sandbox.breadcrumbs();
        EXPECT_TRUE (log.contains ("[AUDIO-AV] '" + name + "' faulted inside processBlock at " + name + ".so+0x")) << log;
        EXPECT_TRUE (log.contains (" (sr=48000 block=256 outs=2) - unloading, instance kept alive"));
        EXPECT_EQ (deadmanLines()[0], name);

        // Not called again, and not reloaded by a restore on its own.
        test::onAudioThread ([&] { host.renderBlock (audio, test::noteOn (60)); });
        EXPECT_FALSE (restoreLoads (*state));
        EXPECT_TRUE (sandbox.breadcrumbs().contains ("RESTORE REFUSED: '" + name
                                                     + "' crashed the process during its previous load - auto-reload "
                                                       "skipped to break the crash loop. Load it manually to retry."));
        // The host is shared by both rounds: the notices are emptied because each round expects
        // exactly one name, while the faulted instances add up to 1 and then 2.
        faultNotices.clear();
    }
}

TEST_F (SynthHostFaultTest, ACrashWhilePreparingAtLoadFailsTheLoadAndLeavesACrashMark)
{
    const auto path = sandbox.install ("GkCrashLoad");
    // The parked count is static and may already hold plug-ins from earlier tests, so only the
    // difference is checked.
    const int parkedBefore = hosting::ParkedPlugins::count();
    const auto outcome = load (path);
    EXPECT_FALSE (outcome.success);
    EXPECT_EQ (outcome.error, "Plugin crashed during initialization. Check "
                                  + hosting::LoadBreadcrumbs::logFile().getFullPathName() + " for details.");
    EXPECT_FALSE (host.isLoaded());
    EXPECT_EQ (hosting::ParkedPlugins::count(), parkedBefore + 1);
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("  [FAIL] Load callback failed or crashed (SEH caught)"));
    EXPECT_EQ (deadmanLines()[0], "GkCrashLoad");

    // A restore does not try it again on its own; loading it by hand does.
    EXPECT_FALSE (restoreLoads (*stateNaming (path)));
    // No state could be saved from a load that failed, so stateNaming builds one from the
    // description its scan left in the cache. The manual load then crashes in the same way and
    // fails again.
    EXPECT_FALSE (load (path).success);
}

// The crash is armed by a parameter and set off by the next prepareToPlay, outside any load or
// block. The notice and the unload must still arrive, and the log must name prepareToPlay instead
// of processBlock.
TEST_F (SynthHostFaultTest, ACrashWhenTheHostPreparesAgainIsReportedLikeOneWhileProcessing)
{
    ASSERT_TRUE (load (sandbox.install ("GkCrash")).success);
    test::parameterNamed (*host.getHostedInstance(), "Crash On Prepare")->setValue (1.0f);
    juce::AudioBuffer<float> audio (2, 256);
    test::onAudioThread ([&] { host.renderBlock (audio, {}); }); // the value reaches the plug-in

    host.prepareToPlay (44100.0, 256);
    ASSERT_TRUE (test::pumpUntil ([&] { return ! host.isLoaded(); }, 2000));
    EXPECT_EQ (faultNotices, juce::StringArray ("GkCrash"));
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("[AUDIO-AV] 'GkCrash' faulted inside prepareToPlay at GkCrash.so+0x"));
}

TEST_F (SynthHostFaultTest, AScanSentinelLeftByACrashSkipsOneAttempt)
{
    const auto path = sandbox.install ("GkSine");
    const auto sentinel = hosting::ScanSentinel::fileFor (path);
    // An empty file names no running process, which is what marks it as left by a crash. The first
    // load uses the mark up by deleting it, so the second one scans and succeeds.
    ASSERT_TRUE (sentinel.create().wasOk()); // left behind by a scan that took the process down

    const auto first = load (path);
    EXPECT_FALSE (first.success);
    EXPECT_TRUE (first.error.startsWith ("This plugin crashed while being scanned last time."));
    EXPECT_FALSE (sentinel.exists());
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("[0!] Sentinel hit - the previous scan of this plugin crashed the host"));

    EXPECT_TRUE (load (path).success);
    // The successful load scanned under a sentinel of its own and has to remove it, or the next
    // attempt would be refused as a crash.
    EXPECT_FALSE (sentinel.exists());
}

TEST_F (SynthHostFaultTest, ADeadManFileDecidesWhetherARestoreLoads)
{
    const auto sine = sandbox.install ("GkSine");
    ASSERT_TRUE (load (sine).success);
    const auto state = host.saveState();

    // The process died while loading this instrument: refused once, then loaded again.
    hosting::LoadDeadman::recordCrash ("GkSine", "/elsewhere/GkSine.vst3");
    // The mark carries the same name but another path, so a matching name is enough to refuse.
    // Refusing deletes the file, which is why the same state loads on the next try.
    EXPECT_FALSE (restoreLoads (*state));
    EXPECT_FALSE (hosting::LoadDeadman::file().exists());
    EXPECT_TRUE (restoreLoads (*state));

    // A mark of another instrument is stale: deleted, and the restore goes on.
    hosting::LoadDeadman::recordCrash ("Other", "/elsewhere/Other.vst3");
    EXPECT_TRUE (restoreLoads (*state));

    // A file of a load still under way, in this process or another live one, is no crash mark.
    hosting::LoadDeadman::addTokenInFlight ("0123456789abcdef0123456789abcdef");
    hosting::LoadDeadman::arm ("GkSine", sine, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ (hosting::LoadDeadman::checkBeforeRestore ("GkSine", sine), hosting::LoadDeadman::RestoreVerdict::proceed);
    EXPECT_TRUE (hosting::LoadDeadman::file().exists());
    hosting::LoadDeadman::disarm ("0123456789abcdef0123456789abcdef");
    // This token is not in flight here, but the last line names process 1, which is always
    // running, so the file belongs to a live load elsewhere.
    hosting::LoadDeadman::file().replaceWithText ("GkSine\r\n" + sine + "\r\n2024-01-01T00:00:00.000Z\r\nfeed\r\n1");
    EXPECT_EQ (hosting::LoadDeadman::checkBeforeRestore ("GkSine", sine), hosting::LoadDeadman::RestoreVerdict::proceed);
}
