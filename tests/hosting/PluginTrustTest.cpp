/*
 * Checks which plug-in paths PluginTrust lets load without asking: files below a known VST3 folder
 * or remembered in this session, as long as no fault has been marked since.
 */
#include "HostingSandbox.h"

using namespace glimmerkey;
using hosting::PluginTrust;

TEST (PluginTrust, OnlyPlugInsInTheVst3FoldersOrChosenInThisSessionLoadOnTheirOwn)
{
    test::HostingSandbox sandbox;
    sandbox.trustScanFolder();
    const auto inside = sandbox.scanFolder.getChildFile ("Synth.vst3").getFullPathName();
    const auto outside = sandbox.root.get().getChildFile ("Downloads/Evil.vst3").getFullPathName();

    struct Case
    {
        juce::String path;
        bool known;
    };
    // The third path starts with the trusted folder's text but climbs out of it through "..", so
    // comparing prefixes alone would accept it. A bare file name and an empty path belong to no
    // folder and stay unknown.
    for (const auto& c : { Case { inside, true }, Case { sandbox.scanFolder.getFullPathName() + "/sub/Deep.vst3", true },
                           Case { sandbox.scanFolder.getFullPathName() + "/../Downloads/Evil.vst3", false },
                           Case { outside, false }, Case { "Synth.vst3", false }, Case { "", false },
                           Case { juce::File ("~/.vst3/Standard.vst3").getFullPathName(), true },
                           Case { "/usr/lib/vst3/System.vst3", true } })
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (PluginTrust::isKnown (c.path), c.known);
    }

    PluginTrust::remember (outside);
    EXPECT_TRUE (PluginTrust::isKnown (outside));
    PluginTrust::markFaulted (outside);
    PluginTrust::markFaulted (inside);
    EXPECT_FALSE (PluginTrust::isKnown (outside));
    EXPECT_FALSE (PluginTrust::isKnown (inside)); // crashed: asks again, wherever it lies
    // Remembering a file again lifts its fault mark.
    PluginTrust::remember (inside);
    EXPECT_TRUE (PluginTrust::isKnown (inside));
}
