// The pointer over the expression panel with the Pencil or the Camera: the cursor it shows, the
// texts it says, and the tips of the bar's buttons, which show only after the pointer rested half
// a second on the same button (the bench's clock is stepped by hand).
#include "model/NoteSequence.h"
#include "pianoroll/core/HoverTipTiming.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tips/HeaderTip.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace expressionpanelpointer
{
/** The roll's own pointing hand, over what a press acts on. */
const juce::MouseCursor& handCursor() { return glimmerkey::pianoroll::RollCursors::sharedHand(); }

// Starts each test with the Pencil chosen, the panel open and one paint done. The paint matters
// because it fills the hit areas that the tests aim at, so a test that changes the lane paints
// again before it reads them.
class PanelPointer : public ::testing::Test
{
protected:
    PanelPointer() : bench ({ 1000, 700 })
    {
        bench.state().tool.tool = pr::toolPencil;
        bench.roll().setExpressionPanelOpen (true);
        bench.tick (20);
        bench.paintReport();
    }
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    const pr::HoverTip& tip() { return bench.state().hover.tip; }
    bool tipDue() { return pr::hovertips::due (bench.roll().context()); }
    // Rounds to whole pixels, so a probe can land up to half a pixel from the point asked for;
    // tests near a limit leave room for that.
    void moveTo (juce::Point<float> p) { bench.moveToPoint (p.roundToInt()); }
    // Moves the bench's clock by hand and nothing else: no timer callback runs, so a tip can
    // become due here without having been drawn.
    void wait (std::uint32_t ms) { bench.clock().ms += ms; }
    juce::MouseCursor cursor() { return bench.roll().getMouseCursor(); }
    // The ruler starts where the note grid and the band under it end. Tests probe 2 px either side
    // of this height for the resize edge and 9 px below it for the ruler itself.
    float rulerTop() { return bench.geometry().noteGridArea().getBottom() + (float) bench.state().panels.expression.bandHeight; }
    juce::Rectangle<float> lane() { return bench.geometry().expressionLaneArea().toFloat(); }

    RollBench bench;
};

TEST_F (PanelPointer, AButtonsTipShowsAfterHalfASecondOnItAndRestartsOnAnotherButton)
{
    // Pressure is shown because the velocity lane lays out no SNAP button, and the test needs two
    // buttons to move between.
    bench.state().panels.expression.laneKind = 1;
    bench.paintReport();
    const auto snap = lanes().areas.snap, rec = lanes().areas.rec;
    ASSERT_FALSE (snap.isEmpty());
    ASSERT_FALSE (rec.isEmpty());
    moveTo (snap.getCentre());
    EXPECT_EQ (tip().title, "Snap");
    EXPECT_EQ (tip().body, "Expression points land on the beat grid as you draw and drag them.");
    EXPECT_EQ (tip().detail, "TIP: Click to snap points to the grid.");
    EXPECT_EQ (bench.state().hover.hoverHelp, "Snap expression points to beat grid");
    EXPECT_EQ (cursor(), handCursor());
    wait (300);
    // Had this small move restarted the delay, only 200 ms would count at the next check; counted
    // from the first move it is 300 + 200 = 500 ms, and the tip is due.
    moveTo (snap.getCentre().translated (2.0f, 0.0f)); // moving over the same button does not restart it
    EXPECT_FALSE (tipDue());
    wait (200);
    EXPECT_TRUE (tipDue());

    // SNAP's tip was already due, so a delay shared by the buttons would show this one at once.
    // REC has to count from zero: not due at 499 ms, due at 501.
    moveTo (rec.getCentre());
    EXPECT_EQ (tip().title, "Record arm");
    EXPECT_EQ (tip().detail, "TIP: Click to disarm.") << "pressure is armed from the start";
    EXPECT_FALSE (tipDue()) << "another button's tip waits again";
    wait (499);
    EXPECT_FALSE (tipDue());
    wait (2);
    EXPECT_TRUE (tipDue());

    // The texts follow the switch they describe.
    lanes().expressionSnap = true;
    // The pointer comes back from REC, so the tip's text is made anew with snap now switched on.
    moveTo (snap.getCentre());
    EXPECT_EQ (tip().detail, "TIP: Click to draw freely, off the grid.");
    moveTo (lane().getCentre());
    EXPECT_FALSE (tip().hasText()) << "leaving the button takes the tip away";
}

TEST_F (PanelPointer, TheCursorSaysWhatAPressWouldDo)
{
    // The note covers beats 1 to 3. It must be the primary one for the ruler to show the hand, and
    // the later probe at beat 6 lies past its end, over empty lane.
    const int id = bench.addNote (60, 1.0, 2.0);
    bench.state().selection.primaryId = id;
    bench.state().selection.notes = { id };
    bench.state().panels.expression.laneKind = 1;
    bench.paintReport();
    const float x = lane().getCentreX();

    moveTo ({ x, rulerTop() + 2.0f });
    EXPECT_EQ (cursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor)) << "the resize edge, over the ruler too";
    moveTo ({ x, rulerTop() - 2.0f });
    EXPECT_EQ (cursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    moveTo ({ x, rulerTop() + 9.0f });
    EXPECT_EQ (cursor(), handCursor()) << "the ruler, with a note's curve shown";
    moveTo (lanes().areas.tabs[2].getCentre());
    EXPECT_EQ (cursor(), handCursor());
    EXPECT_EQ (bench.state().hover.hoverHelp, "Slide / MPE Y  |  Timbre control per note (CC74 or MPE Y-axis)");

    // Empty lane: the pencil.
    const auto& context = bench.roll().context();
    // The pencil is made for a note colour, so the expected cursor is asked for with the theme's
    // current one.
    const auto pencil = pr::rollcursors::of (context).pencil (bench.roll().context().services.themes->currentNoteColour());
    moveTo ({ bench.geometry().beatToX (6.0), lane().getCentreY() });
    EXPECT_EQ (cursor(), pencil);
}

// Two points at 0.5 give a flat segment from beat 1 to beat 3, so one y serves as the height of
// both the points and the line between them.
TEST_F (PanelPointer, OnACcLaneItsPointsAndSegmentsAreFoundWithinTwelvePixelsElseThePencil)
{
    auto& seq = bench.sequence();
    const int laneId = seq.addCCLane (1, "");
    seq.setCCLanePoints (laneId, { { 1.0, 0.5 }, { 3.0, 0.5 } });
    // The lane was added straight to the sequence; the roll's model has to take it in before the
    // panel can be pointed at its id.
    bench.roll().context().model.syncLanes();
    bench.state().panels.expression.laneKind = 4;
    bench.state().panels.expression.laneId = laneId;
    bench.paintReport();
    const auto g = bench.geometry();
    const float y = pr::expressionValueToY (0.5, lane());

    struct Case
    {
        // The distance above the curve, since it is subtracted from y. After rounding, 11 stays
        // within 10.5 to 11.5 and 13.5 within 13 to 14, so neither can slip across the 12 px
        // reach.
        float x, dy;
        // Null means that nothing should be found there; then the pencil cursor is the sole check.
        const char* text;
    };
    // The pointer moves in whole pixels: a pixel either side of the 12 px reach.
    const Case cases[] = {
        { g.beatToX (1.0), 11.0f, "Drag to move  |  Alt+Click: bezier handles  |  RClick: delete" },
        { g.beatToX (2.0), 11.0f, "Segment  |  Alt+Drag: Bend curve  |  Alt+Click: clear its handles  |  RClick: Add LFO  |  Click: Add point" },
        { g.beatToX (2.0), 13.5f, nullptr },
        { g.beatToX (1.0) - 13.5f, 0.0f, nullptr }, // left of the first point, before the lane's start
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        moveTo ({ c.x, y - c.dy });
        if (c.text != nullptr)
        {
            EXPECT_EQ (bench.state().hover.hoverHelp, c.text);
            EXPECT_EQ (cursor(), handCursor());
        }
        else
        {
            EXPECT_EQ (cursor(), pr::rollcursors::of (bench.roll().context()).pencil (bench.roll().context().services.themes->currentNoteColour()));
        }
    }
}

TEST_F (PanelPointer, TheCollapsedStripsPillsSayWhatTheyDoForTheCameraToo)
{
    bench.roll().setExpressionPanelOpen (false);
    bench.tick (20);
    // Chosen after the constructor's Pencil, to show that the pill's text and hand do not depend
    // on a drawing tool.
    bench.state().tool.tool = pr::toolCamera;
    bench.paintReport();
    const auto pill = bench.roll().surface().layout().boundsOf ("modePill", 7);
    ASSERT_FALSE (pill.isEmpty());
    moveTo (pill.getCentre());
    EXPECT_EQ (bench.state().hover.hoverHelp, "Pitch Division  |  Click to open Tuning Snap (EDO, tunings, reference)");
    EXPECT_EQ (cursor(), handCursor());
}

/** Pixels of the title row that are near white: the tip's title, or nothing. */
int whitePixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    // Clipped to the image, so an area wholly outside it counts 0.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt (x, y).getPerceivedBrightness() > 0.85f ? 1 : 0;
    return count;
}

TEST_F (PanelPointer, AButtonsTipBoxIsDrawnAboveItsButtonOnceTheDelayHasPassed)
{
    // A CC lane is shown because it is the kind that lays out LOCK beside SNAP, REC and SIMP, so
    // the four buttons can be tried in one layout.
    bench.state().panels.expression.laneKind = 4;
    const int laneId = bench.sequence().addCCLane (1, "");
    bench.sequence().setCCLanePoints (laneId, { { 0.0, 0.5 }, { 8.0, 0.5 } });
    bench.roll().context().model.syncLanes();
    bench.state().panels.expression.laneId = laneId;
    bench.paintReport();
    struct Case
    {
        const char* title;
        juce::Rectangle<float> button;
    };
    const Case cases[] = { { "Snap", lanes().areas.snap },
                           { "Lock to notes", lanes().areas.lock },
                           { "Record arm", lanes().areas.rec },
                           { "Simplify", lanes().areas.simplify } };
    const auto& host = bench.roll().context().host;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        ASSERT_FALSE (c.button.isEmpty());
        // Parks the pointer off the buttons until the timer has stopped. Otherwise a timer still
        // running from the previous case would satisfy the check that hovering starts it.
        moveTo (lane().getCentre());
        bench.tick (3); // nothing moves: the roll's timer stops
        ASSERT_FALSE (host.isRollTimerRunning());
        moveTo (c.button.getCentre());
        ASSERT_EQ (tip().title, c.title);
        EXPECT_TRUE (host.isRollTimerRunning()) << "the timer runs to show the tip when its time comes";

        // Where the box goes: its right edge on the button's, its bottom 8 px above the button.
        const auto box = pr::headerTipBounds (tip(), (float) bench.geometry().width(), 1.0f);
        EXPECT_FLOAT_EQ (box.getRight(), c.button.getRight());
        EXPECT_FLOAT_EQ (box.getBottom(), c.button.getY() - 8.0f);
        // The title's row inside the box: 10 px in from either side, 8 px down and 14 px high.
        const auto titleRow = juce::Rectangle<float> (box.getX() + 10.0f, box.getY() + 8.0f, box.getWidth() - 20.0f, 14.0f).toNearestInt();
        // A spot 4 px inside the left edge, left of where the text begins at 10 px, so its pixel
        // shows the box's fill and no letter.
        const juce::Point<int> margin ((int) box.getX() + 4, (int) box.getCentreY());

        const auto before = bench.render();
        EXPECT_EQ (whitePixels (before, titleRow), 0) << "no box before half a second";
        wait (467);
        bench.tick(); // 500 ms after the pointer came to rest
        // Either state will do before the paint; after the render below, the tip must be marked as
        // shown.
        EXPECT_TRUE (tip().shown || pr::hovertips::due (bench.roll().context()));
        const auto after = bench.render();
        EXPECT_GT (whitePixels (after, titleRow), 5) << "the title in white";
        const auto fill = after.getPixelAt (margin.x, margin.y);
        // The three channel differences are added up and may total at most 23, which leaves room
        // for slight blending with what lies behind the box.
        EXPECT_LT (std::abs (fill.getRed() - 0x0b) + std::abs (fill.getGreen() - 0x0f) + std::abs (fill.getBlue() - 0x19), 24)
            << fill.toDisplayString (true) << " at " << margin.toString() << ", box " << box.toString();
        EXPECT_TRUE (tip().shown);
    }
}
} // namespace expressionpanelpointer
