// The synth browser's own rules, apart from the scans: the first column's order, the search, the
// four columns' place and looks, a row's badge and its guide, and the gear's arcs.
#include "views/synth/BrowserLooks.h"
#include "prefs/ThemeStore.h"
#include "views/synth/HostedPluginEditor.h"
#include "views/synth/TierPanel.h"

#include "hosting/scanner/PluginScanner.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/ComponentBench.h"
#include "support/HttpTestServer.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using hosting::PluginEntry;
using hosting::PluginEntryList;

namespace
{
juce::StringArray namesOf (const PluginEntryList& list)
{
    // Keeps the list's order, so comparing the result checks the sorting as well as the contents.
    juce::StringArray out;
    for (const auto& e : list)
        out.add (e.name);
    return out;
}
} // namespace

TEST (SynthBrowserView, TheFirstColumnPutsTheBuiltInThenReadyThenOthersAndTheSearchIsTrimmed)
{
    prefs::Preferences::resetForTesting();
    PluginEntryList tier0;
    tier0.add ({ "Zeta", "/z", 0, "no mpe", false });
    tier0.add ({ "alpha", "/a", 0, "MPE ready", false });
    tier0.add ({ "Beta", "/b", 0, "", false });
    const auto column = HostedPluginEditor::mpeColumnOrder (tier0);
    // alpha comes first among the plugins for its "MPE ready" note; Beta and Zeta follow by name,
    // whether their note is empty or negative.
    EXPECT_EQ (namesOf (column).joinIntoString ("|"), "Glimmerkey Synth|alpha|Beta|Zeta");
    // The empty path marks the built-in row; SynthBrowserActions::chooseBrowserEntry takes such a
    // path as the built-in synth.
    EXPECT_TRUE (column[0].path.isEmpty());

    PluginEntryList any;
    for (const char* n : { "Glimmerkey Synth", "Warm Synth", "Pad" })
        any.add ({ n, "/x", 0, "", false });
    // The search drops the outer spaces and ignores case, so "  SYN " matches both names with
    // "Synth" in them and leaves out "Pad".
    EXPECT_EQ (namesOf (HostedPluginEditor::matchingSearch (any, "  SYN ")).joinIntoString ("|"), "Glimmerkey Synth|Warm Synth");
}

TEST (SynthBrowserView, TheCardHoldsTheToolbarAndTheFourColumnsInTheirOrder)
{
    prefs::Preferences::resetForTesting();
    HostedPluginEditor view { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    view.setSize (1200, 900);
    const auto c = view.browserCard();
    EXPECT_EQ (c.width, 1040);
    // The card is centred: (1200 - 1040) / 2 = 80.
    EXPECT_EQ (c.x, 80);
    // Of the 64 pixels of spare height, two fifths go above the card: 64 * 2 / 5 is 25 in whole
    // numbers, so the top is at 33, the toolbar at 87 and the columns at 123.
    EXPECT_EQ (c.top, 8 + (884 - 820) * 2 / 5);
    EXPECT_EQ (c.toolbarY, c.top + 54);
    EXPECT_EQ (c.columnsTop, c.toolbarY + 36);
    EXPECT_EQ (view.getQuickScanButton().getBounds(), juce::Rectangle<int> (c.x, c.toolbarY, 82, 26));
    EXPECT_EQ (view.getScanPathsButton().getRight(), c.x + c.width);
    EXPECT_EQ (view.getSearchBox().getX(), view.getHelpButton().getRight() + 10);
    EXPECT_EQ (view.getSearchBox().getRight(), view.getBrowseButton().getX() - 10);
    struct Shown { const char* title; int tier; bool warns; };
    // Place on screen and tier number differ for the last two: panel 2 shows tier 3 and panel 3
    // shows tier 2. Code that wants a tier must use column(), while tierPanel() goes by place.
    const Shown shown[] = { { "MPE COMPATIBLE", 0, false }, { "BASIC MIDI ONLY", 1, false }, { "UNKNOWN", 3, true }, { "NOT COMPATIBLE / EFFECTS", 2, false } };
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (shown[i].title);
        auto& panel = view.tierPanel (i);
        EXPECT_EQ (panel.getTitle(), shown[i].title);
        EXPECT_EQ (panel.getWarning().isNotEmpty(), shown[i].warns);
        // Compares addresses: both accessors must lead to the same list object, not to two lists
        // with equal contents.
        EXPECT_EQ (&view.column (shown[i].tier), &panel.list());
        // The panels form two rows of two, the lower one starting 55 % of the way down the column
        // area.
        EXPECT_EQ (panel.getY(), i < 2 ? c.columnsTop : c.columnsTop + (int) (0.55 * (c.bottom - c.columnsTop)));
    }
    EXPECT_EQ (view.tierPanel (1).getX(), view.tierPanel (0).getRight() + 10);
    EXPECT_EQ (view.tierPanel (3).getBottom(), c.bottom);
    // An empty column still has a list 20 pixels high inside its scroller.
    view.refreshSynthList();
    EXPECT_EQ (view.column (1).getHeight(), 20);
}

TEST (SynthBrowserView, TheCardAndItsColumnsTakeTheUiScaleOfThePreferencesTheViewIsHanded)
{
    // The process's preferences stay at 100 %: only the view's own, at 150 %, can scale it.
    prefs::Preferences::resetForTesting();
    prefs::Preferences own;
    own.uiScale = 150;
    HostedPluginEditor view { own, prefs::ThemeStore::instance() };
    view.setSize (1800, 1400);
    const auto c = view.browserCard();
    // Each expected figure is the 100 % one times 1.5: width 1040 gives 1560, the toolbar offset
    // 54 gives 81 and the columns' offset 36 gives 54.
    EXPECT_EQ (c.width, 1560);
    EXPECT_EQ (c.toolbarY, c.top + 81);
    EXPECT_EQ (c.columnsTop, c.toolbarY + 54);
    for (int i = 0; i < 4; ++i)
    {
        auto& panel = view.tierPanel (i);
        SCOPED_TRACE (panel.getTitle());
        EXPECT_EQ (panel.viewport().getY(), 42) << "under a header of 28 at 150 %";
        // unscaledRowHeight stays at its 100 % value; the scale is applied when rowHeight() is
        // asked, so multiplying the field as well would scale the rows twice.
        EXPECT_FLOAT_EQ (panel.list().rowHeight(), panel.list().unscaledRowHeight * 1.5f);
    }
}

TEST (SynthBrowserView, ABadgeClickNearTheCircleOpensTheGuideAndFartherLoads)
{
    prefs::Preferences::resetForTesting();
    const prefs::Preferences preferences;
    SynthListBox list (preferences);
    list.unscaledRowHeight = 40.0f;
    PluginEntryList entries;
    entries.add ({ "Vital", "/plugins/Vital.vst3", 0, "", false });
    // Character 31 ends each part of a note. The tooltip below joins the parts with "; " and shows
    // nothing for the closing one, giving "MPE ready; 48 st".
    entries.add ({ "Kept", "/plugins/Kept.vst3", 0, juce::String ("MPE ready") + juce::String::charToString (31) + "48 st"
                                                          + juce::String::charToString (31), false });
    list.setEntries (entries);
    list.setSize (400, 200);
    juce::String guide;
    juce::File loaded;
    list.onGuideRequested = [&] (const juce::String& name, const juce::String& text) { guide = name + "|" + text; };
    list.onEntryClicked = [&] (const juce::File& f) { loaded = f; };
    test::ComponentBench bench (list);
    const auto badge = list.guideBounds (0);
    const int y = badge.getCentreY();
    // The clickable area reaches a little past the badge's bounds: 3 pixels beyond the right edge
    // still asks for the guide, 6 pixels beyond loads the plugin.
    bench.click ({ badge.getRight() + 3, y });
    // Vital has an empty note, so the guide falls back to a general text built around the plugin's
    // name.
    EXPECT_EQ (guide, "Vital|Vital may or may not be MPE compatible.\nPlease refer to Vital's documentation for MPE setup instructions.");
    // A click on the badge must not load the plugin as well; only the second click sets this file.
    EXPECT_EQ (loaded, juce::File());
    bench.click ({ badge.getRight() + 6, y });
    EXPECT_EQ (loaded, juce::File ("/plugins/Vital.vst3"));
    // The tooltip describes the hovered row, so the pointer has to move onto row 1 before it is
    // read.
    bench.mouseMove (list.rowBounds (1).getCentre());
    EXPECT_EQ (list.getHoveredRow(), 1);
    EXPECT_EQ (list.getTooltip(), "MPE Guide: MPE ready; 48 st\n\nRight-click: move this synth to another column");

    struct Case { const char* note; juce::uint32 colour; };
    // The note's wording picks the colour. Crashing and basic MIDI share one, while a note with
    // none of the known phrases and an empty note each get their own.
    for (const auto c : { Case { "an effect plugin", 0xff38bdf8 }, Case { "Crashes on load", 0xffef4444 }, Case { "Basic MIDI only", 0xffef4444 },
                          Case { "MPE presets included", 0xff22c55e }, Case { "needs setup", 0xfff59e0b }, Case { "", 0xff64748b } })
        EXPECT_EQ (SynthListBox::badgeColour (c.note), juce::Colour (c.colour)) << c.note;
}

TEST (SynthBrowserView, DownloadedGuidesMoveASynthToItsColumnWhileTheBrowserShows)
{
    test::TempFolder root;
    platform::AppFolders::overrideRootForTesting (root.get());
    prefs::Preferences::resetForTesting();
    hosting::PluginScanner::resetSharedQuickResultForTesting();
    // Gives the same guide list to every request, whatever its path.
    test::HttpTestServer server ([] (const test::HttpTestServer::Request&) {
        return test::HttpTestServer::Reply { 200, R"([{"name": "Homebrew", "tier": "verified", "notes": "MPE ready"}])" };
    });
    {
        // The scanner has no folders to search, so the entry merged below is its only plugin. It
        // is declared before the view that holds a pointer to it, and so outlives that view.
        hosting::PluginScanner scanner (prefs::Preferences::instance(), [] { return juce::Array<juce::File>(); },
                                        server.url ("/guides.json"));
        HostedPluginEditor view { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
        view.setSize (1200, 900);
        view.setScanner (&scanner);
        PluginEntryList found;
        found.add ({ "Homebrew", root.get().getFullPathName() + "/Homebrew.vst3", 3, "", false });
        scanner.mergeEntries (found);
        view.refreshSynthList();
        // Checks the starting point, tier 3, so that the later arrival in column 0 is a real move.
        ASSERT_EQ (namesOf (view.column (3).getEntries()), juce::StringArray ("Homebrew"));

        // The first scan fetches the guides; nothing but their arrival touches the view.
        scanner.ensureGuidesLoaded();
        // Reads the view's own column rather than the scanner, so the wait succeeds only if the
        // view has refreshed itself.
        const auto shownFirst = [&] { return namesOf (view.column (0).getEntries()).contains ("Homebrew"); };
        EXPECT_TRUE (test::runMessagesUntil (shownFirst, 2000));
        // The synth has moved, not been copied: its old column is empty.
        EXPECT_TRUE (view.column (3).getEntries().isEmpty());
        test::writeReviewPicture (view.createComponentSnapshot (view.getLocalBounds()), "synth-browser-after-guides.png");
    }
    platform::AppFolders::overrideRootForTesting ({});
}

TEST (SynthBrowserView, ArcsEndWhereAskedAndTheGearDrawsInsideItsButton)
{
    juce::Path p;
    p.startNewSubPath (9.671f, 4.136f);
    // The end points lie 4.659 apart and the diameter is 4.68, so an arc of this radius can just
    // join them.
    addSvgArc (p, 14.33f, 4.136f, 2.34f, true);
    EXPECT_NEAR (p.getCurrentPosition().x, 14.33f, 1.0e-4f);
    EXPECT_NEAR (p.getCurrentPosition().y, 4.136f, 1.0e-4f);
    // The half circle bulges to the side the sweep asks for.
    juce::Path up, down;
    up.startNewSubPath (0.0f, 0.0f);
    // The ends are 10 apart with a radius of 5, an exact half circle about 5 high, which leaves
    // room for the limit of 4 below.
    addSvgArc (up, 10.0f, 0.0f, 5.0f, true);
    down.startNewSubPath (0.0f, 0.0f);
    addSvgArc (down, 10.0f, 0.0f, 5.0f, false);
    EXPECT_GT (up.getBounds().getHeight(), 4.0f);
    // A negative product means the two centres lie on opposite sides of the line y = 0.
    EXPECT_LT (up.getBounds().getCentreY() * down.getBounds().getCentreY(), 0.0f);

    HostedPluginEditor::GearBtnLF gear { glimmerkey::prefs::ThemeStore::instance() };
    juce::TextButton button;
    button.setSize (30, 26);
    // The image starts fully transparent, so a pixel with any alpha was painted by the gear.
    juce::Image image (juce::Image::ARGB, 30, 26, true);
    juce::Graphics g (image);
    // Only the text step is called, without the button's background, which would otherwise count
    // as lit pixels.
    gear.drawButtonText (g, button, false, false);
    int lit = 0;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 30; ++x)
            lit += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (lit, 20);
    // A clear corner shows that the drawing does not simply fill the whole button.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}
