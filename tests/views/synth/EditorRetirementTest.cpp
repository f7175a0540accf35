// Hosted editors taken out of sight are deleted from a posted message, and a plug-in unloaded
// meanwhile waits for them: whatever the order of the calls, an editor goes before its plug-in,
// also when the framework shuts down before the message runs.
#include "views/synth/EditorRetirement.h"

#include "hosting/PluginDisposal.h"
#include "support/MessagePump.h"
#include "support/SilentProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

using glimmerkey::hosting::PluginDisposal;

namespace
{
using GoneLog = std::vector<juce::String>;

/** A plug-in that writes its name into the log as it is destroyed. */
struct LoggingPlugin : glimmerkey::test::SilentProcessor<juce::AudioPluginInstance>
{
    LoggingPlugin (GoneLog& l, const char* n) : log (l), name (n) {}
    ~LoggingPlugin() override { log.push_back (name); }

    void fillInPluginDescription (juce::PluginDescription& d) const override { d.name = name; }
    const juce::String getName() const override { return name; }
    bool hasEditor() const override { return true; }

    GoneLog& log;
    juce::String name;
};

/** A plug-in that, as the framework's VST3 instance does, runs its clean-up on the message thread:
    at once when it is there, or posted there and waited for. Where the post is refused (the
    framework's loop was told to stop) the framework's instance would wait for good; this one
    writes that into the log instead and goes. */
struct MessageThreadBoundPlugin : LoggingPlugin
{
    using LoggingPlugin::LoggingPlugin;
    ~MessageThreadBoundPlugin() override
    {
        if (! juce::MessageManager::existsAndIsLockedByCurrentThread()
            && ! juce::MessageManager::callAsync ([] {}))
            log.push_back (name + " waits for the message thread for good");
    }
};

/** An editor of such a plug-in; its destructor tells the plug-in, as every editor does. */
struct LoggingPluginEditor : juce::AudioProcessorEditor
{
    LoggingPluginEditor (LoggingPlugin& p, const char* n) : juce::AudioProcessorEditor (p), log (p.log), name (n) {}
    ~LoggingPluginEditor() override { log.push_back (name); }

    GoneLog& log;
    juce::String name;
};

/** What a window hands over: the editor inside a component of its own. */
struct WrappedPluginEditor : juce::Component
{
    WrappedPluginEditor (LoggingPlugin& p, const char* n) : editor (p, n) { addAndMakeVisible (editor); }
    LoggingPluginEditor editor;
};
} // namespace

TEST (EditorRetirement, APluginUnloadedWhileItsEditorsWaitGoesRightAfterTheLastOfThem)
{
    GoneLog gone;
    auto plugin = std::make_unique<LoggingPlugin> (gone, "plugin");
    auto* held = plugin.get();
    // A window's editor (wrapped) and the docked one, both retired in this message callback,
    // then the plug-in unloaded in the same callback.
    plugin_window::retireHostedEditor (std::make_unique<WrappedPluginEditor> (*held, "window editor"));
    plugin_window::retireHostedEditor (std::make_unique<LoggingPluginEditor> (*held, "docked editor"));
    EXPECT_TRUE (PluginDisposal::isHeld (held));
    const int kept = PluginDisposal::keptCount();
    PluginDisposal::dispose (std::move (plugin));
    EXPECT_EQ (PluginDisposal::keptCount(), kept + 1);
    EXPECT_TRUE (gone.empty()); // nothing goes before the posted deletions

    // A plug-in none of whose editors waits goes at once.
    PluginDisposal::dispose (std::make_unique<LoggingPlugin> (gone, "plugin without editors"));
    EXPECT_EQ (gone, GoneLog { "plugin without editors" });

    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (gone, (GoneLog { "plugin without editors", "window editor", "docked editor", "plugin" }));
    EXPECT_EQ (PluginDisposal::keptCount(), kept);
    EXPECT_EQ (plugin_window::retiredEditorCount(), 0);
}

TEST (EditorRetirement, APluginStillLoadedWhenItsEditorGoesIsNoLongerHeld)
{
    GoneLog gone;
    auto plugin = std::make_unique<LoggingPlugin> (gone, "plugin");
    plugin_window::retireHostedEditor (std::make_unique<LoggingPluginEditor> (*plugin, "editor"));
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (gone, GoneLog { "editor" });
    EXPECT_FALSE (PluginDisposal::isHeld (plugin.get()));
    // Unloaded later, it goes at once.
    PluginDisposal::dispose (std::move (plugin));
    EXPECT_EQ (gone, (GoneLog { "editor", "plugin" }));
}

TEST (EditorRetirement, WhenTheFrameworkShutsDownFirstTheWaitingEditorsGoThenTheirPlugins)
{
    // The app or the plug-in closes with an editor waiting for its deletion and its plug-in
    // unloaded: no message runs any more. In a process of its own, since the framework goes.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            GoneLog gone;
            auto plugin = std::make_unique<LoggingPlugin> (gone, "plugin");
            plugin_window::retireHostedEditor (std::make_unique<LoggingPluginEditor> (*plugin, "editor"));
            PluginDisposal::dispose (std::move (plugin));
            juce::shutdownJuce_GUI();
            juce::String order;
            for (const auto& name : gone)
                order << name << ";";
            std::fprintf (stderr, "gone: %s\n", order.toRawUTF8());
            std::_Exit (0);
        },
        ::testing::ExitedWithCode (0), "gone: editor;plugin;");
}

TEST (EditorRetirement, InsideAHostThatShutsTheFrameworkDownAfterThePluginsMessageThreadStoppedTheWaitingPluginsGo)
{
    // The plug-in's window closed with a hosted editor's plug-in still kept for it, and the host
    // releases the plug-in on its own thread: by then the framework's message thread is one of the
    // plug-in's own, which has stopped (and told the loop to stop), and nothing runs a post any
    // more. The kept plug-in goes there and then, instead of waiting for a message thread that
    // never comes back (the host would hang on quit).
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            GoneLog gone;
            auto plugin = std::make_unique<MessageThreadBoundPlugin> (gone, "plugin");
            plugin_window::retireHostedEditor (std::make_unique<LoggingPluginEditor> (*plugin, "editor"));
            PluginDisposal::dispose (std::move (plugin));
            std::thread ([] { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }).join();
            juce::MessageManager::getInstance()->stopDispatchLoop();
            juce::shutdownJuce_GUI();
            juce::String order;
            for (const auto& name : gone)
                order << name << ";";
            std::fprintf (stderr, "gone: %s\n", order.toRawUTF8());
            std::_Exit (0);
        },
        ::testing::ExitedWithCode (0), "gone: editor;plugin;\n");
}
