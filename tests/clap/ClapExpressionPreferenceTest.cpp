// The per-note expression setting, changed anywhere in the process, reaches a CLAP instance and
// has the host read its note ports again.
#include "ClapTestHost.h"
#include "support/SilentProcessor.h"

#include "clap/ClapPlugin.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using glimmerkey::prefs::Preferences;

/** The smallest MIDI effect that answers the CLAP capability questions. */
class CapableProcessor : public glimmerkey::test::SilentProcessor<>, public ClapCapabilities
{
public:
    CapableProcessor() : SilentProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

    const juce::String getName() const override { return "Capable"; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return true; }

    static juce::AudioProcessor* create() { return new CapableProcessor(); }
};

const clapabi::PluginDescriptor descriptor { clapabi::abiVersion, "test.capable", "Capable", "Tests", "", "", "", "1.0", "", nullptr };

struct ExpressionPreference : ::testing::Test
{
    glimmerkey::test::TempFolder temp;

    void SetUp() override
    {
        glimmerkey::platform::AppFolders::overrideRootForTesting (temp.get());
        Preferences::resetForTesting();
    }
    void TearDown() override { glimmerkey::platform::AppFolders::overrideRootForTesting ({}); }

    static uint32_t outputDialects (ClapPlugin& plugin)
    {
        clapabi::NotePortInfo info {};
        EXPECT_TRUE (plugin.notePortInfo (0, false, &info));
        return info.supportedDialects;
    }
};
} // namespace

TEST_F (ExpressionPreference, SwitchingItInAnyWindowSwitchesTheFormAndRescansTheNotePorts)
{
    ClapTestHost host ("Bitwig Studio");
    ClapPlugin plugin (host.host(), &descriptor, CapableProcessor::create);
    ASSERT_TRUE (plugin.init());
    auto& caps = dynamic_cast<ClapCapabilities&> (*plugin.audioProcessor());
    EXPECT_FALSE (caps.carriesClapNoteExpressions (false));
    EXPECT_NE (outputDialects (plugin) & clapabi::dialectMidiMpe, 0u);

    // Inactive: the host is called back and rescans at once.
    const auto callbacks = host.callbackRequests;
    Preferences::instance().setClapNoteExpressions (true);
    EXPECT_TRUE (caps.carriesClapNoteExpressions (false));
    EXPECT_GT (host.callbackRequests, callbacks);
    EXPECT_TRUE (host.notePortRescans.empty()); // only from the main-thread callback
    plugin.onMainThread();
    EXPECT_EQ (host.notePortRescans, std::vector<uint32_t> { clapabi::notePortsRescanAll });
    EXPECT_EQ (outputDialects (plugin) & clapabi::dialectMidiMpe, 0u); // notes leave as CLAP notes
    EXPECT_NE (outputDialects (plugin) & clapabi::dialectClap, 0u);

    // A save that leaves the setting alone changes nothing.
    Preferences::instance().setHeaderScopeShown (true);
    plugin.onMainThread();
    EXPECT_EQ (host.notePortRescans.size(), 1u);

    // Active: a restart is asked for once, and the rescan follows the deactivation.
    ASSERT_TRUE (plugin.activate (48000.0, 1, 256));
    auto& store = Preferences::instance();
    store.clapNoteExpressions = false; // a view that writes the member and saves
    store.save();
    EXPECT_FALSE (caps.carriesClapNoteExpressions (false));
    plugin.onMainThread();
    plugin.onMainThread();
    EXPECT_EQ (host.restartRequests, 1);
    EXPECT_EQ (host.notePortRescans.size(), 1u);
    plugin.deactivate();
    EXPECT_EQ (host.notePortRescans.size(), 2u);
    EXPECT_NE (outputDialects (plugin) & clapabi::dialectMidiMpe, 0u);
}

TEST_F (ExpressionPreference, OtherHostsKeepTheMidiFormAndAGoneInstanceHearsNothing)
{
    ClapTestHost host;
    {
        ClapPlugin plugin (host.host(), &descriptor, CapableProcessor::create);
        ASSERT_TRUE (plugin.init());
        Preferences::instance().setClapNoteExpressions (true);
        plugin.onMainThread();
        EXPECT_FALSE (dynamic_cast<ClapCapabilities&> (*plugin.audioProcessor()).carriesClapNoteExpressions (false));
        EXPECT_TRUE (host.notePortRescans.empty());
    }
    // The destroyed instance no longer listens (the sanitiser would catch a call into it).
    Preferences::instance().setClapNoteExpressions (false);
    EXPECT_TRUE (host.notePortRescans.empty());
}
