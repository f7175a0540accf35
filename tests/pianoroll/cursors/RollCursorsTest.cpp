// The roll's own cursors: their pictures drawn headless (sizes, hot spots, the colours they carry),
// the themed sets built again only when their colour changes, and the tool's cursor over the grid.
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::pianoroll;

namespace
{
// Tests every pixel of the picture once and returns how many passed; an empty picture gives 0.
int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += test (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

// Compares red, green and blue one by one and ignores alpha, so a caller that needs a solid pixel
// has to test alpha itself. With the default tolerance, 34, 197, 94 and 36, 196, 91 are near, but
// a single channel that is 4 away is enough to fail.
bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

// One table holds the side and the hot spot of the pictures, and the same loop then checks that
// something was drawn and that the ground stayed clear.
TEST (RollCursorPictures, EachIsDrawnAtDoubleSizeWithItsHotSpotOnATransparentGround)
{
    namespace cp = cursorpictures;
    const struct
    {
        const char* name;
        CursorPicture picture;
        int side;
        // Given in units of the picture before doubling: the move cursor's 12, 12 is the middle of
        // a 24 unit picture, which is drawn 48 pixels wide.
        juce::Point<int> hotSpot;
    } cases[] = {
        { "pencil", cp::pencil (juce::Colours::red), 48, { 2, 22 } },
        { "point", cp::point(), 48, { 4, 4 } },
        { "select", cp::select(), 48, { 3, 0 } },
        { "cut", cp::cut(), 48, { 2, 4 } },
        { "listArrow", cp::listArrow(), 48, { 3, 0 } },
        { "brush", cp::roundBrush(), 48, { 10, 8 } },
        { "hand", cp::hand(), 48, { 9, 2 } },
        { "move", cp::move(), 48, { 12, 12 } },
        { "erase", cp::erase(), 64, { 3, 2 } },
        { "ghost", cp::ghost(), 64, { 3, 2 } },
        { "pan", cp::svgPath (cp::horizontalPanPath()), 48, { 12, 12 } },
        { "pan2", cp::svgPath (cp::verticalPanPath()), 48, { 12, 12 } },
        { "audition", cp::audition (true, juce::Colours::orange), 48, { 3, 12 } },
        { "resize", cp::resize (0, juce::Colours::orange), 48, { 12, 12 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.picture.image.getWidth(), c.side);
        EXPECT_EQ (c.picture.image.getHeight(), c.side);
        EXPECT_EQ (c.picture.hotSpot, c.hotSpot);
        // An alpha above 200 counts the solid strokes and leaves out soft edges.
        const int drawn = countPixels (c.picture.image, [] (juce::Colour p) { return p.getAlpha() > 200; });
        EXPECT_GT (drawn, 40);
        // A blank picture fails the lower bound and a filled ground the upper one, which is 1536
        // pixels for a side of 48 and 2730 for a side of 64.
        EXPECT_LT (drawn, c.side * c.side * 2 / 3);
        EXPECT_EQ (c.picture.image.getPixelAt (c.side - 1, c.side - 1).getAlpha() < 60, true);
    }
}

TEST (RollCursorPictures, ThePencilTipTheBrushHeadAndTheResizeHeadCarryTheirColours)
{
    const juce::Colour note (0xff22c55e);
    const auto pencil = cursorpictures::pencil (note).image;
    EXPECT_TRUE (near (pencil.getPixelAt (10, 37), note)); // inside the tip triangle

    const juce::Colour paint (0xff3366ff);
    const auto brush = cursorpictures::colouredBrush (paint).image;
    EXPECT_TRUE (near (brush.getPixelAt (20, 16), paint));
    EXPECT_EQ (brush.getPixelAt (1, 46).getAlpha(), 0); // the fill stayed inside the head
    // Zero tolerance and full alpha mean the exact paint colour: more than 100 such pixels show an
    // area filled with it, not a few blended edges.
    EXPECT_EQ (countPixels (brush, [&] (juce::Colour c) { return near (c, paint, 0) && c.getAlpha() == 255; }) > 100, true);

    // A dark accent is lightened in the highlighted head; a bright one is used as it is.
    const auto dark = cursorpictures::resize (0, juce::Colour (0xff101010)).image.getPixelAt (38, 24);
    EXPECT_TRUE (near (dark, juce::Colour (105, 105, 105), 4)) << dark.toDisplayString (true);
    // With 1 the lit head is the left one, hence the probe at x 9.
    const auto bright = cursorpictures::resize (1, juce::Colour (0xffff8800)).image.getPixelAt (9, 24);
    EXPECT_TRUE (near (bright, juce::Colour (0xffff8800), 4)) << bright.toDisplayString (true);
    // With 2 the right head is not lit: even a tolerance of 30 must not find the accent there.
    EXPECT_FALSE (near (cursorpictures::resize (2, juce::Colour (0xffff8800)).image.getPixelAt (38, 24), juce::Colour (0xffff8800), 30));

    // The speaker's waves are in the accent (not lightened), and the muted speaker has none.
    const juce::Colour accent (0xff101080);
    // Full alpha leaves out the blended edges of the waves, and the tolerance of 2 is tight enough
    // that a lightened accent would not pass.
    const auto isAccent = [&] (juce::Colour c) { return c.getAlpha() == 255 && near (c, accent, 2); };
    EXPECT_GT (countPixels (cursorpictures::audition (true, accent).image, isAccent), 20);
    EXPECT_EQ (countPixels (cursorpictures::audition (false, accent).image, isAccent), 0);
}

// The build counters tell a cursor that was drawn again from one that was reused, which the
// returned cursors alone would not show.
TEST (RollCursorSet, ThemedCursorsAreBuiltAgainOnlyForANewColour)
{
    RollCursors cursors;
    const auto& a = cursors.pencil (juce::Colours::red);
    (void) a;
    cursors.pencil (juce::Colours::red);
    // Two requests with the same red cost one build.
    EXPECT_EQ (cursors.pencilBuilds, 1);
    cursors.pencil (juce::Colours::blue);
    EXPECT_EQ (cursors.pencilBuilds, 2);

    cursors.themedCursor (true, juce::Colours::orange);
    cursors.themedCursor (false, juce::Colours::orange);
    // The pair for true and false comes out of a single build, so asking for the second adds
    // nothing to the count.
    EXPECT_EQ (cursors.auditionBuilds, 1);
    EXPECT_NE (cursors.themedCursor (true, juce::Colours::orange), cursors.themedCursor (false, juce::Colours::orange));
    cursors.themedCursor (true, juce::Colours::green);
    EXPECT_EQ (cursors.auditionBuilds, 2);

    // Without a highlight the side makes no difference: 0 and 1 give the same cursor. The side
    // matters once the second argument is true.
    const auto plain = cursors.themedDragCursor (0, false, juce::Colours::orange);
    EXPECT_EQ (cursors.themedDragCursor (1, false, juce::Colours::orange), plain);
    EXPECT_NE (cursors.themedDragCursor (0, true, juce::Colours::orange), plain);
    EXPECT_NE (cursors.themedDragCursor (1, true, juce::Colours::orange), cursors.themedDragCursor (0, true, juce::Colours::orange));
    // The five requests above differ in side and highlight but share one colour, so they cost one
    // build together.
    EXPECT_EQ (cursors.resizeBuilds, 1);
    cursors.themedDragCursor (0, true, juce::Colours::purple);
    EXPECT_EQ (cursors.resizeBuilds, 2);
    EXPECT_NE (cursors.panCursor (true), cursors.panCursor (false));
}

TEST (RollCursorSet, OverEmptyGridThePointerShowsTheTool)
{
    test::RollBench bench ({ 1000, 600 });
    bench.showAround (4.0, 60.0);
    const auto& context = bench.roll().context();
    // JUCE compares cursors by their shared handle and not by their picture, so the expected
    // cursors must come from the set the roll itself uses; an equal picture from another
    // RollCursors would not match.
    auto& cursors = rollcursors::of (context);
    const auto note = context.services.themes->currentNoteColour();
    const struct
    {
        int tool;
        const char* name;
    } tools[] = { { toolPencil, "pencil" }, { toolPoint, "point" }, { toolSelect, "select" }, { toolCut, "cut" } };
    for (const auto& t : tools)
    {
        SCOPED_TRACE (t.name);
        bench.state().tool.tool = t.tool;
        bench.moveTo (6.0, 62.0);
        EXPECT_EQ (bench.roll().getMouseCursor(), cursors.toolCursor (t.tool, note));
    }
    // The Brush is checked apart from the table because its tint depends on the pitch under the
    // pointer, here 62, and not just on the theme's note colour.
    bench.state().tool.tool = toolBrush;
    bench.moveTo (6.0, 62.0);
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.brushColourCursor (rollcursors::brushColourForPitch (context, 62)));
}

TEST (RollCursorSet, MovingAndResizingNotesShowTheirOwnCursors)
{
    test::RollBench bench ({ 1000, 600 });
    bench.showAround (0.0, 60.0);
    const auto& context = bench.roll().context();
    auto& cursors = rollcursors::of (context);
    const auto accent = context.services.themes->accent();
    const int a = bench.addNote (60, 2.0, 2.0);
    bench.addNote (60, 4.0, 1.0); // starts where the first ends: their edge is shared

    // Beat 3 is the middle of the note from 2 to 4, well away from both edges, so the press takes
    // hold of the note to move it.
    bench.pressOnNote (3.0, 60.0);
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.move());
    bench.release();

    // The first note's right edge, shared with the second: the right head lights.
    const auto box = bench.noteBox (a);
    // Two pixels inside the edge puts the press on the first note and not on the second, which
    // starts at that edge.
    bench.pressAt ({ (int) box.getRight() - 2, (int) box.getCentreY() });
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.themedDragCursor (0, true, accent));
    bench.release();
    // Its left edge has no neighbour: the plain double arrow.
    bench.pressAt ({ (int) box.getX() + 2, (int) box.getCentreY() });
    // Here 1 stands for the left side and false for no highlight.
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.themedDragCursor (1, false, accent));
    bench.release();
}

// The direction is judged again during the drag, so one pan can change from the horizontal to the
// vertical cursor.
TEST (RollCursorSet, AMiddleButtonPanShowsThePanCursorOfItsMainDirection)
{
    test::RollBench bench ({ 1000, 600 });
    bench.showAround (0.0, 60.0);
    auto& cursors = rollcursors::of (bench.roll().context());
    const auto middle = juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier);
    const auto from = bench.pointAt (4.0, 60.0);
    bench.pressAt (from, middle);
    // 80 px across against 10 down makes the drag mainly horizontal; the next one, 10 across
    // against 90 down from the same press, makes it vertical.
    bench.dragToPoint (from.translated (80, 10), middle);
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.panCursor (true));
    bench.dragToPoint (from.translated (10, 90), middle);
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.panCursor (false));
    bench.release();
    // After the release the cursor stays through a jitter of up to 3 px, and goes on a real move.
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.panCursor (false));
    // This is 2 px each way from the point of release, about 2.8 px in a straight line, and so
    // within the jitter. The move after it goes 30 px each way from there.
    bench.moveToPoint (from.translated (12, 92));
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.panCursor (false));
    bench.moveToPoint (from.translated (40, 120));
    EXPECT_NE (bench.roll().getMouseCursor(), cursors.panCursor (false));
    // Both pan cursors are ruled out, so the pan's end did not just swap one direction for the
    // other.
    EXPECT_NE (bench.roll().getMouseCursor(), cursors.panCursor (true));
}

TEST (RollCursorSet, TheRollStartsWithThePencilAndGhostPaintShowsTheGhost)
{
    test::RollBench bench ({ 1000, 600 });
    const auto& context = bench.roll().context();
    auto& cursors = rollcursors::of (context);
    // Kept as a copy, so the checks before the first move and after the ghost paint compare with
    // the same pencil.
    const auto pencil = cursors.toolCursor (toolPencil, context.services.themes->currentNoteColour());
    EXPECT_EQ (bench.roll().getMouseCursor(), pencil) << "before any pointer move";

    bench.showAround (2.0, 60.0);
    bench.addNote (60, 4.0, 1.0);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    bench.pressAt (bench.pointAt (3.5, 60.0), right, 2);
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.ghost());
    bench.dragTo (6.0, 60.0, right, 6);
    // Checked again after the drag has left the note, since the ghost has to last for the whole
    // gesture and not just for the press on the note.
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.ghost());
    bench.release();
    EXPECT_EQ (bench.roll().getMouseCursor(), pencil);
}

TEST (RollCursorSet, AThemeWithAnotherNoteColourRetintsTheShownPencilAtTheNextTick)
{
    test::RollBench bench ({ 1000, 600 });
    const auto& context = bench.roll().context();
    auto& themes = *context.services.themes;
    auto& cursors = rollcursors::of (context);
    // The test changes the current theme, so its index is kept here and set again at the end.
    const int before = themes.currentIndex();
    const auto oldColour = themes.currentNoteColour();
    int other = -1;
    // The search ends at the first theme whose note colour differs from the old one, and that
    // theme stays current for the rest of the test. If none is found, other stays at -1 and the
    // assertion stops the test.
    for (int i = 0; i < 13 && other < 0; ++i)
    {
        themes.setCurrentIndex (i);
        if (themes.currentNoteColour() != oldColour)
            other = i;
    }
    ASSERT_GE (other, 0) << "a theme with another note colour";
    // Read after the theme has changed but before the tick, so the one build expected below is the
    // tick's own.
    const int builds = cursors.pencilBuilds;
    bench.tick();
    EXPECT_EQ (cursors.pencilBuilds, builds + 1);
    // Asking for the pencil in the colour it already has builds nothing, so this check does not
    // disturb the count tested again below.
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.pencil (themes.currentNoteColour()));
    bench.tick(); // the same colour: nothing is drawn again
    EXPECT_EQ (cursors.pencilBuilds, builds + 1);
    themes.setCurrentIndex (before);
}

TEST (RollCursorSet, CtrlOverThePencilsGridShowsTheSelectCursorUntilLetGo)
{
    // Puts the shortcuts back to their starting state, so that the C key typed below does not
    // depend on what other tests have bound.
    prefs::ShortcutRegistry::instance().resetForTesting();
    test::RollBench bench ({ 1000, 600 });
    bench.showAround (4.0, 60.0);
    const auto& context = bench.roll().context();
    auto& cursors = rollcursors::of (context);
    const auto note = context.services.themes->currentNoteColour();
    bench.moveTo (6.0, 62.0);
    // The change of modifiers is reported with no pointer move, so the cursor has to follow the
    // key alone, both on pressing and on letting go.
    bench.roll().modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.toolCursor (toolSelect, note)) << "a Ctrl drag selects";
    bench.roll().modifierKeysChanged (juce::ModifierKeys());
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.toolCursor (toolPencil, note));

    // A tool key shows its tool at once, before the pointer moves; Ctrl leaves it alone.
    bench.typeKey ("C");
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.toolCursor (toolCut, note));
    // Ctrl stands in for the Select tool under the Pencil, but with Cut chosen the cursor must
    // stay that of Cut.
    bench.roll().modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.toolCursor (toolCut, note));
}
