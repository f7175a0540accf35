// What the pointer shows over the grid with the Point, Cut, Brush, Stamp and Perform tools: the
// snap guide (where it stands and what is drawn), the Brush panel's hand, the re-chord button's
// hand and the Perform row and readout.

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/brush/BrushPanel.h"
#include "pianoroll/brush/BrushState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/SnapGuide.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "model/NoteSequence.h"
#include "pianoroll/perform/PerformPanel.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
using C = juce::MouseCursor;
using M = juce::ModifierKeys;

// Sets time and pitch and leaves whatever else a PitchPoint holds at its default. The box test
// below uses it for a curve that rises by 2 and comes back, so the box around the points has both
// width and height.
glimmerkey::model::PitchPoint curvePoint (double time, double pitch)
{
    glimmerkey::model::PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

// A roll with one tool chosen and the short helpers the hover tests share. The helpers ask the
// bench again at every call, so a position worked out after the view has changed belongs to the
// view as it is then.
struct ToolHoverRoll
{
    RollBench bench;

    // The tool is written straight into the state, with no key or button involved. The view is
    // then brought around beat 2 and pitch 62 and drawn once, so the first pointer move meets a
    // roll that has already been laid out.
    explicit ToolHoverRoll (int tool)
    {
        bench.state().tool.tool = tool;
        bench.showAround (2.0, 62.0);
        bench.render();
    }
    // Returns a reference to the roll's own state and not a copy, so what a pointer move changes
    // can be read through it afterwards.
    pr::SnapGuideState& guide() { return bench.roll().registries().folderStates.get<pr::SnapGuideState>(); }
    void move (juce::Point<int> p, juce::ModifierKeys mods = {}) { bench.input().mouseMove (p, mods); }
    juce::MouseCursor cursor() { return bench.roll().getMouseCursor(); }
    float xOf (double beat) { return bench.geometry().beatToX (beat); }
    // noteRowToY gives the top edge of a row, so half a row height is added: a row that starts at
    // y 100 and is 16 high has its centre at 108.
    float rowCentre (int pitch) { return bench.geometry().noteRowToY (pitch) + bench.geometry().rowHeight() / 2.0f; }
};
} // namespace

// Each tool has its own rule. With Point, no modifier means no guide, Ctrl snaps x to the grid and
// Alt centres y in the row. With Cut the guide shows and snaps by itself, Alt alone hides it,
// Shift centres y, and Alt with Shift centres y but lets x go free.
TEST (SnapGuideHover, ThePointAndCutToolsPlaceTheGuideByTheirModifiers)
{
    // The pointer sits at beat 2.1, a quarter of the way down row 62; the grid snaps to beat 2.
    struct Case
    {
        int tool;
        int mods;
        // Where snappedX or rowCentreY is false, the guide is expected at the pointer's own pixel
        // on that axis. Both are ignored when visible is false.
        bool visible, snappedX, rowCentreY;
    };
    const Case cases[] = {
        { pr::toolPoint, 0, false, false, false },
        { pr::toolPoint, M::ctrlModifier, true, true, false },
        { pr::toolPoint, M::altModifier, true, false, true },
        { pr::toolPoint, M::altModifier | M::ctrlModifier, true, true, true },
        { pr::toolCut, 0, true, true, false },
        { pr::toolCut, M::altModifier, false, false, false },
        { pr::toolCut, M::shiftModifier, true, true, true },
        { pr::toolCut, M::altModifier | M::shiftModifier, true, false, true },
    };
    for (const auto& c : cases)
    {
        // A new roll for each case keeps the guide left by one row of the table from satisfying
        // the next.
        ToolHoverRoll r (c.tool);
        const auto g = r.bench.geometry();
        const double snapped = pr::snapBeat (r.bench.roll().context(), 2.1, false);
        // If the zoom put beat 2.1 almost on the line, the snapped and the free x would coincide
        // and the cases could not be told apart.
        ASSERT_GT (std::abs (r.xOf (snapped) - r.xOf (2.1)), 2.0f) << "the pointer must lie off the grid line";
        // A quarter of the way down is off the centre on purpose: in a row 16 high the pointer is
        // at 4 and the centre at 8, so a guide that follows the pointer differs from one that is
        // centred.
        const juce::Point<int> at { (int) std::lround (r.xOf (2.1)), (int) std::lround (g.noteRowToY (62) + g.rowHeight() * 0.25f) };
        r.move (at, M (c.mods));
        const auto& guide = r.guide();
        SCOPED_TRACE (juce::String ("tool ") + juce::String (c.tool) + " mods " + juce::String (c.mods));
        EXPECT_EQ (guide.visible, c.visible);
        if (! c.visible)
            continue;
        // The free position is compared with at.x, the rounded pixel that was sent, and not with
        // xOf (2.1): rounding can move it by up to half a pixel, far more than the 0.01 allowed
        // here.
        EXPECT_NEAR (guide.x, c.snappedX ? r.xOf (snapped) : (float) at.x, 0.01f);
        EXPECT_NEAR (guide.y, c.rowCentreY ? r.rowCentre (62) : (float) at.y, 0.01f);
    }
}

// One pixel on the line of beat 4 is read before the guide shows, while it shows and after the
// pointer has left, so the drawing is proved by its change and by its return to the first colour.
TEST (SnapGuideHover, TheGuideIsDrawnAndGoesWithAnotherToolOrWhenThePointerLeaves)
{
    ToolHoverRoll r (pr::toolCut);
    const int y = (int) std::lround (r.rowCentre (62));
    const int lineX = (int) std::floor (r.xOf (4.0));
    const int probeY = (int) r.bench.geometry().noteGridArea().getBottom() - 4; // the line, far from the mark
    const auto plain = r.bench.render().getPixelAt (lineX, probeY); // the guide goes on beat 4
    // The pointer is 3 px to the right of the line, so finding the guide on beat 4 shows that it
    // was snapped and did not just follow the pointer.
    r.move ({ lineX + 3, y });
    ASSERT_TRUE (r.guide().visible);
    EXPECT_NEAR (r.guide().x, r.xOf (4.0), 0.01f);
    const auto drawn = r.bench.render();
    // The report shows that the painting step ran, and the pixel below shows that it left
    // something on the grid.
    EXPECT_TRUE (r.bench.paintReport().contains ("drawSnapGuide"));
    EXPECT_NE (drawn.getPixelAt ((int) std::floor (r.guide().x), probeY), plain) << "a line down the grid";

    r.bench.leave();
    EXPECT_FALSE (r.guide().visible);
    EXPECT_EQ (r.bench.render().getPixelAt (lineX, probeY), plain);

    r.move ({ lineX + 3, y });
    ASSERT_TRUE (r.guide().visible);
    // Only the state is changed here. The check waits for one more move, a pixel further on, so
    // that the hover code has run with the new tool.
    r.bench.state().tool.tool = pr::toolSelect;
    r.move ({ lineX + 4, y });
    EXPECT_FALSE (r.guide().visible) << "every other tool hides it";
}

TEST (BrushPanelHover, TheHandOverItsControlsTheArrowElsewhereAndTheBrushOffThePanel)
{
    // Preferences is one instance shared by the whole test program, so both values changed here
    // are kept and put back at the end.
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    const auto recent = prefs.brushRecentColours;
    const auto colour = prefs.brushColour;
    prefs.brushRecentColours = { 0xffff0000u, 0xff00ff00u };
    prefs.brushColour = 0; // Auto: the picked swatch is not selected, so its border shows the hover
    {
        // The roll lives in an inner block, so it is gone before the preferences are put back.
        ToolHoverRoll r (pr::toolBrush);
        auto& brush = r.bench.roll().registries().folderStates.get<pr::BrushState>();
        const auto l = pr::brushpanel::layOut (r.bench.roll().context());
        ASSERT_TRUE (l.shown());
        for (const auto& control : { l.sliderPress, l.snapRow, l.autoChip, l.colourChip, l.recentSlots[0], l.recentSlots[1] })
        {
            r.move (control.getCentre().roundToInt());
            EXPECT_EQ (r.cursor(), glimmerkey::pianoroll::RollCursors::sharedHand());
            EXPECT_TRUE (brush.panelHovered);
        }
        r.move (l.heading.getCentre().roundToInt());
        EXPECT_EQ (r.cursor(), C (C::NormalCursor)) << "the panel's text is no control";

        // The picked swatch's border lights under the pointer.
        const juce::Point<int> border { (int) std::lround (l.colourChip.getCentreX()), (int) l.colourChip.getY() };
        // The idle picture is taken with the pointer on the heading, still on the panel, so the
        // difference between the two pictures comes from the swatch's own hover and not from
        // entering the panel.
        r.move (l.heading.getCentre().roundToInt());
        const auto idle = r.bench.render().getPixelAt (border.x, border.y);
        r.move (l.colourChip.getCentre().roundToInt());
        const auto lit = r.bench.render().getPixelAt (border.x, border.y);
        // Comparing brightness keeps the check free of the exact border colours of the theme.
        EXPECT_GT (lit.getPerceivedBrightness(), idle.getPerceivedBrightness());

        // Off the panel the brush comes back, over a note too: a press there paints a stroke.
        const int id = r.bench.addNote (60, 1.0, 2.0);
        r.bench.tick();
        const auto box = r.bench.noteBox (id);
        // If the note lay under the panel, the pointer would still be on the panel and the next
        // checks would say nothing about leaving it.
        ASSERT_FALSE (l.panel.intersects (box));
        r.move (box.getCentre().roundToInt());
        EXPECT_FALSE (brush.panelHovered);
        auto& cursors = r.bench.roll().registries().folderStates.get<pr::RollCursors>();
        const auto& context = r.bench.roll().context();
        EXPECT_EQ (r.cursor(), cursors.brushColourCursor (pr::rollcursors::brushColourForPitch (context, 60)));

        // Letting go of the panel after dragging it gives the brush back at once.
        const auto title = pr::brushpanel::layOut (context).title.getCentre().roundToInt();
        r.bench.pressAt (title);
        r.bench.dragToPoint (title.translated (0, 12));
        // Shows that the press took hold of the panel by its title; without a drag under way the
        // release below would prove nothing.
        ASSERT_TRUE (brush.panelDragging);
        r.bench.release();
        // The brush is tinted for the row under the pointer, so the expected pitch is read at the
        // place of release, 12 px below the title's centre.
        EXPECT_EQ (r.cursor(), cursors.brushColourCursor (pr::rollcursors::brushColourForPitch (context, r.bench.geometry().yToNoteNumber ((float) title.y + 12.0f))));

        // Auto tints the brush as the Auto swatch shows it: the note fill half-way to the note colour.
        const auto& themes = *context.services.themes;
        // With brushColour at 0 the tint comes from the theme: for opaque colours, a channel of 40
        // in the fill and 200 in the note gives about 120.
        EXPECT_EQ (pr::rollcursors::brushColourForPitch (context, 60),
                   themes.currentNoteFillColour().interpolatedWith (themes.currentNoteColour(), 0.5f));
    }
    prefs.brushRecentColours = recent;
    prefs.brushColour = colour;
}

TEST (StampRechordHover, TheAddChordButtonShowsTheHandOverTheNoteItStandsBeside)
{
    RollBench bench { RollBench::Options { 1400, 800 } };
    bench.state().tool.tool = pr::toolStamp;
    bench.showAround (2.0, 62.0);
    const int root = bench.addNote (60, 3.0, 1.0);
    // Beat 3.5 lies inside the note, which runs from beat 3 to 4, so the press makes that note the
    // root, as the assertion below confirms.
    bench.pressOnGrid (3.5, 60);
    bench.release();
    ASSERT_EQ (pr::stampStateOf (bench.roll().context()).rootNoteId, root);
    // The button is looked up in the surface's layout, which this render builds with the root note
    // already chosen.
    bench.render();
    const auto* button = bench.roll().surface().layout().find ("addChordButton");
    ASSERT_NE (button, nullptr);
    bench.input().mouseMove (button->bounds.getCentre().toInt());
    EXPECT_EQ (bench.roll().getMouseCursor(), glimmerkey::pianoroll::RollCursors::sharedHand());
    // Under the pointer its border comes up to full strength (the layout is laid out anew by
    // each render: the button's place is kept as a copy).
    const auto buttonBounds = button->bounds;
    const auto edge = juce::Point<int> ((int) buttonBounds.getX() + 1, (int) buttonBounds.getCentreY());
    // This picture has to be taken while the pointer is still on the button; the next move takes
    // the light away.
    const auto lit = bench.render().getPixelAt (edge.x, edge.y);
    bench.input().mouseMove (bench.noteBox (root).getCentre().roundToInt());
    const auto plain = bench.render().getPixelAt (edge.x, edge.y);
    // The margin of 0.02 asks for a real step in brightness, beyond what rounding of the colours
    // could give.
    EXPECT_GT (lit.getPerceivedBrightness(), plain.getPerceivedBrightness() + 0.02f);
    // The pointer goes over the button once more and then to the note, so the hand has to give way
    // to the dragging hand and not stay behind.
    bench.input().mouseMove (buttonBounds.getCentre().toInt());
    bench.input().mouseMove (bench.noteBox (root).getCentre().roundToInt());
    EXPECT_EQ (bench.roll().getMouseCursor(), C (C::DraggingHandCursor));
    bench.input().mouseMove (bench.pointAt (9.0, 70.0));
    auto& cursors = bench.roll().registries().folderStates.get<pr::RollCursors>();
    EXPECT_EQ (bench.roll().getMouseCursor(), cursors.toolCursor (pr::toolStamp, juce::Colours::white))
        << "the Stamp's own cursor over empty grid";
}

TEST (PerformHover, TheRowAndReadoutFollowThePointerAndTheBannerTakesTheHand)
{
    ToolHoverRoll r (pr::toolPerform);
    auto& panel = r.bench.roll().registries().folderStates.get<pr::PerformPanelState>();
    EXPECT_EQ (panel.hoverRow, pr::performpanel::noHoverRow);

    // The two points share a beat and are one row apart, so what differs between them comes from
    // the row.
    const auto a = r.bench.pointAt (3.0, 62.0), b = r.bench.pointAt (3.0, 63.0);
    r.move (a);
    EXPECT_EQ (panel.hoverRow, 62);
    EXPECT_EQ (panel.hoverPoint, a);
    EXPECT_NE (r.cursor(), glimmerkey::pianoroll::RollCursors::sharedHand());
    const auto bandA = pr::performpanel::rowBand (r.bench.geometry(), 62);
    EXPECT_EQ (bandA.getX(), r.bench.geometry().keyboardWidth());
    EXPECT_EQ (bandA.getRight(), r.bench.geometry().width());
    // The band reaches at least 2 px past the row above and below. These are bounds and not
    // equalities because the row's edges can be fractions of a pixel.
    EXPECT_LE (bandA.getY(), (int) r.bench.geometry().noteRowToY (62) - 2);
    EXPECT_GE (bandA.getBottom(), (int) (r.bench.geometry().noteRowToY (62) + r.bench.geometry().rowHeight()) + 2);
    // A pointer at 300, 200 gives a readout from x 308 and y 180, 220 wide and 42 high: it starts
    // 8 px to the right and spans from 20 px above the pointer to 22 below.
    EXPECT_EQ (pr::performpanel::readoutArea (a), juce::Rectangle<int> (a.x + 8, a.y - 20, 220, 42));

    // The row band is drawn where the pointer is, and moves with it.
    const auto lit = r.bench.render();
    r.move (b);
    EXPECT_EQ (panel.hoverRow, 63);
    const auto moved = r.bench.render();
    // The probe sits 3 px inside the grid's left edge, away from the readout, which is placed to
    // the right of the pointer at beat 3. What changes there is the band leaving row 62.
    const juce::Point<int> inRow62 { (int) r.bench.geometry().noteGridArea().getX() + 3, (int) std::lround (r.rowCentre (62)) };
    EXPECT_NE (lit.getPixelAt (inRow62.x, inRow62.y), moved.getPixelAt (inRow62.x, inRow62.y));

    const auto l = pr::performpanel::layOut (r.bench.roll().context());
    r.move (l.banner.getCentre().roundToInt());
    EXPECT_EQ (r.cursor(), glimmerkey::pianoroll::RollCursors::sharedHand());
    r.move (l.optionsButton.getCentre().roundToInt());
    EXPECT_EQ (r.cursor(), glimmerkey::pianoroll::RollCursors::sharedHand());

    r.bench.leave();
    EXPECT_EQ (panel.hoverRow, pr::performpanel::noHoverRow);
}

TEST (SelectionBoxHover, TheNoteBoxHandlesShowTheHandAndThePointBoxItsResizeCursorsAndHints)
{
    ToolHoverRoll r (pr::toolSelect);
    const int a = r.bench.addNote (60, 2.0, 1.0), b = r.bench.addNote (64, 4.0, 2.0);
    r.bench.tick();
    auto& selection = r.bench.state().selection;
    selection.notes = { a, b };
    selection.primaryId = a;
    const auto& context = r.bench.roll().context();
    const auto box = pr::selectionBoxes::selectionBox (r.bench.geometry(), context.model.notes(), selection);
    ASSERT_FALSE (box.isEmpty());
    r.move (box.getTopLeft().roundToInt());
    EXPECT_EQ (r.cursor(), glimmerkey::pianoroll::RollCursors::sharedHand());
    r.bench.state().tool.tool = pr::toolPencil;
    r.move (box.getTopLeft().roundToInt() + juce::Point<int> { 1, 0 });
    EXPECT_NE (r.cursor(), glimmerkey::pianoroll::RollCursors::sharedHand()) << "the Pencil's box shows only for whole notes";

    // Three points of the longer note: the point box.
    r.bench.sequence().setPitchPoints (b, { curvePoint (0.0, 0.0), curvePoint (0.5, 2.0), curvePoint (1.0, 0.0) });
    r.bench.tick();
    selection.notes = { b };
    selection.primaryId = b;
    // The three indices are those of the three points just given to the note, so its whole curve
    // is selected.
    selection.points.insert (b, 0);
    selection.points.insert (b, 1);
    selection.points.insert (b, 2);
    r.bench.state().tool.tool = pr::toolPoint;
    const auto points = pr::selectionBoxes::pointSelectionBox (r.bench.geometry(), context.model.notes(), selection, pr::toolPoint,
                                                               pr::selectionBoxes::pointBoxMargin (r.bench.geometry(), r.bench.state().look.noteWidthFactor));
    ASSERT_FALSE (points.isEmpty());
    struct Case
    {
        juce::Point<float> at;
        C::StandardCursorType cursor;
        const char* hint;
    };
    // The middle of the box moves the points, an edge scales along one axis and a corner along
    // both. The bottom right corner takes the cursor named for the top left, and the bottom left
    // the one named for the top right, because such corners lie on the same diagonal.
    const Case cases[] = {
        { points.getCentre(), C::DraggingHandCursor, "Drag to move selected points" },
        { { points.getCentreX(), points.getY() }, C::UpDownResizeCursor, "Drag to scale selected points" },
        { { points.getRight(), points.getCentreY() }, C::LeftRightResizeCursor, "Drag to scale selected points" },
        { points.getBottomRight(), C::TopLeftCornerResizeCursor, "Drag to scale selected points" },
        { points.getBottomLeft(), C::TopRightCornerResizeCursor, "Drag to scale selected points" },
    };
    for (const auto& c : cases)
    {
        r.move (c.at.roundToInt());
        EXPECT_EQ (r.cursor(), C (c.cursor)) << c.hint;
        EXPECT_EQ (r.bench.state().hover.hoverHelp, juce::String (c.hint));
    }
}
