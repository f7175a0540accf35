// The generator dialogs' curve canvas driven with synthesised presses: adding, dragging and
// deleting points, the link toggle, and the phase and time operations the LFO dialog uses.
#include "dialogs/widgets/WaveformCanvas.h"
#include "engines/FactoryLfoShapes.h"
#include "model/CurveEvaluation.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::WaveformCanvas;
using test::ComponentBench;

namespace
{
// A canvas of fixed size with a counter on `onChange`. Tests drive it through the bench and read
// its points directly.
struct CanvasFixture : ::testing::Test
{
    WaveformCanvas canvas { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    ComponentBench bench { canvas };
    int changes = 0;

    CanvasFixture()
    {
        // The pixel distances in the tests rest on this size: one pixel across is 1 / 400 = 0.0025
        // of the cycle.
        canvas.setSize (400, 200);
        canvas.setVisible (true);
        canvas.onChange = [this] { ++changes; };
    }

    // Uses the canvas's own mapping, so presses land on the points even if its margins change.
    // Rounding to whole pixels can shift a position by up to half a pixel.
    juce::Point<int> at (double t, double v) { return { juce::roundToInt (canvas.xOf (t)), juce::roundToInt (canvas.yOf (v)) }; }
};
} // namespace

TEST_F (CanvasFixture, PressesAddDragAndDeletePoints)
{
    canvas.setPoints (engines::lfoShapeFlat());
    // Counting starts after the setup, so the single change expected below belongs to the click
    // alone.
    changes = 0;
    // A press at x 0 asks for time 0, where the first point already sits, so the new point has to
    // be moved along to 0.01.
    bench.click ({ 0, 100 });
    ASSERT_EQ (canvas.points.size(), 3u);
    EXPECT_DOUBLE_EQ (canvas.points[1].time, 0.01) << "never on top of the first point";
    EXPECT_EQ (changes, 1);

    // The drag aims at the right edge, time 1.0, where the last point is. The moved point stops
    // 0.005 before it, which keeps the times in rising order.
    bench.drag (at (0.01, canvas.points[1].pitch), { 400, 20 });
    EXPECT_NEAR (canvas.points[1].time, 1.0 - 0.005, 1e-9) << "stops short of its neighbour";
    EXPECT_LE (canvas.points[1].pitch, canvas.rangeMax);

    bench.rightClick (at (canvas.points[1].time, canvas.points[1].pitch));
    EXPECT_EQ (canvas.points.size(), 2u);
    // The same press that just deleted an inner point leaves the first one alone, so the curve
    // keeps both its ends.
    bench.rightClick (at (0.0, canvas.points[0].pitch));
    EXPECT_EQ (canvas.points.size(), 2u) << "the end points are never deleted";
}

TEST_F (CanvasFixture, LinkedEndsMoveTogether)
{
    canvas.setPoints (engines::lfoShapeSaw());
    // Written straight into the point so that linking has a different value to overwrite.
    canvas.points.back().pitch = 0.5;
    const auto link = canvas.linkButtonBounds().getCentre().roundToInt();
    bench.click (link);
    EXPECT_TRUE (canvas.linkEnds);
    EXPECT_EQ (canvas.points.back().pitch, canvas.points.front().pitch) << "switching it on copies the first value";
    // Only the first point is dragged; the last one has to take the same value through the link.
    bench.drag (at (0.0, canvas.points.front().pitch), { 0, canvas.getHeight() / 4 });
    EXPECT_GT (canvas.points.front().pitch, 0.2);
    EXPECT_EQ (canvas.points.back().pitch, canvas.points.front().pitch);
    EXPECT_EQ (canvas.points.front().time, 0.0) << "an end keeps its time";
}

TEST_F (CanvasFixture, PhaseShiftAndReverseKeepTheCycle)
{
    canvas.setPoints (engines::lfoShapeSine());
    canvas.shiftPhase (0.25);
    EXPECT_NEAR (model::evaluateLfoEnvelope (canvas.points, 0.5), 1.0, 1e-6) << "the peak moves from 0.25 to 0.5";
    EXPECT_EQ (canvas.points.front().time, 0.0);
    EXPECT_EQ (canvas.points.back().time, 1.0);
    // A shift by 0.25 moves the curve later, so the new value at x is the old one at x - 0.25.
    // Adding 0.75 and wrapping says the same without going negative: x 0.5 gives 1.25, which wraps
    // to 0.25, the old peak.
    for (double x = 0.0; x <= 1.0; x += 0.05)
        EXPECT_NEAR (model::evaluateLfoEnvelope (canvas.points, x),
                     model::evaluateLfoEnvelope (engines::lfoShapeSine(), std::fmod (x + 0.75, 1.0)), 0.02)
            << x;

    canvas.setPoints (engines::lfoShapeSaw());
    canvas.reverse();
    // Reversing maps x to 1 - x, so the reversed saw at 0.25 has the value the plain one has at
    // 0.75.
    EXPECT_NEAR (model::evaluateLfoEnvelope (canvas.points, 0.25), model::evaluateLfoEnvelope (engines::lfoShapeSaw(), 0.75), 1e-9);

    changes = 0;
    const auto before = canvas.points;
    canvas.shiftPhase (2.0);
    EXPECT_EQ (changes, 0) << "whole cycles change nothing";
    // The points themselves have to be equal, not just the curve's shape: a shift by whole cycles
    // must not insert a cut or rebuild the points.
    EXPECT_TRUE (canvas.points == before);
}

// The cut a phase shift makes falls where a handle reaches past its neighbour: the rotated curve
// is the one the canvas drew, each handle held to its segment.
TEST_F (CanvasFixture, PhaseShiftCutsAHandleLongerThanItsSegmentAsDrawn)
{
    // The first and last points keep the same default pitch, so the curve has no jump where the
    // cycle wraps round.
    model::PitchPoint start, bent, end;
    end.time = 1.0;
    bent.time = 0.6;
    bent.pitch = 0.5;
    bent.handleInX = -0.2;
    bent.handleOutX = 0.5; // past the end point, 0.4 away
    bent.handleOutY = -1.0;
    // This copy is never shifted and serves as the reference for the samples below.
    const std::vector<model::PitchPoint> curve { start, bent, end };
    canvas.setPoints (curve);
    // The new start lies at old time 0.75, inside the segment from 0.6 to 1.0 whose handle reaches
    // to 1.1. The cut therefore has to work on the handle as limited to the segment, or the two
    // halves would bend differently from the drawn curve.
    canvas.shiftPhase (0.25);
    ASSERT_EQ (canvas.points.front().time, 0.0);
    for (int i = 0; i <= 200; ++i)
    {
        // Dividing a whole number gives 201 samples from 0 to 1 with both ends included and no
        // drift from repeated adding.
        const double x = i / 200.0;
        EXPECT_NEAR (model::evaluateLfoEnvelope (canvas.points, x), model::evaluateLfoEnvelope (curve, std::fmod (x + 0.75, 1.0)), 1e-3)
            << x;
    }
}

namespace
{
// Time moves only when a test adds to `ms`, so hold limits can be checked to the millisecond
// without waiting.
struct SteppedClock : platform::TimeSource
{
    std::uint32_t ms = 50000;
    std::uint32_t nowMs() const override { return ms; }
};

/** The factory sine with its middle point (time 0.5, smooth handles) selected, on a clock the
    test steps, the curve drawn in red so white marks stand out. */
struct HandleFixture : CanvasFixture
{
    SteppedClock clock;

    HandleFixture()
    {
        // Set before the first click, so press times and hold checks all read the same clock.
        canvas.timeSource = &clock;
        canvas.curveColour = juce::Colours::red;
        canvas.setPoints (engines::lfoShapeSine());
        // The click selects the point, which brings out its handles. The counter is cleared
        // afterwards so that the tests start from zero.
        bench.click (point());
        changes = 0;
    }

    // Looks the point up on each call, so it stays right after `setPoints` has replaced the
    // points.
    const model::PitchPoint& mid() const { return canvas.points[2]; }
    juce::Point<int> point() { return at (0.5, 0.0); }
    // Handles are stored as offsets from their point in time and value, so the end is the sum of
    // both. It is worked out from the current handle and moves along during a drag.
    juce::Point<int> outEnd() { return at (0.5 + mid().handleOutX, mid().pitch + mid().handleOutY); }
    juce::Point<int> inEnd() { return at (0.5 + mid().handleInX, mid().pitch + mid().handleInY); }
    // Moves the clock and then runs the timer callback once by hand, so the whole step arrives as
    // a single tick.
    void hold (int ms)
    {
        clock.ms += (std::uint32_t) ms;
        canvas.timerCallback();
    }
    // Accepts greys and whites, whose red and blue are nearly equal. The red curve fails, since
    // its red lies far above its blue.
    static bool whitish (juce::Colour c) { return c.getRed() > 100 && std::abs (c.getRed() - c.getBlue()) < 30; }
    // Counts the whitish pixels in a square of side 2r + 1 around `p`: 3 by 3 by default, 5 by 5
    // for a radius of 2.
    int whiteAround (const juce::Image& image, juce::Point<int> p, int r = 1)
    {
        return ComponentBench::countPixels (image, { p.x - r, p.y - r, 2 * r + 1, 2 * r + 1 }, whitish);
    }
};
} // namespace

TEST_F (HandleFixture, HandleEndsDragWithSnapsLimitsAndAltBreaks)
{
    // The value range of 2 covers 90 percent of the height of 200, which is 180 pixels, so one
    // pixel is about 0.011.
    const double valuePerPixel = 2.0 / (0.9 * 200.0);
    struct Case
    {
        const char* what;
        // Pixels from the point, not from where the handle was pressed. Screen y grows downwards,
        // so a negative `dy` raises the value.
        int dx, dy;
        bool alt;
        double outX, outY;
        int guide; // 0 none, 1 horizontal, 2 vertical
        bool shift = false;
    };
    // 60 pixels across are 60 / 400 = 0.15. The 2 pixels down in the first case would be about
    // -0.02 but snap to 0. An upright handle keeps a width of 0.001 instead of 0, and 200 pixels
    // would be 0.5 but stop at 0.25.
    const Case cases[] = {
        { "near level snaps flat", 60, 2, false, 0.15, 0.0, 1 },
        { "near upright snaps upright", 2, 50, false, 0.001, -50 * valuePerPixel, 2 },
        { "far out stops at a quarter", 200, -60, false, 0.25, 60 * valuePerPixel, 0 },
        { "Alt breaks the pair", 60, -40, true, 0.15, 40 * valuePerPixel, 0 },
        // From the handle's end (35 px right, 50 px below the point) the pointer moves more across
        // than up: Shift locks the handle level, though it ends 30 px below the point.
        { "Shift locks the first axis", 60, 30, false, 0.15, 0.0, 1, true },
    };
    for (const auto& c : cases)
    {
        // Each case starts from the untouched shape, since the one before has moved or broken the
        // handles. The click selects the point again.
        canvas.setPoints (engines::lfoShapeSine());
        bench.click (point());
        const auto inBefore = juce::Point<double> (mid().handleInX, mid().handleInY);
        const auto rowY = point().y, columnX = point().x;
        // Taken with the point selected but nothing dragged, so a later difference in the sampled
        // pixels comes from the drag.
        const auto plain = bench.render();
        bench.mouseDown (outEnd());
        // A drag event has to carry the held button as well as the keys, so the left button is
        // part of every combination.
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | (c.alt ? juce::ModifierKeys::altModifier : 0)
                                              | (c.shift ? juce::ModifierKeys::shiftModifier : 0));
        bench.mouseDrag (point() + juce::Point<int> (c.dx, c.dy), mods);
        EXPECT_NEAR (mid().handleOutX, c.outX, 1e-3) << c.what;
        EXPECT_NEAR (mid().handleOutY, c.outY, 1e-3) << c.what;
        EXPECT_EQ (mid().broken, c.alt) << c.what;
        if (c.alt)
            EXPECT_EQ (juce::Point<double> (mid().handleInX, mid().handleInY), inBefore) << "a broken pair keeps the other handle";
        else
        {
            // A joined pair stays a mirror image through the point, so both offsets are equal with
            // opposite signs.
            EXPECT_DOUBLE_EQ (mid().handleInX, -mid().handleOutX) << c.what;
            EXPECT_DOUBLE_EQ (mid().handleInY, -mid().handleOutY) << c.what;
        }
        // The guide shows along the snapped axis while the drag lasts (a column away from the point).
        const auto dragging = bench.render();
        // One sample lies on the point's row near the left edge, the other on its column near the
        // bottom. A guide line changes exactly one of them, and without a guide both match the
        // plain picture.
        const juce::Point<int> onRow (40, rowY), onColumn (columnX, 175);
        EXPECT_EQ (ComponentBench::pixel (dragging, onRow) != ComponentBench::pixel (plain, onRow), c.guide == 1) << c.what;
        EXPECT_EQ (ComponentBench::pixel (dragging, onColumn) != ComponentBench::pixel (plain, onColumn), c.guide == 2) << c.what;
        bench.mouseUp (point() + juce::Point<int> (c.dx, c.dy));
    }
}

TEST_F (HandleFixture, HoldingAHandleBreaksThenRejoinsItAndMovingFirstCancels)
{
    bench.mouseDown (outEnd());
    // 399 and then 1 more millisecond pin the limit to exactly 400. The break is reported as one
    // change, so the press itself reports none.
    hold (399);
    EXPECT_FALSE (mid().broken) << "not before 400 ms";
    hold (1);
    EXPECT_TRUE (mid().broken);
    EXPECT_EQ (changes, 1);
    bench.mouseUp (outEnd());

    // Broken: the in handle goes its own way; re-joining makes it mirror the held out handle.
    bench.mouseDown (inEnd());
    bench.mouseDrag (point() + juce::Point<int> (-30, -45));
    bench.mouseUp (point() + juce::Point<int> (-30, -45));
    // Makes sure the pair really differs first; otherwise the mirror checks after the second hold
    // would pass without any re-joining.
    ASSERT_NE (mid().handleInX, -mid().handleOutX);
    bench.mouseDown (outEnd());
    // The same hold works as a toggle: on a broken pair it joins, and the handle being held
    // decides the shape.
    hold (450);
    EXPECT_FALSE (mid().broken);
    EXPECT_DOUBLE_EQ (mid().handleInX, -mid().handleOutX);
    EXPECT_DOUBLE_EQ (mid().handleInY, -mid().handleOutY);
    bench.mouseUp (outEnd());

    // Kept in a variable because `outEnd()` follows the handle once the drag has moved it.
    const auto end = outEnd();
    bench.mouseDown (end);
    bench.mouseDrag (end + juce::Point<int> (0, 5));
    hold (450);
    EXPECT_FALSE (mid().broken) << "moving before the hold fires cancels it";
    bench.mouseUp (end);
}

TEST_F (HandleFixture, DoubleClickOnAHandleRemovesOnlyThatHandle)
{
    const auto in = juce::Point<double> (mid().handleInX, mid().handleInY);
    // The removed handle becomes a zero offset and the pair is marked broken, which lets the in
    // handle keep its length instead of mirroring the zero.
    bench.doubleClick (outEnd());
    EXPECT_EQ (mid().handleOutX, 0.0);
    EXPECT_EQ (mid().handleOutY, 0.0);
    EXPECT_TRUE (mid().broken);
    EXPECT_EQ (juce::Point<double> (mid().handleInX, mid().handleInY), in);
}

TEST_F (HandleFixture, MiddleClickTakesHandlesAwayAndAPointHoldPullsThemOut)
{
    // On the point itself a middle click clears both sides at once and counts as a single change.
    bench.click (point(), juce::ModifierKeys::middleButtonModifier);
    EXPECT_EQ (mid().handleOutX, 0.0);
    EXPECT_EQ (mid().handleInX, 0.0);
    EXPECT_EQ (changes, 1);

    // Hold the bare point: the ring fills from 12 o'clock, then the drag pulls symmetric handles.
    bench.mouseDown (point());
    // Both spots lie about 10 pixels from the point. Filling clockwise from the top, the ring
    // passes six o'clock at half way and half past ten at seven eighths.
    const juce::Point<int> six (point().x, point().y + 10), tenThirty (point().x - 7, point().y - 7);
    hold (50);
    EXPECT_EQ (whiteAround (bench.render(), six), 0) << "no ring in the first 120 ms";
    // Holds add up: 50 + 250 = 300 ms, where the ring has passed the lower spot but not the upper
    // left one. The next 150 make 450, and the ring is closed.
    hold (250);
    auto image = bench.render();
    EXPECT_GT (whiteAround (image, six), 0) << "half way round";
    EXPECT_EQ (whiteAround (image, tenThirty), 0);
    hold (150);
    EXPECT_GT (whiteAround (bench.render(), tenThirty), 0) << "a full ring once it fires";
    bench.mouseDrag (point() + juce::Point<int> (40, -30));
    // 40 pixels across are 40 / 400 = 0.1 of the cycle, and 30 pixels up are 30 * 2 / 180, about
    // 0.33.
    EXPECT_NEAR (mid().handleOutX, 0.1, 1e-6);
    EXPECT_NEAR (mid().handleOutY, 30 * 2.0 / 180.0, 1e-3);
    EXPECT_DOUBLE_EQ (mid().handleInX, -mid().handleOutX);
    EXPECT_DOUBLE_EQ (mid().handleInY, -mid().handleOutY);
    EXPECT_EQ (mid().time, 0.5) << "the point itself stays";
    bench.mouseUp (point() + juce::Point<int> (40, -30));
}

TEST_F (HandleFixture, TheSelectedPointShowsItsHandlesAsStars)
{
    const auto out = outEnd();
    EXPECT_GT (whiteAround (bench.render(), out, 2), 3);
    canvas.selectedIndex = -1;
    // The selection was written straight into the field, so the canvas is told to redraw by hand.
    canvas.repaint();
    EXPECT_EQ (whiteAround (bench.render(), out, 2), 0) << "an unselected point's handles stay hidden";
}

TEST_F (HandleFixture, HandleStarsAreFullBodiedFourPointedStars)
{
    // Drawn four times over, so the star's shape can be read pixel by pixel: tips at the
    // radius, the waist between two tips at 0.62 of it.
    constexpr float zoom = 4.0f;
    const auto image = bench.render (zoom);
    test::writeReviewPicture (image, "waveform_canvas_handle_stars.png");
    // The star's radius is 3.9 pixels at a UI scale of 1, which the zoom of 4 turns into 15.6
    // image pixels.
    const float r = 3.9f * prefs::Preferences::instance().uiScaleFactor() * zoom;
    for (const auto end : { inEnd(), outEnd() })
    {
        // Handle ends are in the canvas's own pixels, so they are multiplied by the zoom to find
        // them in the enlarged image.
        const juce::Point<float> c (end.toFloat() * zoom);
        // Halfway out along each diagonal: inside the star's body, clear of its outline.
        const float d = 0.5f * r / juce::MathConstants<float>::sqrt2;
        int inside = 0;
        for (const auto corner : { juce::Point<float> (d, d), { -d, d }, { d, -d }, { -d, -d } })
            inside += whitish (ComponentBench::pixel (image, (c + corner).roundToInt())) ? 1 : 0;
        EXPECT_GE (inside, 3) << "the star is filled out between its tips, not a thin cross";
        // Beyond the waist along a diagonal lies the dark background.
        const float beyond = 0.8f * r / juce::MathConstants<float>::sqrt2;
        int outside = 0;
        for (const auto corner : { juce::Point<float> (beyond, beyond), { -beyond, beyond }, { beyond, -beyond }, { -beyond, -beyond } })
            outside += whitish (ComponentBench::pixel (image, (c + corner).roundToInt())) ? 0 : 1;
        EXPECT_GE (outside, 2) << "between the tips the star narrows in";
    }
}
