// The Note Design panel as a user meets it: opened on a note, its colour picker, designs and
// saved designs, the default design, Apply and Cancel, the Brush colour mode, and what a change
// does to the notes (one undo step, these notes only).
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/notedesign/NoteDesignPresses.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
namespace nd = pianoroll::notedesign;

namespace
{
// Fixture shared by the tests below. It holds a 1000 by 700 roll with two plain notes, a and b,
// and drives the panel through real presses at the boxes the panel lays out. State is read
// straight from the picker, the panel and the notes.
struct NoteDesignPanel : ::testing::Test
{
    // Declared before the bench, so it is destroyed after it. The folder still exists while the
    // bench shuts down.
    test::TempFolder folder;
    std::unique_ptr<test::RollBench> bench;
    int a = -1, b = -1;

    NoteDesignPanel()
    {
        // The redirect has to come before the bench is built, so that app folders looked up during
        // its construction already resolve inside the temporary folder.
        platform::AppFolders::overrideRootForTesting (folder.get());
        bench = std::make_unique<test::RollBench> (test::RollBench::Options { 1000, 700 });
        a = bench->addNote (60, 1.0, 1.0);
        b = bench->addNote (55, 5.0, 1.0);
        bench->showAround (0.0, 60.0);
    }
    ~NoteDesignPanel() override
    {
        // The reverse of the constructor: the bench goes while the redirect still holds, and only
        // then is the override cleared for the next test.
        bench.reset();
        platform::AppFolders::overrideRootForTesting ({});
    }

    const pianoroll::RollContext& context() { return bench->roll().context(); }
    pianoroll::NoteDesignPicker& picker() { return nd::pickerOf (context()); }
    pianoroll::NoteDesignPanelState& panel() { return nd::panelOf (context()); }
    // Computed afresh on each call. The layout depends on the mode, the scroll and the saved list,
    // so the tests ask again after a click instead of keeping an old set of boxes.
    pianoroll::NoteDesignBoxes boxes() { return nd::boxesOf (context()); }
    // Replaces the note selection. The list must not be empty, because its first id becomes the
    // primary note: select ({ a, b }) makes a the primary.
    void select (std::initializer_list<int> ids)
    {
        auto& selection = bench->state().selection;
        selection.notes.clear();
        for (int id : ids)
            selection.notes.insert (id);
        selection.primaryId = *ids.begin();
    }
    /** Opens the panel on `id` as "Change Design..." does. */
    void open (int id)
    {
        select ({ id });
        // A failed ASSERT returns from this helper only, so the calling test carries on after it.
        ASSERT_TRUE (context().registries.commands.perform (context(), "changeDesign"));
        ASSERT_TRUE (picker().open);
    }
    void click (juce::Rectangle<float> r, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // A control that is not on show has an empty box, as the tabs have in Brush mode. Stopping
        // here keeps the press from landing on whatever lies at that empty box's position.
        ASSERT_FALSE (r.isEmpty());
        bench->pressAt (r.getCentre().toInt(), mods);
        bench->release();
    }
    void clickAt (juce::Point<float> p)
    {
        bench->pressAt (p.toInt());
        bench->release();
    }
    // The note must exist, since the result of the lookup is dereferenced unchecked. Colour A is
    // the upper colour of a gradient and the whole colour of a solid design.
    std::uint32_t top (int id) { return bench->note (id)->colourA; }
};

// Takes the pointer off the roll before drawing, so that hover effects do not show up as
// differences between two pictures.
juce::Image renderAway (test::RollBench& bench)
{
    bench.leave();
    bench.roll().repaint();
    return bench.render();
}
} // namespace

TEST_F (NoteDesignPanel, OpeningOnAPlainNoteStartsFromTheAccentSolidAndShowsTheDefaultVeilWhenItUsesIt)
{
    // The flag is set on the model directly, so the roll's own notes have to be synced before the
    // panel opens and reads them.
    context().model.model()->setNoteDesignDefault (a, true);
    context().model.syncNotes();
    open (a);
    const auto accent = context().services.themes->accent();
    EXPECT_EQ (picker().colourA, accent.getARGB());
    const juce::Colour bottom (picker().colourB);
    // The bottom colour starts as the accent with its channels divided by 1.3: a red of 130 gives
    // 100. The tolerance is one step of an 8-bit channel, which covers the rounding.
    EXPECT_NEAR (bottom.getFloatRed(), accent.getFloatRed() / 1.3f, 1.0f / 255.0f);
    EXPECT_FALSE (picker().gradient);
    EXPECT_TRUE (panel().showsDefault);
    EXPECT_EQ (panel().noteId, a);

    // The veil covers the picker: the square's middle is dimmed against the same panel without it.
    const auto square = boxes().square.getCentre().toInt();
    const auto veiled = bench->render().getPixelAt (square.x, square.y);
    // Only the flag changes between the two renders, so the difference at this pixel comes from
    // the veil and not from other colours.
    panel().showsDefault = false;
    const auto clear = bench->render().getPixelAt (square.x, square.y);
    EXPECT_LT (veiled.getBrightness(), clear.getBrightness());
}

TEST_F (NoteDesignPanel, ADesignAppliedRecoloursItsNoteAndNothingElse)
{
    // Selected before the first picture, because open() selects the note as well. Otherwise the
    // selection's own look would count as a change made by the design.
    select ({ a });
    const auto before = renderAway (*bench);
    const auto again = renderAway (*bench); // what changes from frame to frame on its own is no design's
    const auto untouched = *bench->note (b);
    open (a);
    click (boxes().cards[1]); // "Blue"
    // The comparison with b works because both notes were added alike and still have the same
    // plain colour.
    EXPECT_EQ (bench->note (a)->colourA, untouched.colourA); // the working colours reach notes only at Apply
    click (boxes().apply);
    EXPECT_FALSE (picker().open);
    EXPECT_EQ (top (a), 0xff60a5fau);
    EXPECT_EQ (bench->note (a)->colourB, 0xff60a5fau); // solid: colour A top and bottom
    EXPECT_TRUE (bench->note (a)->hasCustomColours);
    EXPECT_EQ (bench->note (b)->colourA, untouched.colourA);

    const auto after = renderAway (*bench);
    // Three pixels are added around the note so that its edge and antialiasing count as inside.
    const auto box = bench->noteBox (a).getSmallestIntegerContainer().expanded (3);
    int inside = 0, outside = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            if (after.getPixelAt (x, y) != before.getPixelAt (x, y) && again.getPixelAt (x, y) == before.getPixelAt (x, y))
                ++(box.contains (x, y) ? inside : outside);
    // A quarter of the widened box is enough, since parts of the note may look the same in both
    // pictures. A box of 40 by 20 needs more than 200 changed pixels.
    EXPECT_GT (inside, box.getWidth() * box.getHeight() / 4);
    EXPECT_EQ (outside, 0);
    const auto centre = after.getPixelAt (box.getCentreX(), box.getCentreY());
    // Only the order of the channels is tested, as shading may alter the exact values. The
    // design's colour has red 96, green 165 and blue 250.
    EXPECT_GT (centre.getBlue(), centre.getRed());
    EXPECT_GT (centre.getBlue(), centre.getGreen());
}

TEST_F (NoteDesignPanel, TheSelectionTakesTheDesignToo)
{
    open (a);
    // The selection is widened after opening, because open() leaves only a selected. Apply must
    // therefore use the selection as it stands when it is pressed.
    select ({ a, b });
    panel().noteId = a;
    // With the gradient on, Apply writes the design's second colour to the bottom. A solid design
    // would repeat colour A there.
    click (boxes().gradient);
    click (boxes().cards[3]); // "Amber"
    // Read after the choices and just before Apply, so the step counted below is Apply's own.
    const int depth = bench->undoDepth();
    click (boxes().apply);
    for (int id : { a, b })
    {
        EXPECT_EQ (top (id), 0xfffbbf24u);
        EXPECT_EQ (bench->note (id)->colourB, 0xffd97706u);
    }
    // Every note of the selection changes in one undo step, and one undo takes all of them back.
    EXPECT_EQ (bench->undoDepth(), depth + 1);
    bench->sequence().undo();
    for (int id : { a, b })
        EXPECT_FALSE (bench->note (id)->hasCustomColours);
}

TEST_F (NoteDesignPanel, PressingTheHueStripUnderTheDefaultDesignFirstMakesItCustomInOneStep)
{
    context().model.model()->setNoteDesignDefault (a, true);
    context().model.syncNotes();
    open (a);
    const int depth = bench->undoDepth();
    const auto strip = boxes().hueStrip;
    // The strip maps height to hue from top to bottom, so 66% of the way down gives about 0.66.
    // The press is cut to whole pixels, hence the tolerance of 0.02.
    clickAt ({ strip.getCentreX(), strip.getY() + strip.getHeight() * 0.66f });
    EXPECT_FALSE (panel().showsDefault);
    EXPECT_FALSE (bench->note (a)->designDefault);
    // Leaving the default design is written to the note on the press itself, before Apply, and is
    // one undo step.
    EXPECT_EQ (bench->undoDepth(), depth + 1);
    EXPECT_NEAR (picker().hue, 0.66f, 0.02f);
    click (boxes().apply);
    EXPECT_NEAR (juce::Colour (top (a)).getHue(), 0.66f, 0.02f);
}

TEST_F (NoteDesignPanel, AQuickChipOnASolidDesignKeepsItSolid)
{
    open (a);
    ASSERT_EQ (boxes().quick.size(), 6u);
    click (boxes().quick[4]); // Red
    EXPECT_EQ (picker().colourA, 0xfff87171u);
    // The chip sets both working colours even while the design is solid. The second one stays in
    // the picker, and Apply writes colour A to both ends of the note.
    EXPECT_EQ (picker().colourB, 0xffdc2626u);
    EXPECT_FALSE (picker().gradient);
    click (boxes().apply);
    EXPECT_EQ (top (a), 0xfff87171u);
    EXPECT_EQ (bench->note (a)->colourB, 0xfff87171u);
}

TEST_F (NoteDesignPanel, TheSquareAndStripFollowADragAndClampAtTheirEdges)
{
    open (a);
    const auto sq = boxes().square;
    bench->pressAt (sq.getCentre().toInt());
    // Far beyond the upper right corner: saturation grows to the right and value grows upwards, so
    // both must stop at 1.
    bench->dragToPoint ({ (int) sq.getRight() + 300, (int) sq.getY() - 300 });
    EXPECT_FLOAT_EQ (picker().saturation, 1.0f);
    EXPECT_FLOAT_EQ (picker().value, 1.0f);
    bench->release();
    EXPECT_FALSE (picker().svDragging);
    // Top/Bottom pick which colour the picker edits.
    click (boxes().gradient);
    click (boxes().bottom);
    EXPECT_TRUE (picker().editingBottom);
    const auto strip = boxes().hueStrip;
    clickAt ({ strip.getCentreX(), strip.getY() });
    // The top of the strip is pure red. With green and blue equal the hue comes out as exactly 0,
    // so no tolerance is needed.
    EXPECT_EQ (juce::Colour (picker().colourB).getHue(), 0.0f);
}

TEST_F (NoteDesignPanel, SavedDesignsAreNumberedByTheListAndTakeTypedNames)
{
    open (a);
    for (int i = 0; i < 2; ++i)
    {
        click (boxes().saveDesign);
        click (boxes().designOk);
    }
    ASSERT_EQ (picker().savedDesigns.size(), 2u);
    EXPECT_EQ (picker().savedDesigns[0].name, "Design 1");
    EXPECT_EQ (picker().savedDesigns[1].name, "Design 2");
    // One design is left, called "Design 2". The next number is the length of the list plus one,
    // again 2, so the same name may occur twice.
    click (boxes().designDeletes[0]);
    click (boxes().saveDesign);
    click (boxes().designOk);
    EXPECT_EQ (picker().savedDesigns.back().name, "Design 2");

    // A typed name: printable characters only, at most 20 of them; Backspace takes one back.
    click (boxes().saveDesign);
    // The text goes "my", "my ", back to "my", then "my!". The editor has to take these keys,
    // Backspace included, so that they do not reach the roll.
    for (const char* key : { "m", "y", "space", "Backspace", "!" })
        EXPECT_TRUE (bench->typeKey (key));
    // Three characters are there already, so 17 of the 30 fit before the limit of 20 and the rest
    // are dropped.
    for (int i = 0; i < 30; ++i)
        bench->typeKey ("x");
    EXPECT_EQ (picker().designNameText.length(), 20);
    EXPECT_TRUE (picker().designNameText.startsWith ("my!"));
    EXPECT_TRUE (bench->typeKey ("Return"));
    EXPECT_EQ (picker().savedDesigns.back().name, "my!" + juce::String::repeatedString ("x", 17));
    // Escape drops the name.
    click (boxes().saveDesign);
    bench->typeKey ("Q");
    bench->typeKey ("Escape");
    EXPECT_FALSE (picker().designNaming);
    EXPECT_TRUE (picker().designNameText.isEmpty());

    // A saved design's row applies it.
    picker().savedDesigns.push_back ({ "Pair", 0xff112233, 0xff445566, true });
    // An offset far past the end must be held to the list's length by the layout, or the last row
    // would have no place to be pressed.
    bench->state().panels.colourPicker.offset = 1.0e6f; // scrolled to the end of the list
    click (boxes().designRows.back());
    EXPECT_EQ (picker().colourA, 0xff112233u);
    EXPECT_TRUE (picker().gradient);
}

TEST_F (NoteDesignPanel, UseDefaultAndSetAsDefault)
{
    open (a);
    click (boxes().cards[2]); // Purple
    // Turned on after the card was picked. The purple's second colour was kept while the design
    // was solid, so it is available now.
    click (boxes().gradient);
    click (boxes().setDefault);
    // A reference to the live state, read after the press. The default was stored without pressing
    // Apply.
    const auto& design = bench->state().look.design;
    EXPECT_TRUE (design.custom);
    EXPECT_EQ (design.colourA, 0xffa78bfau);
    EXPECT_EQ (design.colourB, 0xff7c3aedu);
    EXPECT_TRUE (bench->toast().startsWith ("Default design updated"));

    open (b);
    const int depth = bench->undoDepth();
    // Unlike a card, this button changes the note at once: the colours, the flag and one undo step
    // are all there before Apply.
    click (boxes().useDefault);
    EXPECT_TRUE (panel().showsDefault);
    EXPECT_EQ (bench->undoDepth(), depth + 1);
    EXPECT_EQ (top (b), 0xffa78bfau);
    EXPECT_TRUE (bench->note (b)->designDefault);
    EXPECT_EQ (picker().colourB, 0xff7c3aedu);
    EXPECT_TRUE (picker().gradient);
    // Apply with the default design changes no colour; pressing Use Default again leaves it.
    click (boxes().useDefault);
    EXPECT_FALSE (panel().showsDefault);
    EXPECT_FALSE (bench->note (b)->designDefault);
}

TEST_F (NoteDesignPanel, CancelAndAPressOutsideCloseWithoutChangingTheNotes)
{
    const auto was = top (a);
    open (a);
    click (boxes().cards[5]);
    click (boxes().cancel);
    EXPECT_FALSE (picker().open);
    EXPECT_EQ (top (a), was);
    open (a);
    click (boxes().cards[5]);
    clickAt ({ 2.0f, 300.0f }); // outside the card: closes, the press goes no further
    EXPECT_FALSE (picker().open);
    EXPECT_EQ (top (a), was);
    // A press that reached the grid could have added a note, so the count shows that the panel
    // kept it.
    EXPECT_EQ (bench->sequence().noteCount(), 2);
}

TEST_F (NoteDesignPanel, TheCardIsDraggedByItsHeaderAndStaysInsideTheRoll)
{
    open (a);
    const auto header = boxes().headerDrag;
    bench->pressAt ({ (int) header.getX() + 30, (int) header.getY() + 6 });
    // The height stays the same, so only the horizontal limit is at work: the card's right edge
    // stops at 1000 - 4 = 996.
    bench->dragToPoint ({ 5000, (int) header.getY() + 6 });
    bench->release();
    EXPECT_EQ (boxes().card.getRight(), 1000.0f - 4.0f);
    // Placement table: centred, held 4 px inside, pinned at 4 on a roll narrower than the card.
    EXPECT_EQ (nd::cardBounds (1000, 700, 1.0f, {}), juce::Rectangle<int> (290, 100, 420, 500));
    EXPECT_EQ (nd::cardBounds (1000, 300, 1.0f, {}), juce::Rectangle<int> (290, 10, 420, 280));
    // Centred, the card would start at -60, and keeping its right edge inside would push it
    // further left. The left limit of 4 wins.
    EXPECT_EQ (nd::cardBounds (300, 700, 1.0f, {}).getPosition(), juce::Point<int> (4, 100));
    // The offset asks for x = 290 - 900 = -610, held at 4, and y = 100 + 900 = 1000, held at 700 -
    // 500 - 4 = 196.
    EXPECT_EQ (nd::cardBounds (1000, 700, 1.0f, { -900.0f, 900.0f }).getPosition(), juce::Point<int> (4, 196));
}

TEST_F (NoteDesignPanel, TheWheelScrollsThePageWithinItsLengthAndATabStartsAtTheTop)
{
    // Twelve rows make the page longer than its viewport, without which there would be nothing to
    // scroll.
    for (int i = 0; i < 12; ++i)
        picker().savedDesigns.push_back ({ "D" + juce::String (i), 0xff101010, 0xff202020, false });
    open (a);
    const float most = boxes().maxScroll;
    ASSERT_GT (most, 0.0f);
    const auto inside = boxes().viewport.getCentre().toInt();
    // More turns than the page needs, so the surplus ones test that the scroll stops at the end.
    for (int i = 0; i < 40; ++i)
        bench->input().wheel (inside, 0.0f, -1.0f);
    EXPECT_FLOAT_EQ (boxes().scroll, most);
    click (boxes().tabs[1]);
    EXPECT_EQ (boxes().scroll, 0.0f);
}

TEST_F (NoteDesignPanel, TheBrushModePicksTheBrushColourAndStoresItFirstAmongTheRecentOnes)
{
    nd::openForBrush (context());
    EXPECT_TRUE (picker().brushMode);
    // The Brush works without a note, so the tabs and Use Default, which concern a note's design,
    // get no box.
    EXPECT_TRUE (boxes().tabs[0].isEmpty());
    EXPECT_TRUE (boxes().useDefault.isEmpty());
    picker().savedDesigns.push_back ({ "Grad", 0xff0000ff, 0xff00ff00, true });
    click (boxes().designRows.back());
    EXPECT_FALSE (picker().gradient); // the Brush paints one colour
    click (boxes().apply);
    EXPECT_FALSE (picker().open);
    // The mode must end with the panel, or the next opening on a note would still act for the
    // Brush.
    EXPECT_FALSE (picker().brushMode);
    const prefs::PreferenceAccessors values (*context().services.preferences);
    EXPECT_EQ (values.brushColour(), 0xff0000ffu);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_FALSE (values.brushRecentColours().empty());
    EXPECT_EQ (values.brushRecentColours().front(), 0xff0000ffu);
}
