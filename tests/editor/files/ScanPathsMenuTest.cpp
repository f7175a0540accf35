// The synth view's settings menu: the folders plug-ins are searched in, and the display mode.
#include "editor/files/ScanPathsMenu.h"

#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using editor::ScanPathsMenu;

namespace
{
// Members are built in the order they are declared: the menu comes last because it uses the
// preferences and its callbacks count in the fields above it.
struct ScanPathsMenuSetup : ::testing::Test
{
    ScanPathsMenuSetup()
    {
        // The root is redirected before the reset, so that the preferences start again from the
        // temporary folder. The prefs reference is bound before this body runs, so the fixture
        // relies on the reset keeping the same object.
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
    }
    // Runs before the members are destroyed, so the redirection is lifted while the temporary
    // folder still exists.
    ~ScanPathsMenuSetup() override { platform::AppFolders::overrideRootForTesting ({}); }

    /** Every row as "id text [off] [ticked]", sub-menus flattened after their title. */
    juce::StringArray rows (const juce::PopupMenu& menu)
    {
        juce::StringArray out;
        // The true makes the iterator go into sub-menus, so their rows follow their title in one
        // flat list.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                continue;
            // The default mode gives "301 Auto (recommended) [ticked]", for example. Titles show
            // id 0, and the rows that merely inform show -1 and [off].
            out.add (juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " [off]") + (item.isTicked ? " [ticked]" : ""));
        }
        return out;
    }

    test::TempFolder root;
    prefs::Preferences& prefs = prefs::Preferences::instance();
    int chooses = 0, scans = 0, reattaches = 0;
    ScanPathsMenu menu { prefs, { [this] { ++chooses; }, [this] { ++scans; }, [this] { ++reattaches; } } };
};
} // namespace

TEST_F (ScanPathsMenuSetup, ListsFoldersAndTheDisplayModes)
{
    const juce::Array<juce::File> defaults { juce::File ("/usr/lib/vst3"), juce::File ("/usr/local/lib/vst3") };
    const auto plain = rows (menu.build (defaults));
    EXPECT_EQ (plain.joinIntoString ("|"), "0 Plugin Scan Paths|-1 /usr/lib/vst3  (default) [off]|-1 /usr/local/lib/vst3  (default) [off]"
                                          "|100 Add scan path...|0 Plugin Display Mode|0 Plugin Display Mode:  Auto"
                                          "|301 Auto (recommended) [ticked]|302 Embedded|303 Native Window"
                                          "|-1 Auto: detects per-plugin (default) [off]|-1 Embedded: fixes black-screen plugins [off]"
                                          "|-1 Native Window: fixes crashing plugins [off]");

    prefs.customScanPaths = { "/opt/synths", "/home/me/vst" };
    // The modes have ids from 301 up, so mode 2 ticks 303. Folders have ids from 200 up by their
    // place in the list, so the second one is removed by 201.
    prefs.pluginHostingMode = 2;
    const auto withFolders = rows (menu.build (defaults));
    EXPECT_TRUE (withFolders.contains ("0 /home/me/vst"));
    EXPECT_TRUE (withFolders.contains ("201 Remove this path"));
    EXPECT_TRUE (withFolders.contains ("0 Plugin Display Mode:  Native Window"));
    EXPECT_TRUE (withFolders.contains ("303 Native Window [ticked]"));
}

TEST_F (ScanPathsMenuSetup, ChoicesChangeTheFoldersAndTheModeAndAskForTheScan)
{
    prefs.customScanPaths = { "/opt/synths", "/home/me/vst" };
    // Id 200 is the folder at index 0, so /opt/synths goes and the other one moves up.
    menu.handleResult (200);
    EXPECT_EQ (prefs.customScanPaths, juce::StringArray ("/home/me/vst"));
    EXPECT_EQ (scans, 1);
    // Id 205 would be index 5 in a list that now holds one folder, so the index has to be checked
    // before removing.
    menu.handleResult (205); // the list shrank meanwhile: only the question
    EXPECT_EQ (prefs.customScanPaths.size(), 1);
    EXPECT_EQ (scans, 2);

    menu.handleResult (ScanPathsMenu::addPathId);
    EXPECT_EQ (chooses, 1);

    menu.handleResult (303);
    EXPECT_EQ (prefs.pluginHostingMode, 2);
    EXPECT_EQ (reattaches, 1);
    menu.handleResult (0); // dismissed
    // Id 304 lies just past the last mode, 303, and must not be stored as mode 3.
    menu.handleResult (304);
    EXPECT_EQ (prefs.pluginHostingMode, 2);
    // Two scans, one folder question and one reattach make 4, so neither 0 nor 304 called
    // anything.
    EXPECT_EQ (scans + chooses + reattaches, 4);
}
