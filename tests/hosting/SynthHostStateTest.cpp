// The hosted instrument in the saved state: what "HostedPlugin" holds, how a restore reloads it,
// and the plug-ins a state may not load on its own.
#include "HostingSandbox.h"

#include "hosting/SynthHost.h"

using namespace glimmerkey;
using test::LoadOutcome;

namespace
{
// Holds no host of its own: the helpers take one, because some tests save from one host and
// restore into another. The scan folder starts untrusted, and tests that expect a restore to load
// on its own trust it first.
struct SynthHostStateTest : ::testing::Test
{
    test::HostingSandbox sandbox;

    static bool load (SynthHost& host, const juce::String& path)
    {
        return test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (path, done); }).success;
    }

    // Unloading first makes sure that what is loaded afterwards came from the state. The load runs
    // on after restoreState returns, hence the wait.
    static void restore (SynthHost& host, const juce::XmlElement& state)
    {
        host.unload();
        host.restoreState (state);
        test::pumpUntil ([&] { return ! host.loadPending.load(); });
    }

    // Dereferences the hosted instance, so an instrument must be loaded.
    static float level (SynthHost& host)
    {
        return test::parameterNamed (*host.getHostedInstance(), "Level")->getValue();
    }
};
} // namespace

TEST_F (SynthHostStateTest, TheInstrumentItsStateAndTheRecentFilesRoundTrip)
{
    sandbox.trustScanFolder();
    SynthHost saved;
    saved.prepareToPlay (48000.0, 256);
    const auto path = sandbox.install ("GkSine");
    ASSERT_TRUE (load (saved, path));
    // Added after the load, so it goes in front of the loaded file and is the first entry of
    // "RecentPaths" below.
    saved.addRecentPath ("/older/One.vst3");
    test::parameterNamed (*saved.getHostedInstance(), "Level")->setValue (0.25f);
    juce::AudioBuffer<float> audio (2, 256);
    saved.renderBlock (audio, {}); // the value reaches the plug-in with its next block

    const auto state = saved.saveState();
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getStringAttribute ("filePath"), path);
    juce::StringArray children;
    for (auto* child : state->getChildIterator())
        children.add (child->getTagName());
    EXPECT_EQ (children.joinIntoString (","), "PLUGIN,PluginState,RecentPaths");
    EXPECT_EQ (state->getChildByName ("RecentPaths")->getChildElement (0)->getAllSubText(), "/older/One.vst3");
    EXPECT_FALSE (saved.hasPlaceholder());

    SynthHost restored;
    restored.prepareToPlay (48000.0, 256);
    restore (restored, *state);
    ASSERT_TRUE (restored.isLoaded());
    EXPECT_EQ (restored.loadedPluginName(), "GkSine");
    EXPECT_NEAR (level (restored), 0.25f, 1e-6f);
    EXPECT_EQ (restored.getRecentPaths(), saved.getRecentPaths());
    EXPECT_FALSE (restored.hasPlaceholder()); // applied: a save writes what is loaded now

    // "filePath" wins over the file the description names.
    const auto moved = sandbox.scanFolder.getChildFile ("moved/GkSine.vst3").getFullPathName();
    // The copy lies in the trusted scan folder, so it needs no approval. The original bundle still
    // exists and the PLUGIN child still names it, so only the changed attribute can lead to the
    // copy.
    ASSERT_TRUE (test::fixtureBundle ("GkSine").copyDirectoryTo (moved));
    auto elsewhere = std::make_unique<juce::XmlElement> (*state);
    elsewhere->setAttribute ("filePath", moved);
    restore (restored, *elsewhere);
    EXPECT_EQ (restored.getLoadedFilePath(), moved);
}

TEST_F (SynthHostStateTest, WithoutAnInstrumentOnlyTheRecentFilesAreSaved)
{
    SynthHost host;
    // With no instrument and no recent files there is nothing to save, and the result is null
    // rather than an empty element.
    EXPECT_EQ (host.saveState(), nullptr);
    for (const auto* path : { "/a.vst3", "/b.vst3", "/c.vst3" })
        host.addRecentPath (path);
    const auto state = host.saveState();
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getNumAttributes(), 0);
    ASSERT_EQ (state->getNumChildElements(), 1);
    EXPECT_EQ (state->getChildElement (0)->getNumChildElements(), 3);
    EXPECT_EQ (state->getChildElement (0)->getChildElement (0)->getAllSubText(), "/c.vst3");

    // A path already in the list moves to the front; the list keeps ten.
    for (int i = 0; i < 10; ++i)
        host.addRecentPath ("/p" + juce::String (i) + ".vst3");
    // The loop leaves p9 down to p0 and pushes out the three older paths. Moving p7 to the front
    // gives p7, p9, p8, p6 and so on, still ten entries without a duplicate.
    host.addRecentPath ("/p7.vst3");
    EXPECT_EQ (host.getRecentPaths().size(), 10);
    EXPECT_EQ (host.getRecentPaths()[0], "/p7.vst3");
    EXPECT_EQ (host.getRecentPaths()[1], "/p9.vst3");
}

TEST_F (SynthHostStateTest, AStateNamingAPlugInOutsideTheKnownFoldersWaitsForTheUser)
{
    SynthHost saved;
    const auto path = sandbox.install ("GkSine"); // the scan folder is not one of the user's
    ASSERT_TRUE (load (saved, path));
    const auto state = saved.saveState();
    // Loading by hand counted as choosing the file, so without this reset the restore would go
    // ahead without asking.
    hosting::PluginTrust::resetForTesting(); // a new session: nothing chosen yet

    SynthHost restored;
    juce::StringArray asked;
    restored.onRestoreNeedsApproval = [&] (const juce::String& name, const juce::String& file) {
        asked.add (name + " @ " + file);
    };
    restore (restored, *state);
    EXPECT_FALSE (restored.isLoaded());
    EXPECT_EQ (asked, juce::StringArray ("GkSine @ " + path));
    EXPECT_EQ (restored.pendingApprovalPath(), path);
    ASSERT_NE (restored.saveState(), nullptr);
    // A save made while the approval is pending returns the waiting state, so the instrument and
    // its settings are not lost. The false makes the order of attributes count as well.
    EXPECT_TRUE (restored.saveState()->isEquivalentTo (state.get(), false)); // kept as it was

    // Approving only starts the load, so its end has to be waited for. Once the instrument is in,
    // the placeholder is gone and saves describe the live instance again.
    ASSERT_TRUE (restored.approvePendingRestore());
    test::pumpUntil ([&] { return ! restored.loadPending.load(); });
    EXPECT_TRUE (restored.isLoaded());
    EXPECT_FALSE (restored.hasPlaceholder());
}

TEST_F (SynthHostStateTest, AMissingInstrumentStaysAPlaceholderAndNoPluginElementUnloads)
{
    sandbox.trustScanFolder();
    SynthHost host;
    const auto path = sandbox.install ("GkSine");
    ASSERT_TRUE (load (host, path));
    const auto state = host.saveState();

    // With the bundle gone the restore cannot load, yet saving gives back the whole state, so a
    // project keeps its instrument until the file returns.
    juce::File (path).deleteRecursively();
    restore (host, *state);
    EXPECT_FALSE (host.isLoaded());
    EXPECT_TRUE (host.saveState()->isEquivalentTo (state.get(), false));
    host.dropPlaceholder();
    // Dropping the placeholder removes the instrument from the next save. The recent files remain,
    // so the saved element is still not null.
    EXPECT_EQ (host.saveState()->getChildByName ("PLUGIN"), nullptr);

    ASSERT_TRUE (load (host, sandbox.install ("GkSine3")));
    // An element without a PLUGIN child means that no instrument was saved, so restoring it takes
    // out the loaded one. This happens before restoreState returns, with no messages pumped.
    juce::XmlElement noInstrument ("HostedPlugin");
    host.restoreState (noInstrument);
    EXPECT_FALSE (host.isLoaded());
}
