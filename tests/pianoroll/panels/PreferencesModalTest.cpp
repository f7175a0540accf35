// The "User Preferences" modal as a user meets it: its card, pages and scrolling, its rows each
// changing one setting that settings.json then holds (read back from a temporary folder), the
// speed sliders saved at the release, and the rows' effects on the roll.
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/PreferencesModal.h"
#include "pianoroll/panels/RollLinks.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace glimmerkey;
namespace pm = glimmerkey::pianoroll::preferencesmodal;

namespace
{
/** With GK_SCREENSHOTS set to a folder, the picture is written there for a reviewer. */
void writePreferencesPicture (const juce::Image& image, const char* file)
{
    // getenv gives null when the variable is unset, so an ordinary run writes no picture and
    // creates no file.
    if (const char* folder = std::getenv ("GK_SCREENSHOTS"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile (file));
        if (out.openedOk())
        {
            // A FileOutputStream on an existing file starts at its end. Moving to 0 and then
            // truncating drops the earlier picture; without both, the new PNG would follow the old
            // bytes. The order matters, because truncate cuts at the current position.
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }
}

// Gives each test its own settings folder and a 1000 x 700 roll with the modal already open. The
// helpers work as a pointer does: they take positions from the current layout, press there, and
// leave the tests to compare the preferences in memory with the file on disk.
struct PreferencesModal : ::testing::Test
{
    test::TempFolder folder;
    // Held by pointer so that a test can swap in a roll of another size. In such an assignment the
    // new roll is built before the old one is destroyed, so both exist for a moment.
    std::unique_ptr<test::RollBench> bench;
    juce::StringArray opened;
    juce::Array<juce::File> revealed;
    // The state each gamepadSwitched call was given, in the order of the calls.
    std::vector<bool> gamepad;

    PreferencesModal()
    {
        // The root is redirected first, so that the reset and the building of the roll both happen
        // with the test's own folder in force.
        platform::AppFolders::overrideRootForTesting (folder.get());
        prefs::Preferences::resetForTesting();
        bench = make ({ 1000, 700 });
    }
    ~PreferencesModal() override
    {
        // The roll goes first, while the temporary root still holds and the lists its links write
        // to still exist. The reset after the root is restored keeps this test's settings from
        // reaching the next one.
        bench.reset();
        platform::AppFolders::overrideRootForTesting ({});
        prefs::Preferences::resetForTesting();
    }

    // Replaces the roll's outward links by recorders before opening the modal, so a pressed link
    // row opens no browser or file window. Rolls built here all write to the same three lists of
    // this fixture.
    std::unique_ptr<test::RollBench> make (test::RollBench::Options options)
    {
        auto b = std::make_unique<test::RollBench> (options);
        auto& links = b->roll().registries().folderStates.get<pianoroll::RollLinks>();
        links.openAddress = [this] (const juce::String& a) { opened.add (a); return true; };
        links.revealFolder = [this] (const juce::File& f) { revealed.add (f); return true; };
        links.gamepadSwitched = [this] (bool on) { gamepad.push_back (on); };
        pm::open (b->roll().context());
        return b;
    }
    const pianoroll::RollContext& context() { return bench->roll().context(); }
    bool isOpen() { return isModalOpen (bench->state(), "preferences"); }
    prefs::Preferences& preferences() { return prefs::Preferences::instance(); }
    // Works the layout out anew on each call. A copy kept from before a scroll or a page change
    // has positions that no longer hold.
    pianoroll::PrefsLayout layout() { return pm::currentLayout (context()); }
    void click (juce::Point<float> at)
    {
        bench->pressAt (at.roundToInt());
        bench->release();
    }
    // Presses the tab as a user would and checks that the page was stored. The ASSERT leaves only
    // this helper, so the calling test goes on after a failure.
    void showPage (int page)
    {
        click (layout().tabs[(size_t) page].getCentre());
        ASSERT_EQ (preferences().prefsTab2, page);
    }
    /** The control whose text (a row's label or a segment's option) is `text`, on the page shown. */
    const pianoroll::PrefsItem* find (const juce::String& text)
    {
        // Static, because the returned pointer points into it: the pointer holds until the next
        // find, which replaces the layout. Copy what is needed before searching again. With equal
        // texts the first item wins, and a plain label or hint is passed over because it has
        // neither a press nor the slider kind.
        static pianoroll::PrefsLayout kept;
        kept = layout();
        for (const auto& item : kept.items)
            if ((item.press || item.kind == pianoroll::PrefsItem::Kind::slider) && item.text == text)
                return &item;
        return nullptr;
    }
    /** Scrolls the row into the viewport and presses its middle. */
    void press (const juce::String& text)
    {
        SCOPED_TRACE (text);
        auto* item = find (text);
        ASSERT_NE (item, nullptr);
        const auto l = layout();
        auto& offset = bench->state().panels.preferencesModal.offset;
        // Moves the row's middle to the viewport's middle as far as the scroll range allows. With
        // offset 0, a row at y 500 and a viewport middle of 350, the wanted offset is 150; if
        // maxScroll is 100 it becomes 100 and the row ends at 400, which is why visibility is
        // asserted next.
        offset = juce::jlimit (0.0f, l.maxScroll, offset + item->bounds.getCentreY() - l.viewport.getCentreY());
        // The bounds found before the scroll are out of date, so the row is looked up again before
        // it is pressed.
        item = find (text);
        ASSERT_TRUE (layout().viewport.contains (item->bounds.getCentre()));
        click (item->bounds.getCentre());
    }
    // Parses the file afresh on each call, so a value seen here was really written and not just
    // set in memory. A missing key gives a void var.
    juce::var saved (const char* key) { return juce::JSON::parse (prefs::settingsFile()).getProperty (key, {}); }
};
} // namespace

TEST_F (PreferencesModal, TheCardIsCentredAndSizedByTheRoll)
{
    // One roll narrower than the card's full width and one wider: at 300 px the card takes 268,
    // which leaves 16 px on each side, and at 1000 px it has its full 580.
    for (int width : { 300, 1000 })
    {
        SCOPED_TRACE (width);
        auto other = make ({ width, 700 });
        const auto l = pm::currentLayout (other->roll().context());
        EXPECT_FLOAT_EQ (l.card.getWidth(), width == 300 ? 268.0f : 580.0f);
        EXPECT_NEAR (l.card.getCentreX(), width / 2.0f, 1.0f);
    }
    // Drawn over a darkened roll: the veil covers what lies outside the card.
    const auto picture = bench->render();
    writePreferencesPicture (picture, "preferences-general.png");
    // A 580 px card centred in 1000 px starts near x 210, so the pixel at (5, 5) shows the roll
    // and the veil, not the card. Closing the modal must change its colour.
    const auto corner = picture.getPixelAt (5, 5);
    setModalOpen (bench->state(), "preferences", false);
    EXPECT_NE (corner, bench->render().getPixelAt (5, 5));
}

TEST_F (PreferencesModal, TabsAreStoredAndResetTheScrollAndTheCloseButtonAndAPressOutsideClose)
{
    // The lower roll is what makes the INPUT page longer than its viewport; the preferences are
    // shared, so the swap of rolls does not touch them.
    bench = make ({ 1000, 480 });
    showPage (1);
    EXPECT_EQ ((int) saved ("prefsTab2"), 1);
    auto l = layout();
    ASSERT_GT (l.maxScroll, 0.0f) << "the INPUT page scrolls in a 480 px roll";
    // Set directly in the state, so that the second press on the same tab has a scroll to undo.
    bench->state().panels.preferencesModal.offset = 40.0f;
    showPage (1); // the tab in use still scrolls back to the top
    EXPECT_EQ (layout().scroll, 0.0f);

    click (layout().close.getCentre());
    EXPECT_FALSE (isOpen());
    pm::open (context());
    // The page lives in the preferences (prefsTab2), not in the modal's own state, so reopening
    // finds it again.
    EXPECT_EQ (layout().page, 1) << "the page survives closing";

    click ({ layout().card.getX() + 3.0f, layout().card.getY() + 3.0f }); // inside: swallowed
    EXPECT_TRUE (isOpen());
    click ({ 4.0f, 4.0f });
    EXPECT_FALSE (isOpen());
}

TEST_F (PreferencesModal, TheScrollBarJumpsToAPressAndFollowsTheDragAndRowsOutOfViewCannotBePressed)
{
    bench = make ({ 1000, 480 });
    showPage (1);
    auto l = layout();
    ASSERT_FALSE (l.thumb.isEmpty());
    // On the track, 4 px below the thumb, so that this press is a jump and not the grabbing of the
    // thumb.
    const auto at = juce::Point<float> (l.track.getCentreX(), l.thumb.getBottom() + 4.0f);
    // Half a thumb must still fit below the press. Otherwise the thumb would be stopped by the
    // track's end and its middle could not reach the pointer.
    ASSERT_LT (at.y + l.thumb.getHeight() / 2.0f, l.track.getBottom());
    bench->pressAt (at.roundToInt());
    l = layout();
    EXPECT_NEAR (l.thumb.getCentreY(), at.y, 1.0f) << "the thumb's middle comes to the press";
    // The pointer goes 40 px past the track's end, so the scroll has to be held at maxScroll.
    bench->dragToPoint ({ (int) at.x, (int) l.track.getBottom() + 40 });
    EXPECT_FLOAT_EQ (layout().scroll, layout().maxScroll);
    bench->release();

    // A row scrolled up under the header cannot be pressed; the wheel scrolls back.
    ASSERT_EQ (preferences().rightClickPointsMode, 1);
    // find looks through the whole page, also at rows out of view, so the row is found although
    // the page is scrolled to its end.
    const auto* menu = find ("MENU"); // the Points row's, the page's first row
    ASSERT_NE (menu, nullptr);
    // A copy, since the pointer is only good until the next find. When the row has gone above the
    // roll itself, y is negative and there is no spot to press.
    const auto hidden = menu->bounds.getCentre();
    ASSERT_FALSE (layout().viewport.contains (hidden));
    if (hidden.y >= 0.0f)
        click (hidden);
    // MENU would store 0, so a press that got through to the hidden row would show here.
    EXPECT_EQ (preferences().rightClickPointsMode, 1);
    EXPECT_TRUE (isOpen());
    bench->input().wheel (layout().card.getCentre().toInt(), test::wheelOf (0.0f, 10.0f));
    EXPECT_EQ (layout().scroll, 0.0f);
}

TEST_F (PreferencesModal, EachRowStoresItsSettingInSettingsJson)
{
    struct Case
    {
        int page;
        const char* control;
        const char* key;
        juce::var expected;
    };
    // Each row is pressed once on freshly reset preferences. A switch is therefore expected at the
    // opposite of its starting value, while an option stores its own number: "10 min" gives 10,
    // MENU gives 0.
    const Case cases[] = {
        { 0, "Status Hints", "showStatusHints", false },
        { 0, "Compatibility renderer (GDI)", "useSoftwareRenderer", true },
        { 0, "Share Basic Usage Data", "usageTelemetryEnabled", true },
        { 1, "MENU", "rightClickPointsMode", 0 }, // the first MENU is the Points row's
        { 1, "Hold-to-erase: erase on hover (X)", "holdEraseHover", true },
        { 2, "Free Transform (Ctrl+T)", "freeTransformShortcut", false },
        { 2, "LFO Pull-up Rail", "showLfoGenesis", false },
        { 2, "Always", "transposeFollow", 2 },
        { 3, "Hide Ghosts During Playback", "hideGhostsDuringPlayback", true },
        { 3, "Stopped Playhead Line", "showStopLine2", true },
        { 3, "Playback Start Line", "showStartLine", true },
        { 3, "Note strike animation", "noteStrikeAnim", true },
        { 3, "Chord / Key Readout", "showChordReadout", false },
        { 3, "Semitones", "pitchLabelsCents", false },
        { 4, "Autosave", "autosaveEnabled", false },
        { 4, "10 min", "autosaveIntervalMin", 10 },
        { 4, "Keep 20", "autosaveKeep", 20 },
        { 4, "Next to the sketch", "autosaveNextToSketch", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.control);
        // Choosing the page for every case also takes the scroll back to the top, so no case
        // depends on where the one before it left off.
        showPage (c.page);
        press (c.control);
        EXPECT_EQ (saved (c.key), c.expected);
        EXPECT_TRUE (isOpen());
    }
    // Assign Width travels in the plug-in state, but its setter saves the file all the same.
    showPage (2);
    press ("Slide");
    EXPECT_EQ (preferences().assignWidthSource, 2);
}

TEST_F (PreferencesModal, ChoicesShowTheStoredValueOrNoneAndHintsFollowTheSettings)
{
    showPage (4);
    // False both for an option that is not selected and for one that is not on the page, so a
    // wrong page cannot pass as selected.
    const auto selected = [this] (const juce::String& text) { return find (text) != nullptr && find (text)->on; };
    EXPECT_TRUE (selected ("2 min"));
    // The layout reads the preference each time, so a value set behind the modal's back shows at
    // once. With 3 stored, lighting the nearest option would be wrong: none may be on.
    preferences().autosaveIntervalMin = 3; // from another source: no option matches
    for (const auto* option : { "1 min", "2 min", "5 min", "10 min" })
        EXPECT_FALSE (selected (option));

    // The first hint of the page, or an empty string without one. Line breaks become blanks, so a
    // phrase is found even where the hint wraps in the middle of it.
    const auto hintOf = [this] {
        for (const auto& item : layout().items)
            if (item.kind == pianoroll::PrefsItem::Kind::hint)
                return item.text.replace ("\n", " ");
        return juce::String();
    };
    EXPECT_TRUE (hintOf().contains (preferences().autosavesFolder().getFileName()));
    press ("Next to the sketch");
    EXPECT_FALSE (hintOf().contains (preferences().autosavesFolder().getFullPathName()));
    EXPECT_TRUE (hintOf().contains ("next to the sketch"));

    press ("Open the autosave folder");
    ASSERT_EQ (revealed.size(), 1);
    EXPECT_EQ (revealed[0], preferences().autosavesFolder());
    // The folder has to exist by the time it is revealed, even though no autosave was written in
    // this test.
    EXPECT_TRUE (revealed[0].isDirectory());
}

TEST_F (PreferencesModal, SpeedSlidersFollowTheDragAndSaveOnceAtTheRelease)
{
    showPage (1);
    writePreferencesPicture (bench->render(), "preferences-input.png");
    const auto* wheel = find ("Mouse Wheel Speed");
    ASSERT_NE (wheel, nullptr);
    press ("Mouse Wheel Speed");
    // Read after the press, because that press may have scrolled the page and moved the track.
    const auto track = find ("Mouse Wheel Speed")->track;
    // The speeds grow by equal factors, not equal steps: the four stops fit 0.25 * 16^fraction. At
    // 0.5 that is 0.25 * 4 = 1, and at 0.75 it is 0.25 * 8 = 2.
    const struct
    {
        float fraction, speed;
    } stops[] = { { 0.5f, 1.0f }, { 1.0f, 4.0f }, { 0.0f, 0.25f }, { 0.75f, 2.0f } };
    auto* item = find ("Mouse Wheel Speed");
    bench->pressAt (item->bounds.getCentre().roundToInt());
    for (const auto& stop : stops)
    {
        SCOPED_TRACE (stop.fraction);
        bench->dragToPoint ({ juce::roundToInt (track.getX() + stop.fraction * track.getWidth()), (int) track.getCentreY() }, juce::ModifierKeys::leftButtonModifier, 1);
        EXPECT_NEAR (preferences().mouseWheelSpeed, stop.speed, 0.01f);
    }
    // The last stop left 2.0 in memory, so a 2.0 in the file could only come from a save during
    // the drag.
    EXPECT_NE ((float) (double) saved ("mouseWheelSpeed"), 2.0f) << "not saved while dragging";
    // Released outside the roll: saved all the same.
    bench->dragToPoint ({ -300, (int) track.getCentreY() }, juce::ModifierKeys::leftButtonModifier, 1);
    // At x -300 the fraction is held at 0, so the release has to save 0.25, the slider's lowest
    // speed.
    bench->release();
    EXPECT_FLOAT_EQ ((float) (double) saved ("mouseWheelSpeed"), 0.25f);

    // Asks the conversion directly, without a pointer: slider 0 runs from 1 to 5, and slider 1
    // gives exactly 1 at 0.51, not a value close to it.
    EXPECT_FLOAT_EQ (pm::sliderValue (0, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ (pm::sliderValue (0, 1.0f), 5.0f);
    EXPECT_FLOAT_EQ (pm::sliderValue (1, 0.51f), 1.0f);
}

TEST_F (PreferencesModal, RowsThatReachIntoTheRollChangeIt)
{
    // Navigation Bar: the roll's own flag and its header follow.
    const float header = bench->state().header.headerHeight;
    press ("Navigation Bar");
    EXPECT_FALSE (bench->state().panels.navBarVisible);
    EXPECT_FALSE ((bool) saved ("navBarVisible"));
    EXPECT_NE (bench->state().header.headerHeight, header);

    // UI Scale: the roll takes the new scale; the one in use changes nothing.
    press ("100%");
    // False for a stored false as well as for a missing key: pressing the scale in use must not
    // count as a choice.
    EXPECT_FALSE (saved ("uiScaleChosen"));
    press ("125%");
    EXPECT_EQ (preferences().uiScalePercent(), 125);
    EXPECT_FLOAT_EQ (bench->roll().surface().uiScale(), 1.25f);

    // Fullscreen shows only where the window can go full screen (the stand-alone app).
    EXPECT_EQ (find ("Fullscreen"), nullptr);
    int toggled = 0;
    // The rows are worked out from the links on each layout, so installing these two makes the
    // Fullscreen row appear without reopening the modal.
    auto& links = bench->roll().registries().folderStates.get<pianoroll::RollLinks>();
    links.toggleFullscreen = [&toggled] { ++toggled; };
    links.isFullscreen = [] { return false; };
    press ("Fullscreen");
    EXPECT_EQ (toggled, 1);

    // The privacy link opens the privacy page.
    press ("glimmerkey.example/privacy");
    // The row shows the address without its scheme; what is handed to the link has it.
    EXPECT_EQ (opened, juce::StringArray ("https://glimmerkey.example/privacy"));

    showPage (2);
    // A view that stands before bar 1 would be stranded there once the setting is off, so the
    // press has to bring it back to 0.
    bench->state().view.scrollX = -2.0f;
    press ("View Before Bar 1");
    EXPECT_EQ (bench->state().view.scrollX, 0.0f);
    // Switched on by hand so that the press switches it off; a timeline grown to 400 beats then
    // falls back to 64.
    preferences().autoExpandTimeline = true;
    bench->state().view.contentBeats = 400;
    press ("Auto-Expand Timeline");
    EXPECT_EQ (bench->state().view.contentBeats, 64);

    // Delete Animation switched off ends every running flash at once; on again, nothing to end.
    showPage (3);
    int cleared = 0;
    // The hook only counts. Of the two presses, off and then on, just the first may call it.
    bench->roll().context().hooks.clearNoteFlashes = [&cleared] { ++cleared; };
    press ("Delete Animation");
    press ("Delete Animation");
    EXPECT_EQ (cleared, 1);

    showPage (1);
    press ("Game Controller");
    press ("Game Controller");
    EXPECT_EQ (gamepad, (std::vector<bool> { true, false }));
    EXPECT_FALSE (bench->state().overlays.gamepad.cursor.active);

    // One press leaves this modal and enters the help in its editor mode, so all three states
    // change together.
    press ("EDIT KEYS");
    EXPECT_FALSE (isOpen());
    EXPECT_TRUE (bench->state().panels.helpShown);
    EXPECT_TRUE (bench->state().help.editorMode);
}

TEST_F (PreferencesModal, TheVersionLineNamesTheFormatOnlyWithAProcessor)
{
    // Without a processor there is no plug-in format to ask for, and the line falls back to MIDI
    // FX.
    EXPECT_EQ (pm::versionLine (nullptr), juce::String::fromUTF8 ("Glimmerkey v0.9.10.1  \xc2\xb7  MIDI FX"));
    auto withProcessor = make ({ 1000, 700, 1.0f, true });
    const auto l = pm::currentLayout (withProcessor->roll().context());
    // The version line is the last item of the page. The text is cut before a following MIDI part,
    // and stays whole if there is none, so the test depends only on the version and the format.
    EXPECT_EQ (l.items.back().text.upToFirstOccurrenceOf (juce::String::fromUTF8 ("  \xc2\xb7  MIDI"), false, false),
               juce::String::fromUTF8 ("Glimmerkey v0.9.10.1  \xc2\xb7  CLAP"));
}

TEST (PreferencesBitwigRow, TheSuffixSaysWhetherNotesLeftWithTheirExpressions)
{
    using glimmerkey::pianoroll::preferencesmodal::bitwigRowSuffix;
    // While the row is off the count plays no part: 12 notes change nothing in the text.
    EXPECT_EQ (bitwigRowSuffix (false, 12), "(CLAP, experimental)");
    EXPECT_EQ (bitwigRowSuffix (true, 0), "(on: play something)");
    // The wording has no singular, so one note reads "1 notes".
    EXPECT_EQ (bitwigRowSuffix (true, 1), "(on: 1 notes sent)");
    EXPECT_EQ (bitwigRowSuffix (true, 250), "(on: 250 notes sent)");
}
