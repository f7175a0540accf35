/*
 * Checks the command that adds a plug-in search folder: the chosen folder is added to the
 * preferences and saved, and the synth view then offers a deep scan. The rig answers the folder
 * chooser in advance and reports whether a new question is showing in that view. Folders already
 * listed are not added twice, and answers that are not an existing folder change nothing.
 */
#include "editor/bench/EditorBench.h"

#include "editor/core/EditorViews.h"
#include "hosting/scanner/PluginScanner.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "uikit/ConfirmDialog.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct ScanFolderRig
{
    test::EditorBench bench;
    prefs::Preferences& prefs = prefs::Preferences::instance();
    HostedPluginEditor& synthView = bench.views().synthView;

    ScanFolderRig() { synthView.setScanner (&bench.processor().pluginScanner()); }

    /** Picks `answer` in the folder chooser; true when the deep scan was offered. */
    bool choose (const juce::File& answer)
    {
        // Taking the old dialog out of the view does not delete it, so the view may still return
        // it; this is why the result below also checks the parent.
        if (auto* open = synthView.getConfirmDialog())
            synthView.removeChildComponent (open); // a fresh question per choice
        bench.choosers().answer = answer;
        bench.parts().files.scanFolders.chooseFolder();
        return synthView.getConfirmDialog() != nullptr && synthView.getConfirmDialog()->getParentComponent() == &synthView;
    }
};
} // namespace

TEST (ScanFolderCommand, AChosenFolderIsRememberedOnceSavedAndADeepScanOffered)
{
    ScanFolderRig rig;
    const auto synths = rig.bench.folder().getChildFile ("Synths");
    const auto other = rig.bench.folder().getChildFile ("synths");
    ASSERT_TRUE (synths.createDirectory());
    ASSERT_TRUE (other.createDirectory());
    const auto file = rig.bench.folder().getChildFile ("plugin.vst3.txt");
    ASSERT_TRUE (file.replaceWithText ("x"));

    EXPECT_TRUE (rig.choose (synths));
    EXPECT_EQ (rig.bench.choosers().lastRequest.title, "Select plugin scan directory");
    EXPECT_TRUE (rig.bench.choosers().lastRequest.forFolders);
    EXPECT_EQ (rig.prefs.customScanPaths, juce::StringArray (synths.getFullPathName()));
    EXPECT_TRUE (prefs::Preferences::settingsFile().loadFileAsString().contains (synths.getFullPathName()));

    // juce::File drops the trailing slash, so this is the same path as before and the list stays
    // at one entry.
    EXPECT_TRUE (rig.choose (juce::File (synths.getFullPathName() + "/"))); // listed already: still offered
    EXPECT_EQ (rig.prefs.customScanPaths.size(), 1);

    EXPECT_TRUE (rig.choose (other)); // another folder on a case-sensitive file system
    EXPECT_EQ (rig.prefs.customScanPaths, juce::StringArray (synths.getFullPathName(), other.getFullPathName()));

    // A plain file, a cancelled dialog and a folder that does not exist: none may be listed or
    // lead to a question.
    for (const auto& ignored : { file, juce::File(), rig.bench.folder().getChildFile ("gone") })
    {
        SCOPED_TRACE (ignored.getFullPathName());
        EXPECT_FALSE (rig.choose (ignored));
        EXPECT_EQ (rig.prefs.customScanPaths.size(), 2);
    }
}

TEST (ScanFolderCommand, AnAnswerAfterTheWindowClosedChangesNothing)
{
    ScanFolderRig rig;
    const auto synths = rig.bench.folder().getChildFile ("Synths");
    ASSERT_TRUE (synths.createDirectory());
    // The null stands for the window that has gone. The folder itself exists, so the missing
    // window is the reason that nothing is stored.
    editor::ScanFolderCommand::folderChosen (rig.prefs, nullptr, synths);
    EXPECT_TRUE (rig.prefs.customScanPaths.isEmpty());
}
