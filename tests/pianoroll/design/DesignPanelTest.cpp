// The Design panel through the roll bench: it opens from its record and sits where it should, its
// theme tiles, custom colour slots, bars and hex field recolour the roll, its LAYOUT and OPTIONS
// rows set the roll's look, its scale buttons the UI scale, and it closes by its cross, Escape or
// a press outside.
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignPanel.h"
#include "pianoroll/design/DesignState.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/overlay/Eyedropper.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/SavedThemeList.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/FileSizeLimit.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace dp = glimmerkey::pianoroll::designpanel;
namespace da = glimmerkey::pianoroll::designactions;
namespace gkprefs = glimmerkey::prefs;

namespace designpaneltest
{
// Looks a theme up by its exact name and gives -1 when there is none. The tests cast the result
// straight to an array index, so the name they pass has to exist.
int themeIndex (const juce::String& name)
{
    const auto& themes = gkprefs::ThemeStore::instance().themes();
    for (size_t i = 0; i < themes.size(); ++i)
        if (themes[i].name == name)
            return (int) i;
    return -1;
}

// Starts a test with the panel open at 100 % in a 1000 by 700 roll. Preferences, the theme store
// and the saved theme list are shared by the whole process, so SetUp puts them in a known state
// and TearDown puts them back.
class DesignPanel : public ::testing::Test
{
protected:
    DesignPanel() : bench ({ 1000, 700 }) {}

    void SetUp() override
    {
        // The folder is redirected before the saved themes are reloaded, so the list is read from
        // the empty temporary folder and themes saved by a test land there.
        glimmerkey::platform::AppFolders::overrideRootForTesting (folder.get());
        gkprefs::SavedThemeList::shared().reload();
        // Copies the settings before the scale is changed below, so that TearDown brings back the
        // values from before the test.
        saved = prefs();
        // The pixel sizes in these tests, such as the card's width of 480, hold at 100 %, so the
        // scale must not depend on settings left by an earlier test.
        prefs().uiScale = 100;
        prefs().uiScaleChosen = true;
        gkprefs::ThemeStore::instance().resetForTesting();
        da::open (context());
        bench.paintReport();
    }

    void TearDown() override
    {
        // The cast assigns only the settings part of the preferences object from the saved copy
        // and leaves the rest of the shared instance alone.
        static_cast<gkprefs::SettingsValues&> (prefs()) = saved;
        gkprefs::ThemeStore::instance().resetForTesting();
        // The redirection is lifted before the reload; in the other order the shared list would
        // keep entries from the temporary folder.
        glimmerkey::platform::AppFolders::overrideRootForTesting ({});
        gkprefs::SavedThemeList::shared().reload();
    }

    gkprefs::Preferences& prefs() { return gkprefs::Preferences::instance(); }
    const pr::RollContext& context() { return bench.roll().context(); }
    pr::DesignState& design() { return bench.roll().registries().folderStates.get<pr::DesignState>(); }
    // Lays the panel out anew from the current state on every call. Selecting a slot, changing
    // tab, scrolling or dragging moves the boxes, so a box has to be fetched again after such a
    // step.
    dp::Layout layout() { return dp::build (dp::inputsOf (context())); }
    bool isOpen() { return isModalOpen (bench.state(), "design"); }
    juce::Point<int> at (juce::Rectangle<float> box) { return box.getCentre().roundToInt(); }
    // A control that is not shown has an empty box, which fails here. The assertion leaves only
    // this helper, so the calling test goes on after the failure.
    void click (juce::Rectangle<float> box)
    {
        ASSERT_FALSE (box.isEmpty());
        clickAt (box.getCentre());
    }
    void clickAt (juce::Point<float> p)
    {
        bench.pressAt (p.roundToInt());
        bench.release();
    }
    /** Presses a slider row at a fraction of its width and lets go there. */
    void pressSlider (dp::Slider slider, float fraction)
    {
        const auto box = layout().sliders[(size_t) slider];
        ASSERT_FALSE (box.isEmpty());
        // Sends the press and leaves the button down. The tests call release themselves, which
        // lets them look at a value both before and after the mouse is let go.
        bench.pressAt ({ juce::roundToInt (box.getX() + box.getWidth() * fraction), juce::roundToInt (box.getCentreY()) });
    }

    // Declared before the bench and therefore destroyed after it, so the folder is still there
    // while the roll is taken down.
    glimmerkey::test::TempFolder folder;
    RollBench bench;
    gkprefs::SettingsValues saved;
};

TEST_F (DesignPanel, ItOpensFromItsRecordAndSitsCentredOnTheThemesTab)
{
    EXPECT_TRUE (bench.roll().registries().modals.canShow ("design"));
    EXPECT_TRUE (bench.paintReport().contains ("drawDesignModal"));
    const auto l = layout();
    // In a roll 1000 wide the card is 480 wide and centred on 500. Its bottom may reach 92.5 % of
    // the height, here 647.5.
    EXPECT_FLOAT_EQ (l.card.getWidth(), 480.0f);
    EXPECT_FLOAT_EQ (l.card.getCentreX(), 500.0f);
    EXPECT_GE (l.card.getY(), 12.0f);
    EXPECT_LE (l.card.getBottom(), 700.0f * 0.925f + 0.01f);
    // Ten tiles show: "Ember", "Slate" and "Neon" are left out while another theme is current.
    int tiles = 0;
    // The layout keeps a box for a hidden theme too, but an empty one. The index of a tile
    // therefore stays the index of its theme, and the shown tiles have to be counted.
    for (const auto& t : l.themeTiles)
        tiles += t.isEmpty() ? 0 : 1;
    EXPECT_EQ (tiles, 10);
    EXPECT_TRUE (l.themeTiles[(size_t) themeIndex ("Ember")].isEmpty());
    // No slot is selected: the bars, the hex box and the eyedropper are not drawn.
    EXPECT_TRUE (l.bars[0].isEmpty());
    EXPECT_TRUE (l.hexBox.isEmpty());
}

TEST_F (DesignPanel, ChoosingAThemeRecoloursTheRollButNotANoteWithColoursOfItsOwn)
{
    const int plain = bench.addNote (64, 2.0, 2.0);
    const int own = bench.addNote (60, 2.0, 2.0);
    // The colours are set on the note itself, which is what must hold it back from following the
    // theme. The other note has none and takes the theme's.
    bench.sequence().setNoteColours (own, 0xffff00ffu, 0xffff00ffu);
    bench.tick();
    const auto box = [this] (int id) { return bench.noteBox (id).getCentre().roundToInt(); };
    // Beat 12 at pitch 72 is away from both notes, so this pixel shows the grid's background.
    const auto empty = bench.pointAt (12.0, 72.0);
    // The panel lies over the roll, so both pictures are taken with it closed; otherwise the
    // pixels compared could belong to the card.
    da::close (context(), false);
    const auto before = bench.render();

    da::open (context());
    click (layout().themeTiles[(size_t) themeIndex ("Paper")]);
    EXPECT_EQ (gkprefs::ThemeStore::instance().currentIndex(), themeIndex ("Paper"));
    da::close (context(), false);
    const auto after = bench.render();

    EXPECT_NE (before.getPixelAt (empty.x, empty.y), after.getPixelAt (empty.x, empty.y)); // the grid's background
    EXPECT_NE (before.getPixelAt (box (plain).x, box (plain).y), after.getPixelAt (box (plain).x, box (plain).y));
    EXPECT_EQ (before.getPixelAt (box (own).x, box (own).y), after.getPixelAt (box (own).x, box (own).y));
    // Paper is light: its remembered grid opacity is the theme's own.
    EXPECT_FLOAT_EQ (bench.state().grid.gridOpacity, gkprefs::ThemeStore::instance().currentTheme().gridOpacity);
}

TEST_F (DesignPanel, ChoosingAThemeRecoloursTheDefaultDesignByItsSecondColourAndThePicker)
{
    // The two runs tell a gradient from a solid design. In the solid one both colours start equal,
    // and they must be equal again after the theme is chosen.
    for (const bool gradient : { false, true })
    {
        SCOPED_TRACE (gradient);
        gkprefs::ThemeStore::instance().resetForTesting();
        auto& design = bench.state().look.design;
        design.custom = true;
        design.gradient = gradient;
        design.colourA = 0xff102030;
        design.colourB = gradient ? 0xff405060u : 0xff102030u;
        auto& picker = pr::notedesign::pickerOf (context());
        // Gives the picker blue and zeroed values first, so the checks below can only pass if
        // choosing the theme has written to it.
        picker.colourA = picker.colourB = 0xff0000ffu;
        picker.hue = picker.saturation = picker.value = 0.0f;

        click (layout().themeTiles[(size_t) themeIndex ("Paper")]);

        const auto n = gkprefs::ThemeStore::instance().currentNoteColour();
        // The second colour is the note colour with red, green and blue multiplied by about 0.87
        // and the alpha kept: a channel of 230 becomes 200.
        const auto d = juce::Colour::fromFloatRGBA (n.getFloatRed() * 0.86956525f, n.getFloatGreen() * 0.86956525f,
                                                    n.getFloatBlue() * 0.86956525f, n.getFloatAlpha());
        EXPECT_EQ (design.colourA, n.getARGB());
        EXPECT_EQ (design.colourB, gradient ? d.getARGB() : n.getARGB()); // a solid design stays solid
        EXPECT_EQ (picker.colourA, n.getARGB());
        EXPECT_EQ (picker.colourB, d.getARGB());
        EXPECT_FLOAT_EQ (picker.hue, n.getHue());
        EXPECT_FLOAT_EQ (picker.saturation, n.getSaturation());
        EXPECT_FLOAT_EQ (picker.value, n.getBrightness());
    }
}

TEST_F (DesignPanel, EditingTheRollSlotMovesTheThemeToCustomAndChangesOnlyThatColour)
{
    auto& store = gkprefs::ThemeStore::instance();
    // Copies the theme before the edit, for comparison with the custom theme slot by slot and with
    // the built-in one at the end.
    const auto midnight = store.currentTheme();
    click (layout().slots[0]);
    ASSERT_EQ (design().selectedCustomColour, 0);
    const auto l = layout();
    ASSERT_FALSE (l.bars[2].isEmpty());
    // Brightness all the way down: the roll's background becomes black.
    bench.pressAt ({ juce::roundToInt (l.bars[2].getX()) - 1 + 1, juce::roundToInt (l.bars[2].getCentreY()) });
    // The drag goes 40 px past the left end of the bar. The value has to stop at 0, which gives
    // the brightness of exactly 0 checked below.
    bench.dragToPoint ({ juce::roundToInt (l.bars[2].getX()) - 40, juce::roundToInt (l.bars[2].getCentreY()) });
    bench.release();
    EXPECT_EQ (store.currentIndex(), gkprefs::ThemeStore::customThemeIndex);
    const auto& custom = store.customTheme();
    EXPECT_EQ (juce::Colour (custom.background).getBrightness(), 0.0f);
    // Starts at 1 because slot 0 is the one edited. The other colours must have been carried over
    // from the theme that was current when the edit began.
    for (int slot = 1; slot < 15; ++slot)
    {
        SCOPED_TRACE (slot);
        if (slot == 11) // the lanes keep the shade they had, now written down
            EXPECT_EQ (dp::slotColour (custom, slot), dp::slotColour (midnight, slot));
        else
            EXPECT_EQ (dp::slotColour (custom, slot).getARGB(), dp::slotColour (midnight, slot).getARGB());
    }
    // Midnight itself is untouched.
    EXPECT_EQ (store.themes()[0].background, midnight.background);
}

TEST_F (DesignPanel, EditingANoteColourSlotRecoloursTheThemesNotesAtOnce)
{
    // Accent, Note Lo and Note Hi: each edit shows on a note that wears the theme's colours
    // without another theme tile being chosen, and never on a note with colours of its own.
    for (const int slot : { 2, 4, 9 })
    {
        SCOPED_TRACE (slot);
        gkprefs::ThemeStore::instance().resetForTesting();
        // Both notes are added in each round and removed at its end, so that a note from the round
        // before does not lie over the pixel that is read.
        const int plain = bench.addNote (64, 2.0, 2.0);
        const int own = bench.addNote (60, 2.0, 2.0);
        bench.sequence().setNoteColours (own, 0xffff00ffu, 0xffff00ffu);
        bench.tick();
        const auto centre = [this] (int id) { return bench.noteBox (id).getCentre().roundToInt(); };
        // A pick that changes the note's own colour: a full red (a slot that does not colour the
        // notes' bodies leaves them as they were, which this would show).
        click (layout().slots[(size_t) slot]);
        ASSERT_EQ (design().selectedCustomColour, slot);
        const auto before = bench.sequence().findNote (plain)->colourA;
        // Sets the colour directly instead of through the bars, which gives an exact value to
        // compare with and no rounding from a pixel position.
        da::setSelectedSlotColour (context(), juce::Colour (0xffe01010));
        bench.tick();
        const auto after = bench.sequence().findNote (plain)->colourA;
        if (slot == 4)
            EXPECT_EQ (after, 0xffe01010u) << "the note keeps " << juce::String::toHexString ((int) before);
        const auto picture = bench.render();
        // The note with its own colours is checked for all three slots, the theme's note for slot
        // 4 alone, since that is the slot whose edit must reach the first colour of the note.
        EXPECT_EQ (bench.sequence().findNote (own)->colourA, 0xffff00ffu);
        const auto p = centre (plain);
        if (slot == 4)
            EXPECT_GT (picture.getPixelAt (p.x, p.y).getRed(), 150) << "the note still shows its old colour on screen";
        bench.sequence().removeNote (plain);
        bench.sequence().removeNote (own);
        bench.tick();
    }
}

TEST_F (DesignPanel, ThePlayheadSlotAlsoSetsTheRollsPlayheadColour)
{
    click (layout().slots[6]);
    const auto bar = layout().bars[0];
    // A click halfway along the hue bar changes the slot's colour. The roll keeps a playhead
    // colour apart from the theme, and the two must agree afterwards.
    clickAt ({ bar.getX() + bar.getWidth() * 0.5f, bar.getCentreY() });
    EXPECT_EQ (bench.state().look.playheadColour, gkprefs::ThemeStore::instance().customTheme().playheadColor);
}

TEST_F (DesignPanel, TheColourBarsShowTheirLetterAtTheLeftAndACrispMarkerAtTheValue)
{
    click (layout().slots[0]);
    // A hue a third of the way along: its marker falls inside a pixel, not on an edge.
    const auto hueBar = layout().bars[0];
    clickAt ({ hueBar.getX() + hueBar.getWidth() * 0.337f, hueBar.getCentreY() });
    bench.tick();
    const auto picture = bench.render();
    glimmerkey::test::writeReviewPicture (picture, "design-colour-bars.png");
    // The positions are read back from the roll's state rather than assumed, because the click
    // lands on a whole pixel and so gives a hue only close to 0.337.
    const float values[] = { bench.state().look.pickerHue, bench.state().look.pickerSaturation, bench.state().look.pickerBrightness };
    for (size_t b = 0; b < 3; ++b)
    {
        const auto bar = layout().bars[b];
        const int y = juce::roundToInt (bar.getCentreY());
        // Cuts the position down to the pixel column that contains it. On a bar that starts at 300
        // and is 200 wide, 0.337 gives 367.4 and so column 367, which must be pure white with no
        // blending into its neighbour.
        const int marker = (int) (bar.getX() + bar.getWidth() * values[b]);
        // A marker at the far right end is left out, since its column may lie on or beyond the
        // edge of the bar.
        if (marker < (int) bar.getRight() - 1)
            EXPECT_EQ (picture.getPixelAt (marker, y).getARGB(), 0xffffffffu) << "bar " << b << " at " << marker;

        // The letter starts at the row's left edge, not in the middle of its square.
        const auto letterBox = juce::Rectangle<float> (bar.getX() - 16.0f, bar.getY(), 14.0f, 14.0f).toNearestInt();
        // Searches column by column from the left and stops at the first one with a pixel brighter
        // than 0.45. At -1 no letter was found at all, which fails before the distance is
        // compared.
        int firstInk = -1;
        for (int x = letterBox.getX(); x < letterBox.getRight() && firstInk < 0; ++x)
            for (int yy = letterBox.getY(); yy < letterBox.getBottom(); ++yy)
                if (picture.getPixelAt (x, yy).getBrightness() > 0.45f)
                {
                    firstInk = x;
                    break;
                }
        ASSERT_GE (firstInk, 0) << "bar " << b;
        // The first bright column may be at most 2 px into the 14 px box. A narrow letter set in
        // the middle would start further in.
        EXPECT_LE (firstInk - letterBox.getX(), 2) << "bar " << b;
    }
}

TEST_F (DesignPanel, HexFieldTakesSixOrEightDigitsAndIgnoresAnythingElse)
{
    auto& store = gkprefs::ThemeStore::instance();
    click (layout().slots[5]);
    // Six digits get full alpha, so #012345 becomes ff012345. Eight digits carry the alpha in
    // front, so 80ff0000 is a half-transparent red. Other lengths leave the colour alone.
    const struct
    {
        const char* typed;
        juce::uint32 expected; // 0: the slot keeps its colour
    } cases[] = {
        { "#012345", 0xff012345 }, { "80ff0000", 0x80ff0000 }, { "0x00FF00", 0 } /* the x is refused: seven digits */, { "12345", 0 },
        { "1234567", 0 },          { "", 0 },                  { "#########", 0 },        { "zz#zz", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Read anew for each row, because an accepted row changes the slot and the next refused
        // one must keep that colour, not the first.
        const auto before = dp::slotColour (store.currentTheme(), 5).getARGB();
        click (layout().hexBox);
        ASSERT_NE (design().hexField, nullptr);
        auto& field = *design().hexField;
        EXPECT_EQ (field.getName(), juce::String ("designHex"));
        // The field opens with the current colour in it, so that text is selected first and the
        // insertion replaces it.
        field.selectAll();
        field.insertTextAtCaret (c.typed); // typed or pasted: the field refuses what it cannot hold
        // Nine characters are the longest useful entry: the # and eight digits.
        EXPECT_LE (field.getText().length(), 9);
        EXPECT_TRUE (field.getText().containsOnly ("#0123456789abcdefABCDEF"));
        // Return drops the field, whether the text was accepted or not. The reference taken above
        // must not be used after this call.
        field.onReturnKey(); // what the field's Return runs
        EXPECT_EQ (design().hexField, nullptr);
        EXPECT_EQ (dp::slotColour (store.currentTheme(), 5).getARGB(), c.expected != 0 ? c.expected : before);
    }
}

TEST_F (DesignPanel, HexFieldOpensOnceWithTheColourAndEscapeDropsIt)
{
    click (layout().slots[0]);
    click (layout().hexBox);
    auto* first = design().hexField.get();
    ASSERT_NE (first, nullptr);
    const auto shown = first->getText();
    // The alpha is left out of the text: the field shows # and six digits.
    EXPECT_EQ (shown, "#" + dp::slotColour (gkprefs::ThemeStore::instance().currentTheme(), 0).toDisplayString (false));
    click (layout().hexBox);
    // A second press on the box while the field is open keeps the same editor, so text already
    // typed is not lost to a new one.
    EXPECT_EQ (design().hexField.get(), first);
    first->insertTextAtCaret ("ff0000");
    first->onEscapeKey();
    EXPECT_EQ (design().hexField, nullptr);
    // Index 0 is the theme the test began with. Applying the typed colour would have moved the
    // store to the custom theme.
    EXPECT_EQ (gkprefs::ThemeStore::instance().currentIndex(), 0);
    // A dark colour's text, leading zero and all, goes back unchanged.
    click (layout().hexBox);
    design().hexField->onReturnKey();
    // The first character is cut off because the shown text has a # in front and the colour's own
    // text has not.
    EXPECT_EQ (dp::slotColour (gkprefs::ThemeStore::instance().currentTheme(), 0).toDisplayString (false), shown.substring (1));
}

TEST_F (DesignPanel, ThemeNamesTakeTwentyFourAsciiCharactersAndABlankNameIsMyTheme)
{
    click (layout().saveButton);
    ASSERT_TRUE (design().themeNaming);
    // Thirty keys are sent and 24 stay: the rest are dropped, not wrapped round or put in place of
    // earlier ones.
    for (int i = 0; i < 30; ++i)
        bench.typeKey ("a");
    bench.roll().keyPressed (juce::KeyPress (0, 0, (juce::juce_wchar) 0xe9));
    EXPECT_EQ (design().themeNameText, juce::String::repeatedString ("a", 24));
    bench.typeKey ("Backspace");
    EXPECT_EQ (design().themeNameText.length(), 23);
    // The OK button saves and ends the naming just as Return does below, so the two ways each
    // leave one entry.
    click (layout().okButton);
    EXPECT_FALSE (design().themeNaming);
    click (layout().saveButton);
    // A single space counts as blank, so the name is replaced by My Theme instead of being stored
    // as a space.
    bench.typeKey ("Space");
    bench.typeKey ("Return");
    const auto& entries = gkprefs::SavedThemeList::shared().entries();
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_EQ (entries[0].theme.name, juce::String::repeatedString ("a", 23));
    EXPECT_EQ (entries[1].theme.name, juce::String ("My Theme"));
    EXPECT_TRUE (entries[1].file.existsAsFile());
    // Return was used up by the naming field and did not close the panel behind it.
    EXPECT_TRUE (isOpen());
}

// A theme the disk had no room for was listed as saved, said nothing, and was gone at the next start.
TEST_F (DesignPanel, AThemeTheDiskHasNoRoomForIsNotListedAndSaysSo)
{
    click (layout().saveButton);
    bench.typeKey ("x");
    {
        // The limit lives only inside this block, so it applies to the save that Return starts and
        // is gone before the checks.
        const glimmerkey::test::FileSizeLimit fullDisk (64);
        bench.typeKey ("Return");
    }
    EXPECT_TRUE (gkprefs::SavedThemeList::shared().entries().empty());
    EXPECT_TRUE (bench.toast().startsWith ("Could not save the theme x: ")) << bench.toast();
    // A file cut short would be read as a theme at the next reload, so a failed save must leave
    // nothing in the folder.
    EXPECT_EQ (gkprefs::themeFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (DesignPanel, ANewTabDeselectsTheSlotKeepsTheTopEdgeAndScrollsToTheTop)
{
    // Naming and a selected slot are both set up first, so that the change of tab has something to
    // end. They also add rows to the card, which makes its height differ between the tabs.
    click (layout().saveButton);
    click (layout().slots[3]);
    bench.paintReport();
    // A card centred anew for its new height would jump under the mouse, so its top edge is
    // remembered here and must be the same after the change.
    const float top = layout().card.getY();
    bench.state().panels.designModalOffset = 30.0f;
    click (layout().tabs[1]);
    EXPECT_EQ (design().tab, 1);
    EXPECT_EQ (design().selectedCustomColour, -1);
    EXPECT_FALSE (design().themeNaming);
    EXPECT_EQ (bench.state().panels.designModalOffset, 0.0f);
    EXPECT_FLOAT_EQ (layout().card.getY(), top);
    // LAYOUT is shorter than THEMES with a slot open: no scroll.
    EXPECT_EQ (layout().maxScroll, 0.0f);
    click (layout().tabs[0]);
    // Going back to the first tab must not bring the selection back, so the colour bars stay
    // hidden.
    EXPECT_TRUE (layout().bars[0].isEmpty());
}

TEST_F (DesignPanel, TheCardDragsByItsHeaderAndKeepsSixtyPixelsInside)
{
    const auto header = layout().header;
    // The press is 60 px in from the left end of the header. The drag that follows goes far beyond
    // the roll, and 60 px of the card must stay in view to be taken hold of again.
    bench.pressAt ({ juce::roundToInt (header.getX() + 60.0f), juce::roundToInt (header.getCentreY()) });
    bench.dragToPoint ({ -3000, juce::roundToInt (header.getCentreY()) });
    bench.release();
    EXPECT_FLOAT_EQ (layout().card.getRight(), 60.0f);
    EXPECT_TRUE (isOpen());
}

TEST_F (DesignPanel, TheWheelScrollsTheContentWithinItsHeight)
{
    // A bench of its own with a roll only 420 high, where the content does not fit. It has its own
    // design state, while themes and preferences are shared with the fixture's bench.
    RollBench small ({ 900, 420 });
    da::open (small.roll().context());
    auto& d = small.roll().registries().folderStates.get<pr::DesignState>();
    // A selected slot adds the bars, the hex box and the eyedropper to the content, which makes it
    // tall enough to scroll.
    da::selectSlot (small.roll().context(), 2);
    small.paintReport();
    const auto l = dp::build (dp::inputsOf (small.roll().context()));
    ASSERT_GT (l.maxScroll, 0.0f);
    // The wheel value is far larger than the content, so the offset has to stop at the bottom. The
    // opposite turn has to stop at 0 in the same way.
    small.input().wheel ({ 450, 200 }, glimmerkey::test::wheelOf (0.0f, -100.0f));
    EXPECT_FLOAT_EQ (small.state().panels.designModalOffset, d.maxScroll);
    small.input().wheel ({ 450, 200 }, glimmerkey::test::wheelOf (0.0f, 100.0f));
    EXPECT_EQ (small.state().panels.designModalOffset, 0.0f);
}

TEST_F (DesignPanel, LayoutSlidersSnapAndSaveOnRelease)
{
    click (layout().tabs[1]);
    auto& store = gkprefs::ThemeStore::instance();
    // Starts away from 0, so the snapped value below is a real change and not what was there
    // already.
    store.setGridTone (0.5f);
    // A press just past the middle snaps to exactly 0, which stands for the theme's own tone.
    // Without the snap that value would be hard to hit with the mouse.
    pressSlider (dp::gridToneSlider, 0.51f);
    EXPECT_EQ (store.gridTone(), 0.0f);
    EXPECT_EQ (dp::gridToneText (store.gridTone()), juce::String ("Theme"));
    bench.release();
    // The tone is stored under the name of the current theme, so another theme keeps its own.
    EXPECT_EQ (prefs().themeGridTone[store.currentTheme().name], 0.0f);

    pressSlider (dp::shadingDepthSlider, 0.505f);
    // Checked before the release: this setting takes the snapped value of exactly 1 from the press
    // itself.
    EXPECT_EQ (prefs().noteShadingDepth, 1.0f);
    bench.release();
    pressSlider (dp::pointSizeSlider, 0.0f);
    bench.release();
    EXPECT_EQ (dp::pointSizeText (bench.state().look.pitchPointSize), juce::String ("Off"));
    pressSlider (dp::noteThicknessSlider, 0.0f);
    bench.release();
    // The left end of the slider means 0.02 and not 0, so a note cannot be made to vanish by its
    // thickness. The point size differs, as its left end turns the points off.
    EXPECT_FLOAT_EQ (bench.state().look.noteWidthFactor, 0.02f);
    EXPECT_TRUE (dp::noteThicknessText (0.02f, 10.0f).startsWith ("2.0%"));
    pressSlider (dp::playheadSizeSlider, 0.98f);
    bench.release();
    EXPECT_NEAR (bench.state().look.playheadThickness, 4.92f, 0.1f);
    pressSlider (dp::gridOpacitySlider, 0.25f);
    bench.release();
    EXPECT_NEAR (prefs().themeGridOpacity[store.currentTheme().name], bench.state().grid.gridOpacity, 1.0e-6f);

    click (layout().shading[2]);
    EXPECT_EQ (prefs().noteShading, 2);
    click (layout().mpeShading[1]);
    EXPECT_EQ (prefs().bentNoteShading, 1);
}

TEST_F (DesignPanel, ValueTextsReadAsTheUserExpects)
{
    EXPECT_EQ (dp::gridToneText (0.25f), juce::String ("+25 white"));
    EXPECT_EQ (dp::gridToneText (-0.4f), juce::String ("-40 black"));
    EXPECT_EQ (dp::gridToneText (0.004f), juce::String ("Theme"));
    // The fraction is cut off and not rounded: 12.7 reads as 12px.
    EXPECT_EQ (dp::pointSizeText (12.7f), juce::String ("12px"));
    EXPECT_EQ (dp::noteThicknessText (0.35f, 10.0f), juce::String ("35%  (3.50px)"));
    // 5 % of a 10 px row would be 0.5 px, but the text gives 1.50px, so a thin note's size has a
    // lower limit. Small percentages get a decimal, while 35 % is shown without one.
    EXPECT_EQ (dp::noteThicknessText (0.05f, 10.0f), juce::String ("5.0%  (1.50px)"));
    // Factors outside the slider's range are held at its ends: 2.0 gives position 1 and 0.0 gives
    // position 0.
    EXPECT_FLOAT_EQ (dp::noteThicknessPosition (2.0f), 1.0f);
    EXPECT_FLOAT_EQ (dp::noteThicknessPosition (0.0f), 0.0f);
}

TEST_F (DesignPanel, OptionSwitchesFlipTheirValues)
{
    click (layout().tabs[2]);
    // The piano key setting is compared with its earlier value, whatever that was, while the two
    // look settings are expected to be off at the start.
    const bool keys = prefs().realisticPianoKeys;
    click (layout().switches[0]);
    click (layout().switches[1]);
    click (layout().switches[2]);
    EXPECT_TRUE (bench.state().look.cleanUi);
    EXPECT_TRUE (bench.state().look.flatBackground);
    EXPECT_NE (prefs().realisticPianoKeys, keys);
    click (layout().switches[1]);
    EXPECT_FALSE (bench.state().look.flatBackground);
}

TEST_F (DesignPanel, TheScaleInEffectOnlyRepaintsAndAnotherIsStored)
{
    click (layout().scaleButtons[1]); // 100 %, already in effect
    EXPECT_EQ (prefs().uiScalePercent(), 100);
    EXPECT_FLOAT_EQ (bench.geometry().uiScale(), 1.0f);
    click (layout().scaleButtons[3]);
    EXPECT_EQ (prefs().uiScalePercent(), 150);
    EXPECT_FLOAT_EQ (bench.geometry().uiScale(), 1.5f);
    // The card grows with the scale: 480 times 1.5 is 720.
    EXPECT_FLOAT_EQ (layout().card.getWidth(), 720.0f);

    // Going from 1.0 to 2.0 doubles the width from 1000 to 2000. Doubling the height of 700 would
    // give 1400, but it is held at the limit of 1200.
    const auto doubled = da::scaledWindowSize (1000, 700, 2.0f, 1.0f);
    EXPECT_EQ (doubled.width, 2000);
    EXPECT_EQ (doubled.height, 1200);
    EXPECT_EQ (doubled.minWidth, 1200);
    EXPECT_EQ (doubled.minHeight, 800);
    // The smallest size grows with the scale, 600 by 400 times 1.5 giving 900 by 600, while the
    // largest stays 2000 by 1200.
    const auto half = da::scaledWindowSize (1000, 700, 1.5f, 1.0f);
    EXPECT_EQ (half.minWidth, 900);
    EXPECT_EQ (half.minHeight, 600);
    EXPECT_EQ (half.maxWidth, 2000);
    EXPECT_EQ (half.maxHeight, 1200);
}

TEST_F (DesignPanel, ItClosesByItsCrossEscapeOrAPressOutside)
{
    click (layout().close);
    EXPECT_FALSE (isOpen());
    da::open (context());
    // Sets a scroll offset by hand to show that closing puts it back to 0, so the panel opens at
    // the top the next time.
    bench.state().panels.designModalOffset = 20.0f;
    bench.typeKey ("Escape");
    EXPECT_FALSE (isOpen());
    EXPECT_EQ (bench.state().panels.designModalOffset, 0.0f);
    da::open (context());
    const auto card = layout().card;
    clickAt ({ card.getCentreX(), card.getBottom() - 60.0f }); // empty space inside: nothing
    EXPECT_TRUE (isOpen());
    // The card is centred and ends above 647.5, so this point near the lower left corner lies
    // outside it.
    clickAt ({ 5.0f, 690.0f });
    EXPECT_FALSE (isOpen());
    EXPECT_FALSE (bench.paintReport().contains ("drawDesignModal"));
}

TEST_F (DesignPanel, TheEyedropperButtonGoesOutWhenTheEyedropperEndsAnyWay)
{
    click (layout().slots[2]);
    const auto button = layout().eyedropper;
    // A button scrolled out of the content area would still have a box but could not be pressed,
    // so the test first makes sure that it is in view.
    ASSERT_TRUE (layout().clip.contains (button.getCentre()));
    // Asks for the panel's inputs again at each call, so it tells what the button would show when
    // painted next.
    const auto lit = [this] { return dp::inputsOf (context()).eyedropperActive; };
    // A right press or Escape on the eyedropper's cover ends it too: the button goes out, so the
    // next press starts it again at once.
    for (const bool escape : { true, false })
    {
        SCOPED_TRACE (escape ? "Escape" : "right press");
        click (button);
        // Fetched anew after each start, because ending the eyedropper removes its cover.
        auto* cover = pr::eyedropper::overlay (context());
        ASSERT_NE (cover, nullptr);
        EXPECT_TRUE (lit());
        {
            // Sends input to the cover itself, since it takes the mouse and keys while it is up.
            // The block ends the input helper before the state is checked.
            glimmerkey::test::ComponentBench input (*cover);
            if (escape)
                EXPECT_TRUE (input.pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
            else
                input.rightClick ({ 30, 30 });
        }
        EXPECT_FALSE (pr::eyedropper::isActive (context()));
        EXPECT_FALSE (lit());
    }
    // Pressed twice in a row, the button starts the eyedropper and then ends it.
    click (button);
    EXPECT_TRUE (pr::eyedropper::isActive (context()));
    click (button);
    EXPECT_FALSE (pr::eyedropper::isActive (context()));
    EXPECT_FALSE (lit());
}

TEST_F (DesignPanel, AnEyedropperPickMovesTheBarsSoTheNextBarPressKeepsThePickedColour)
{
    auto& store = gkprefs::ThemeStore::instance();
    click (layout().slots[0]);
    click (layout().eyedropper);
    ASSERT_TRUE (pr::eyedropper::isActive (context()));
    // The cover hands the picked colour on as a click on the screen does.
    const juce::Colour picked (0xffcc3311);
    // Calls the handler that the button's press has set. It must give the colour to the slot and
    // also move the three picker values to match.
    bench.roll().registries().folderStates.get<pr::EyedropperState>().onPicked (context(), picked);
    pr::eyedropper::start (context(), false);
    EXPECT_EQ (dp::slotColour (store.currentTheme(), 0).getARGB(), picked.getARGB());
    const auto& look = bench.state().look;
    EXPECT_NEAR (look.pickerHue, picked.getHue(), 1e-6);
    EXPECT_NEAR (look.pickerSaturation, picked.getSaturation(), 1e-6);
    EXPECT_NEAR (look.pickerBrightness, picked.getBrightness(), 1e-6);

    // Brightness all the way up: the hue and saturation stay the picked ones.
    const auto bar = layout().bars[2];
    // One pixel inside the right end, so the press still hits the bar and the brightness comes
    // close to full. The new colour is made from all three bars: had they kept the old hue and
    // saturation, this press would throw the pick away.
    bench.pressAt ({ juce::roundToInt (bar.getRight()) - 1, juce::roundToInt (bar.getCentreY()) });
    bench.release();
    const auto now = dp::slotColour (store.currentTheme(), 0);
    // Colours are stored with 8 bits to a channel, so the hue and saturation read back can differ
    // slightly from the picked ones.
    EXPECT_NEAR (now.getHue(), picked.getHue(), 0.01f);
    EXPECT_NEAR (now.getSaturation(), picked.getSaturation(), 0.01f);
}

/** The controls a user can press in the laid-out card: visible (inside the content) ones only. */
std::vector<juce::Rectangle<float>> pressable (const dp::Layout& l)
{
    // The cross, the tabs and the scale buttons are taken whole, because they do not scroll. The
    // controls gathered after them are cut to the content area.
    std::vector<juce::Rectangle<float>> boxes { l.close };
    for (const auto& t : l.tabs)
        boxes.push_back (t);
    for (const auto& b : l.scaleButtons)
        boxes.push_back (b);
    std::vector<juce::Rectangle<float>> content { l.saveButton, l.savedBox, l.okButton, l.hexBox, l.eyedropper };
    const auto add = [&content] (const auto& list) { content.insert (content.end(), list.begin(), list.end()); };
    add (l.themeTiles);
    add (l.slots);
    add (l.bars);
    add (l.sliders);
    add (l.shading);
    add (l.mpeShading);
    // A switch's hit area reaches 4 px above and below its track, into the rows next to it (the
    // first in order takes such a press); the tracks themselves must not meet.
    for (const auto& sw : l.switches)
        content.push_back (sw.isEmpty() ? sw : sw.reduced (sw.getHeight() / 6.0f * 2.5f, sw.getHeight() / 6.0f));
    // A control partly scrolled out counts with its visible part only. One that is wholly outside
    // is dropped, so it cannot be reported as overlapping the header.
    for (const auto& c : content)
        if (c.intersects (l.clip))
            boxes.push_back (c.getIntersection (l.clip));
    // Controls that the current tab does not show have empty boxes, and those are taken out here.
    boxes.erase (std::remove_if (boxes.begin(), boxes.end(), [] (const auto& b) { return b.isEmpty(); }), boxes.end());
    return boxes;
}

TEST (DesignPanelLayout, EveryScaleFromHalfToFourLaysOutInsideTheWindowWithoutOverlaps)
{
    const auto themes = gkprefs::ThemeStore::builtInThemes();
    // With one saved theme in the list, the part of the panel for saved themes has an entry to lay
    // out.
    std::vector<gkprefs::SavedTheme> saved (1);
    saved[0].theme.name = "Dusk";
    for (const float s : { 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f })
        for (int tab = 0; tab < 3; ++tab)
        {
            SCOPED_TRACE (juce::String (s) + " tab " + juce::String (tab));
            dp::Inputs in;
            // The window grows with the scale but does not shrink below 1000 by 760: at 0.5 it
            // keeps that size, at 4 it is 4000 by 3040.
            in.rollWidth = 1000.0f * juce::jmax (1.0f, s);
            in.rollHeight = 760.0f * juce::jmax (1.0f, s);
            in.scale = s;
            in.tab = tab;
            // The inputs hold pointers, so the two lists have to outlive the calls to build.
            in.themes = &themes;
            in.savedThemes = &saved;
            // Naming is on and a slot is selected so that the first tab shows its additional rows,
            // where an overlap is most likely.
            in.themeNaming = true;
            in.selectedSlot = 4;
            const auto l = dp::build (in);
            const juce::Rectangle<float> window (0.0f, 0.0f, in.rollWidth, in.rollHeight);
            EXPECT_TRUE (window.contains (l.card));
            const auto boxes = pressable (l);
            // A layout with nothing in it would pass the checks below, so a least number of boxes
            // is asked for first.
            EXPECT_GE (boxes.size(), 13u);
            for (size_t i = 0; i < boxes.size(); ++i)
            {
                EXPECT_TRUE (l.card.contains (boxes[i])) << boxes[i].toString().toStdString();
                // Starts after i, so a pair is compared once and a box is not compared with
                // itself. Boxes that only share an edge are allowed.
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE (boxes[i].intersects (boxes[j]) && ! boxes[i].getIntersection (boxes[j]).isEmpty())
                        << boxes[i].toString().toStdString() << " and " << boxes[j].toString().toStdString();
            }
            // Every scale paints without fault.
            juce::Image image (juce::Image::ARGB, 64, 64, true);
            juce::Graphics g (image);
            // With a graphics context the same function paints while it lays out. The small image
            // is not looked at; this only shows that painting runs through at this scale and tab.
            dp::build (in, &g);
        }
}
} // namespace designpaneltest
