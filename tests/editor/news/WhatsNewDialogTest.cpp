/*
 * Checks the what's-new dialog, the update banner and their text helpers by drawing them without
 * the editor window, then reading state, bounds and single pixels. In the dialog tests useFeed
 * puts JSON replies on a local server and fetches them into a new store, and Dialog then builds
 * the dialog over the services made from that store. The order matters: useFeed destroys the
 * earlier feed and services, so a dialog must not be used across a second call. Clicks on links
 * end up in the fixture's `opened` list, which the tests compare with the expected addresses. The
 * last three tests call plain functions and need no server.
 */
#include "OnlineFixture.h"

#include "editor/news/WhatsNewDialog.h"
#include "editor/news/WhatsNewNewsContent.h"
#include "editor/news/WhatsNewNotesContent.h"
#include "editor/news/WhatsNewText.h"
#include "editor/news/UpdateBanner.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

using namespace glimmerkey;
using editor::WhatsNewDialog;
using test::ComponentBench;

namespace
{
// The tests rely on the order: entry 0 has no action and so no button, entry 1 has one. The ids
// are what the seen list stores.
const std::string twoItems = R"({"entries": [
  {"id": "seen-one", "title": "An older story", "body": "Read before.", "date_label": "May 1"},
  {"id": "fresh", "title": "Something new", "body": "A longer body that wraps over more than one line of the card when it is narrow.",
   "date_label": "June 3", "cta_label": "Read more", "cta_url": "https://glimmerkey.example/blog/fresh", "cta_dest_label": "the blog"}]})";

const std::string fourVersions = R"({"versions": [
  {"version": "0.9.12", "released_on": "July 1", "body": "## New\n- Twelve one\n## Fixed\n- Twelve two\n- Twelve three"},
  {"version": "0.9.11", "body": "- Eleven"},
  {"version": "0.9.10.1", "released_on": "May 5", "body": "## Highlights\n- Ten\n## Fixed\n- Ten fix"},
  {"version": "0.9.9", "body": "- Nine"}]})";

/** The dialog over the fixture's services, laid out at a window's size. */
struct Dialog
{
    // Declared before the bench that is built on it, so it is constructed first and destroyed
    // last.
    WhatsNewDialog dialog;
    ComponentBench bench { dialog };
    bool closed = false;

    Dialog (editor::OnlineServices& online, bool preferNews, int width = 900, int height = 700,
            prefs::Preferences& preferences = prefs::Preferences::instance())
        : dialog (preferNews, "0.9.10.1", online, preferences, prefs::ThemeStore::instance())
    {
        // Closing only sets a flag here. The dialog stays alive, so a test can go on reading it
        // after the close.
        dialog.onClose = [this] { closed = true; };
        dialog.setSize (width, height);
        dialog.setVisible (true); // as the window shows it
    }

    /** A point of a list's content in the dialog's coordinates. */
    juce::Point<int> inList (juce::Viewport& list, float x, float y) const
    {
        // The viewport's position is relative to its parent, so this holds for a list placed
        // directly in the dialog. Fractions are cut off and the scroll offset is taken away: with
        // the list at (100, 80) and scrolled down by 30, content point (20, 47.6) becomes (120,
        // 97).
        return list.getPosition() + juce::Point<float> (x, y).toInt() - list.getViewPosition();
    }
};

using WhatsNew = test::OnlineFixture;

// Compares red, green and blue one by one and ignores alpha. The limit is inclusive: with a
// tolerance of 6, a red of 100 matches 106 but not 107.
bool isNear (juce::Colour c, juce::Colour target, int tolerance)
{
    return std::abs (c.getRed() - target.getRed()) <= tolerance && std::abs (c.getGreen() - target.getGreen()) <= tolerance
           && std::abs (c.getBlue() - target.getBlue()) <= tolerance;
}

bool isAccent (juce::Colour c)
{
    return isNear (c, prefs::ThemeStore::instance().accent(), 6);
}
} // namespace

TEST_F (WhatsNew, TheNewsTabShowsTheFeedsItemsAndBadgesTheUnseenOnes)
{
    // Set before useFeed, so the new store starts with this id already seen and only "fresh"
    // counts as new.
    preferences.store().seenNewsIds = { "seen-one" };
    useFeed (twoItems, {});
    Dialog d (*online, true);
    ASSERT_EQ (d.dialog.getActiveTab(), 0);
    EXPECT_EQ (preferences.store().seenNewsIds, juce::StringArray ({ "seen-one", "fresh" })); // opening on News marks all seen
    EXPECT_EQ (feed->unseenCount(), 0);

    auto& news = d.dialog.getNewsContent();
    ASSERT_EQ (news.getEntries().size(), 2u);
    const auto image = d.bench.render();
    const auto& bounds = news.getEntryBounds();
    // The badge of the item that was new when the dialog opened (kept while it stays open).
    EXPECT_TRUE (isAccent (ComponentBench::pixel (image, d.inList (d.dialog.getNewsViewport(), 20, bounds[1].first + 17))));
    // The same spot, 20 px in and 17 px below the entry's top, on the item that was already seen:
    // no badge there.
    EXPECT_FALSE (isAccent (ComponentBench::pixel (image, d.inList (d.dialog.getNewsViewport(), 20, bounds[0].first + 17))));
    // The item with an action gets its button 40 px of room more than one without.
    ASSERT_FALSE (news.getCtaBounds()[1].isEmpty());
    EXPECT_TRUE (news.getCtaBounds()[0].isEmpty());
    // A point just inside the button's top left corner, which should show its fill, a darkened
    // accent.
    const auto buttonTop = ComponentBench::pixel (image, d.inList (d.dialog.getNewsViewport(), news.getCtaBounds()[1].getX() + 4,
                                                                   news.getCtaBounds()[1].getY() + 3));
    EXPECT_TRUE (isNear (buttonTop, prefs::ThemeStore::instance().accent().darker (0.15f), 12));
}

TEST_F (WhatsNew, AnActionOpensOnlyAddressesOnTheMakersHttpsDomains)
{
    useFeed (twoItems, {});
    Dialog d (*online, true);
    auto& news = d.dialog.getNewsContent();
    const auto button = news.getCtaBounds()[1];
    d.bench.click (d.inList (d.dialog.getNewsViewport(), button.getCentreX(), button.getCentreY()));
    EXPECT_EQ (opened, juce::StringArray ("https://glimmerkey.example/blog/fresh"));

    // An address that reaches the list unchecked is still not opened.
    editor::NewsEntry forged;
    forged.id = "x";
    forged.title = "Forged";
    forged.ctaLabel = "Go";
    // The host is the one the first click opened and only the scheme differs, so https is what
    // decides here. `opened` has to stay at the one address from that click.
    forged.ctaUrl = "http://glimmerkey.example/";
    WhatsNewDialog::NewsContent list ({ forged }, {}, *online, prefs::ThemeStore::instance());
    // The button bounds are read after this call has laid the entries out for a width of 500.
    list.layout (500);
    list.setVisible (true);
    ComponentBench listBench (list);
    listBench.click (list.getCtaBounds()[0].getCentre().toInt());
    EXPECT_EQ (opened.size(), 1);
}

TEST_F (WhatsNew, WithoutNewsItOpensOnReleaseNotesAndTheNewsTabSaysSo)
{
    // The fixture's constructor has already run useFeed with two empty replies, so there is no
    // news and the wish to open on News gives way to tab 1.
    Dialog d (*online, true);
    EXPECT_EQ (d.dialog.getActiveTab(), 1);
    EXPECT_FALSE (d.dialog.getNewsViewport().isVisible());
    d.bench.click (d.dialog.tabBounds (0).getCentre().toInt());
    EXPECT_EQ (d.dialog.getActiveTab(), 0);
    EXPECT_TRUE (d.dialog.getNewsViewport().isVisible());
    EXPECT_EQ (d.dialog.getNewsContent().getHeight(), 140);

    // "No news right now." is drawn in its grey where the empty list puts it.
    const auto image = d.bench.render();
    // A strip 20 px high that starts 34 px below the top of the list. Counting bright pixels in it
    // avoids depending on where exactly a glyph falls.
    const auto line = d.dialog.getNewsViewport().getBounds().withTrimmedTop (34).withHeight (20);
    EXPECT_GT (ComponentBench::countPixels (image, line, [] (juce::Colour c) { return c.getBlue() > 80; }), 20);
}

TEST_F (WhatsNew, TheDialogAndItsNotesTakeTheUiScaleOfThePreferencesItIsHanded)
{
    // The process's preferences stay at 100 %; the window's own are at 200 %.
    useFeed ({}, fourVersions);
    // Declared before the dialog that is handed it, so it outlives the dialog. The 1800 x 1400
    // size is the default 900 x 700 doubled, to match the scale.
    prefs::Preferences own;
    own.uiScale = 200;
    Dialog d (*online, false, 1800, 1400, own);
    // 232 x 54 is 116 x 27 doubled, and the update button's 264 x 52 is 132 x 26 doubled. Sizes
    // taken from the process's preferences would come out at half.
    EXPECT_FLOAT_EQ (d.dialog.tabBounds (0).getWidth(), 232.0f);
    EXPECT_FLOAT_EQ (d.dialog.tabBounds (0).getHeight(), 54.0f);
    const auto update = d.dialog.getNotesContent().getUpdateButtons()[0];
    EXPECT_FLOAT_EQ (update.getWidth(), 264.0f);
    EXPECT_FLOAT_EQ (update.getHeight(), 52.0f);
}

TEST_F (WhatsNew, TheUpdateBannerIsSizedByThePreferencesItIsHanded)
{
    // The process's preferences stay at 100 %; the banner's own are at 200 %.
    prefs::Preferences own;
    own.uiScale = 200;
    editor::UpdateBanner banner (own, prefs::ThemeStore::instance());
    banner.setSize (800, 64);
    ComponentBench (banner).render();
    // Twice 88 wide and twice 4 from the top. The banner is rendered first, so the bounds are read
    // after a paint at this size.
    EXPECT_FLOAT_EQ (banner.buttonBounds().getWidth(), 176.0f);
    EXPECT_FLOAT_EQ (banner.buttonBounds().getY(), 8.0f);
}

TEST_F (WhatsNew, ReleaseNotesUnfoldTheRunningAndFirstNewerVersionAndOfferTheUpdate)
{
    useFeed ({}, fourVersions);
    Dialog d (*online, false);
    ASSERT_EQ (d.dialog.getActiveTab(), 1);
    auto& notes = d.dialog.getNotesContent();
    ASSERT_EQ (notes.getVersions().size(), 4u);
    EXPECT_TRUE (notes.isVersionExpanded (0));  // the first newer one
    EXPECT_FALSE (notes.isVersionExpanded (1)); // a newer one, but not the first
    EXPECT_TRUE (notes.isVersionExpanded (2));  // the running one
    EXPECT_FALSE (notes.isVersionExpanded (3));
    // Within an unfolded version only the first section, "New", starts open; "Fixed" has to be
    // clicked.
    EXPECT_TRUE (notes.isSectionExpanded (0, 0));
    EXPECT_FALSE (notes.isSectionExpanded (0, 1));

    const auto& buttons = notes.getUpdateButtons();
    // Both newer versions offer the update, the folded one included; the running and the older one
    // do not.
    EXPECT_FALSE (buttons[0].isEmpty());
    EXPECT_FALSE (buttons[1].isEmpty());
    EXPECT_TRUE (buttons[2].isEmpty());
    EXPECT_TRUE (buttons[3].isEmpty());
    d.bench.click (d.inList (d.dialog.getNotesViewport(), buttons[0].getCentreX(), buttons[0].getCentreY()));
    EXPECT_EQ (opened, juce::StringArray ("https://glimmerkey.example/download"));

    // A click on the folded section's row unfolds it; the list grows.
    const int before = notes.getHeight();
    // A copy, taken before the list changes. Row 0 is the header of version 0 and lies above the
    // section that unfolds, so its old bounds still hit it in the last click.
    const auto rows = notes.getRows();
    const auto fixedRow = std::find_if (rows.begin(), rows.end(), [] (const auto& r) { return r.version == 0 && r.section == 1; });
    ASSERT_NE (fixedRow, rows.end());
    d.bench.click (d.inList (d.dialog.getNotesViewport(), fixedRow->bounds.getCentreX(), fixedRow->bounds.getCentreY()));
    EXPECT_TRUE (notes.isSectionExpanded (0, 1));
    EXPECT_GT (notes.getHeight(), before);
    // And a click on a version's header folds it.
    d.bench.click (d.inList (d.dialog.getNotesViewport(), rows[0].bounds.getX() + 30, rows[0].bounds.getCentreY()));
    EXPECT_FALSE (notes.isVersionExpanded (0));
}

TEST_F (WhatsNew, ASingleVersionIsUnfoldedAndTheBuiltInHighlightsStandInForMissingNotes)
{
    // 0.8 is neither the running version nor a newer one, so it is unfolded only because it stands
    // alone.
    useFeed ({}, R"({"versions": [{"version": "0.8", "body": "- Old"}]})");
    {
        // The inner scope destroys this dialog before the next useFeed replaces the services it
        // was built on.
        Dialog d (*online, false);
        EXPECT_TRUE (d.dialog.getNotesContent().isVersionExpanded (0));
    }
    useFeed ({}, {});
    Dialog d (*online, false);
    const auto& versions = d.dialog.getNotesContent().getVersions();
    ASSERT_EQ (versions.size(), 1u);
    // With no notes fetched, the list makes one entry from the version the dialog was given.
    EXPECT_EQ (versions[0].version, "0.9.10.1");
    EXPECT_EQ (versions[0].sections[0].heading, "Highlights");
    EXPECT_TRUE (d.dialog.getNotesContent().isVersionExpanded (0));
}

TEST_F (WhatsNew, TheCardShrinksWithTheWindowAndItsPartsAreHitAsDrawn)
{
    Dialog d (*online, false, 500, 300);
    const auto card = d.dialog.cardBounds();
    // The card leaves 40 px of the width and 24 px of the height free: 500 - 40 = 460 and 300 - 24
    // = 276.
    EXPECT_FLOAT_EQ (card.getWidth(), 460.0f);
    EXPECT_FLOAT_EQ (card.getHeight(), 276.0f);
    EXPECT_GE (d.dialog.getNotesViewport().getHeight(), 40);

    const auto icon = d.dialog.closeIconBounds();
    const auto toggle = d.dialog.startupToggleBounds();
    // Each case pairs a point with the part it must hit. Top and left edges count as inside, and
    // the startup switch also takes clicks 4 px outside its box and on its label.
    const struct
    {
        juce::Point<float> at;
        int target;
    } cases[] = {
        { icon.getCentre(), WhatsNewDialog::closeIcon },
        { icon.getBottomRight(), WhatsNewDialog::none }, // right and bottom edges are outside
        { d.dialog.closeButtonBounds().getTopLeft(), WhatsNewDialog::closeButton },
        { toggle.getTopLeft().translated (-4, -4), WhatsNewDialog::startupSwitch },
        { toggle.getTopLeft().translated (200, 5), WhatsNewDialog::startupSwitch }, // the label
        { d.dialog.tabBounds (0).getCentre(), WhatsNewDialog::newsTab },
        { d.dialog.tabBounds (1).getCentre(), WhatsNewDialog::notesTab },
        { card.getCentre(), WhatsNewDialog::none },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        EXPECT_EQ (d.dialog.targetAt (c.at), c.target);
    }

    // However small the window, the list keeps its minimum height of 40 px.
    Dialog tiny (*online, false, 200, 150);
    EXPECT_EQ (tiny.dialog.getNotesViewport().getHeight(), 40);
}

TEST_F (WhatsNew, ClosingRecordsTheVersionAndSeenNewsAndOnlyEmptyCardSpaceKeepsItOpen)
{
    useFeed (twoItems, {});
    Dialog d (*online, false); // opened on Release Notes: the news is not marked seen yet
    EXPECT_EQ (feed->unseenCount(), 2);
    const auto card = d.dialog.cardBounds();
    d.bench.click ({ (int) card.getX() + 300, (int) card.getY() + 25 }); // inside the card, off every part
    EXPECT_FALSE (d.closed);
    // False means that the dialog did not take the key; Escape below returns true.
    EXPECT_FALSE (d.bench.pressKey (juce::KeyPress ('a')));
    EXPECT_FALSE (d.closed);

    d.bench.click ({ 5, 5 }); // the dimmed area around the card
    EXPECT_TRUE (d.closed);
    // Closing records the version and marks the news as seen, even though the News tab was never
    // shown. The check of the settings file proves that both reach the disk and not only memory.
    EXPECT_EQ (preferences.store().lastSeenWhatsNewVersion, "0.9.10.1");
    EXPECT_EQ (feed->unseenCount(), 0);
    EXPECT_TRUE (prefs::settingsFile().loadFileAsString().contains ("\"fresh\""));

    Dialog e (*online, false);
    EXPECT_TRUE (e.bench.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (e.closed);
}

TEST_F (WhatsNew, TheStartupSwitchFlipsTheSettingAndSavesIt)
{
    Dialog d (*online, false);
    ASSERT_TRUE (preferences.store().showWhatsNewOnStartup);
    const auto box = d.dialog.startupToggleBounds();
    // Taken before the click, while the switch is on, so the box's centre has the accent; the last
    // check reads the same point after it went off.
    const auto before = ComponentBench::pixel (d.bench.render(), box.getCentre().toInt());
    d.bench.click (box.getCentre().toInt() + juce::Point<int> (60, 0)); // on its label
    EXPECT_FALSE (preferences.store().showWhatsNewOnStartup);
    EXPECT_TRUE (prefs::settingsFile().loadFileAsString().contains ("\"showWhatsNewOnStartup\": false"));
    EXPECT_TRUE (isAccent (before));
    EXPECT_FALSE (isAccent (ComponentBench::pixel (d.bench.render(), box.getCentre().toInt())));
}

//==============================================================================
TEST (WhatsNewText, AFirstColonAndSpaceBetweenPositionsTwoAnd46MakeALeadIn)
{
    // The colon sits at index 46 in the first text and 47 in the second, one on each side of the
    // upper limit. At the lower end "A: b" has it at index 1, which is too early, and "Fix: the
    // crash" at 3 is accepted.
    const auto long46 = juce::String::repeatedString ("a", 46) + ": rest";
    const auto long47 = juce::String::repeatedString ("a", 47) + ": rest";
    const struct
    {
        juce::String text;
        int leadIn; // glyphs in the bold run, 0 for a plain line
    } cases[] = { { "Fix: the crash", 3 }, { "A: b", 0 }, { ": b", 0 }, { "Time:no space", 0 }, { long46, 46 }, { long47, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // 4000 px is wide enough to keep each text on one line, so a single line's runs tell the
        // whole result.
        const auto layout = editor::layoutReleaseLine (c.text, 4000.0f);
        ASSERT_EQ (layout.getNumLines(), 1);
        const auto& line = layout.getLine (0);
        if (c.leadIn == 0)
        {
            // A plain line may still be split into several runs, so the glyphs are summed over
            // them and each run must have the body colour. "A: b" gives three glyphs.
            int glyphs = 0;
            for (auto* run : line.runs)
                glyphs += run->glyphs.size();
            EXPECT_EQ (glyphs, c.text.removeCharacters (" ").length()); // spaces take no glyph
            for (auto* run : line.runs)
                EXPECT_EQ (run->colour, juce::Colour (0xff97a6bb));
        }
        else
        {
            ASSERT_GE (line.runs.size(), 2);
            // The glyph count equals the colon's index, so the bright run ends just before the
            // colon: "Fix" is 3.
            EXPECT_EQ (line.runs[0]->glyphs.size(), c.leadIn);
            EXPECT_EQ (line.runs[0]->colour, juce::Colour (0xffe7edf6));
            EXPECT_EQ (line.runs[1]->colour, juce::Colour (0xff97a6bb));
        }
    }
}

TEST (WhatsNewText, PicturesKeepTheirAspectBetween40AndThreeQuartersOfTheWidth)
{
    // At a width of 400 the limits are 40 and 300. 1000 x 50 would give 20 and is raised to 40,
    // 100 x 1000 would give 4000 and is cut to 300, and 400 x 200 fits at 200.
    const struct
    {
        int w, h;
        float expected;
    } cases[] = { { 1000, 50, 40.0f }, { 100, 1000, 300.0f }, { 400, 200, 200.0f }, { 1, 10, 300.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        EXPECT_FLOAT_EQ (editor::newsImageHeight (juce::Image (juce::Image::RGB, c.w, c.h, true), 400.0f), c.expected);
    }
}

TEST (WhatsNewText, TheMenuItemCarriesADotWhileNewsIsUnseen)
{
    EXPECT_EQ (editor::whatsNewMenuItemText (0), "What's New");
    // The count itself is not shown: two unseen items still give one dot. The literal has bytes
    // beyond ASCII, so it must go through fromUTF8.
    EXPECT_EQ (editor::whatsNewMenuItemText (2), juce::String::fromUTF8 ("What's New   \xe2\x97\x8f"));
}
