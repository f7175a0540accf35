/*
 * Feeds wheel and pinch events to a bench roll and reads the view's zoom and scroll afterwards.
 * Ctrl zooms beats, alt zooms rows, shift scrolls beats and a plain wheel scrolls rows, unless an
 * open modal or a performance being recorded takes the event.
 */
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollBench;
using glimmerkey::test::wheelOf;

namespace
{
const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);

/** The wheel reads the user's speed and the slack before bar 1; tests set them and put them back. */
struct WheelPreferences
{
    glimmerkey::prefs::Preferences& prefs = glimmerkey::prefs::Preferences::instance();
    // Members initialise in declaration order: the reference first, then these copies, all before
    // the constructor body overwrites the settings.
    const float wheelSpeed = prefs.mouseWheelSpeed;
    const bool beforeBarOne = prefs.viewBeforeBarOne;
    const bool autoExpand = prefs.autoExpandTimeline;

    WheelPreferences (bool allowBeforeBarOne = false)
    {
        prefs.mouseWheelSpeed = 1.0f;
        prefs.viewBeforeBarOne = allowBeforeBarOne;
        prefs.autoExpandTimeline = false;
    }
    // The preferences are one shared instance, so values left behind would reach the tests that
    // run after this one.
    ~WheelPreferences()
    {
        prefs.mouseWheelSpeed = wheelSpeed;
        prefs.viewBeforeBarOne = beforeBarOne;
        prefs.autoExpandTimeline = autoExpand;
    }
};

struct WheelTest : ::testing::Test
{
    // Declared ahead of the bench, this is built first and destroyed last, so the roll lives
    // wholly under the test's settings.
    WheelPreferences prefs;
    RollBench bench { { 1000, 600 } };
    glimmerkey::pianoroll::RollViewState& view = bench.state().view;

    juce::Point<int> gridPoint (float u = 0.5f, float v = 0.5f)
    {
        const auto grid = bench.geometry().noteGridArea();
        return { (int) (grid.getX() + u * grid.getWidth()), (int) (grid.getY() + v * grid.getHeight()) };
    }
};
} // namespace

TEST_F (WheelTest, CtrlWheelZoomsAboutTheBeatUnderThePointerAndMomentumAfterItIsIgnored)
{
    view.scrollX = 8.0f;
    // Off centre, so a zoom about the middle of the grid would shift this beat and fail.
    const auto at = gridPoint (0.3f);
    const double beatBefore = bench.geometry().xToBeat ((float) at.x);
    const float zoomBefore = view.zoomX;

    bench.input().wheel (at, wheelOf (0, 0.5f), ctrl);
    EXPECT_GT (view.zoomX, zoomBefore);
    EXPECT_NEAR (bench.geometry().xToBeat ((float) at.x), beatBefore, 1e-3);

    // The trackpad's trailing momentum neither zooms nor scrolls...
    const float zoomed = view.zoomX, scrolledX = view.scrollX, scrolledY = view.scrollY;
    bench.input().wheel (at, wheelOf (0, 0.3f, true, true), ctrl);
    // Ctrl is let go while the momentum still runs: taken as a plain wheel, this event would
    // scroll the rows.
    bench.input().wheel (at, wheelOf (0, 0.3f, true, true));
    EXPECT_FLOAT_EQ (view.zoomX, zoomed);
    EXPECT_FLOAT_EQ (view.scrollX, scrolledX);
    EXPECT_FLOAT_EQ (view.scrollY, scrolledY);

    // ...until a fresh plain event, which scrolls again.
    bench.input().wheel (at, wheelOf (0, -0.2f));
    EXPECT_NE (view.scrollY, scrolledY);
}

TEST_F (WheelTest, CtrlWithASidewaysSwipeZoomsOnTheNegatedHorizontalDelta)
{
    const float zoomBefore = view.zoomX;
    bench.input().wheel (gridPoint(), wheelOf (-0.4f, 0), ctrl);
    EXPECT_GT (view.zoomX, zoomBefore);
    // The -0.4 counted as +0.4 and zoomed in; 0.8 counts as -0.8, twice as far out, so the zoom
    // ends below where it began.
    bench.input().wheel (gridPoint(), wheelOf (0.8f, 0), ctrl);
    EXPECT_LT (view.zoomX, zoomBefore);
}

TEST_F (WheelTest, AltWheelZoomsRowsAboutThePitchUnderThePointer)
{
    const auto at = gridPoint (0.5f, 0.4f);
    const double pitchBefore = bench.geometry().yToPitch ((float) at.y);
    const float zoomBefore = view.zoomY;
    bench.input().wheel (at, wheelOf (0, 0.5f), alt);
    EXPECT_GT (view.zoomY, zoomBefore);
    EXPECT_NEAR (bench.geometry().yToPitch ((float) at.y), pitchBefore, 1e-2);
}

TEST_F (WheelTest, PlainWheelScrollsRowsWithinTheirRange)
{
    const float before = view.scrollY;
    bench.input().wheel (gridPoint(), wheelOf (0, -0.5f)); // towards the user: lower pitches
    EXPECT_GT (view.scrollY, before);
    // Repeated until the limit is reached: unlike beats past the end, rows stop exactly at the
    // edge of their range, here and on the way back up.
    for (int i = 0; i < 200; ++i)
        bench.input().wheel (gridPoint(), wheelOf (0, -1.0f));
    EXPECT_FLOAT_EQ (view.scrollY, bench.geometry().rowScrollRange().getEnd());
    for (int i = 0; i < 200; ++i)
        bench.input().wheel (gridPoint(), wheelOf (0, 1.0f, true));
    EXPECT_FLOAT_EQ (view.scrollY, bench.geometry().rowScrollRange().getStart());
}

TEST_F (WheelTest, ScrollingPastTheEndMovesAQuarterOfTheExcessAndBackIsNotDamped)
{
    // zoomX tells how many times wider than the view the content is: 64 beats at zoom 4 show 16,
    // and the last left edge without overshoot is 48.
    const float visible = (float) view.contentBeats / view.zoomX;
    const float right = (float) view.contentBeats - visible;
    view.scrollX = right;

    // The view starts at the very end, so the whole step is excess: with 16 beats visible, 0.96 is
    // asked and 0.24 moved.
    const float asked = visible * 0.06f * 1.0f; // one notch of dx = -1
    bench.input().wheel (gridPoint(), wheelOf (-1.0f, 0));
    EXPECT_NEAR (view.scrollX, right + asked * 0.25f, 1e-4);

    const float past = view.scrollX;
    // Half a notch back moves its full 0.48 beats in that example, although the view starts beyond
    // the end.
    bench.input().wheel (gridPoint(), wheelOf (0.5f, 0));
    EXPECT_NEAR (view.scrollX, past - visible * 0.06f * 0.5f, 1e-4);
}

TEST_F (WheelTest, ShiftWheelScrollsBeatsAndStopsAtBarOneUnlessTheSlackIsOn)
{
    view.scrollX = 4.0f;
    bench.input().wheel (gridPoint(), wheelOf (0, 0.5f), juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    EXPECT_LT (view.scrollX, 4.0f);
    for (int i = 0; i < 50; ++i)
        bench.input().wheel (gridPoint(), wheelOf (0, 1.0f), juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    EXPECT_FLOAT_EQ (view.scrollX, 0.0f);

    prefs.prefs.viewBeforeBarOne = true;
    for (int i = 0; i < 50; ++i)
        bench.input().wheel (gridPoint(), wheelOf (0, 1.0f), juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    // The slack is a quarter of the visible beats: with 16 visible, the view can start at beat -4.
    EXPECT_FLOAT_EQ (view.scrollX, -0.25f * (float) view.contentBeats / view.zoomX);
}

TEST_F (WheelTest, PinchZoomsBothAxesWithinTheirLimitsAndIgnoresNonsense)
{
    bench.input().magnify (gridPoint(), 10.0f);
    bench.input().magnify (gridPoint(), 10.0f);
    // From 128 beats up, the limit leaves one beat in view; shorter content can go closer, 64
    // beats down to half a beat.
    EXPECT_FLOAT_EQ (view.zoomX, (float) juce::jmax (128, view.contentBeats));
    EXPECT_FLOAT_EQ (view.zoomY, 42.0f);

    const auto before = view;
    // A factor has to be finite and above zero; a NaN let into the zoom would stay there through
    // later multiplications.
    for (float bad : { 0.0f, -2.0f, std::nanf (""), INFINITY })
    {
        SCOPED_TRACE (bad);
        bench.input().magnify (gridPoint(), bad);
        EXPECT_FLOAT_EQ (view.zoomX, before.zoomX);
        EXPECT_FLOAT_EQ (view.zoomY, before.zoomY);
        EXPECT_FLOAT_EQ (view.scrollX, before.scrollX);
    }
    bench.input().magnify (gridPoint(), 0.001f);
    EXPECT_FLOAT_EQ (view.zoomX, 1.0f);
    EXPECT_FLOAT_EQ (view.zoomY, 0.5f);
    // The range is read after the pinch because the row zoom can change it, and the scroll must
    // lie inside the new one.
    const auto range = bench.geometry().rowScrollRange();
    EXPECT_GE (view.scrollY, range.getStart());
    EXPECT_LE (view.scrollY, range.getEnd());
}

TEST_F (WheelTest, AnOpenModalKeepsTheGridStillAndPerformTakesTheWheelForItsLane)
{
    const auto before = view;
    setModalOpen (bench.state(), "design", true);
    bench.input().wheel (gridPoint(), wheelOf (0, 1.0f), ctrl);
    bench.input().wheel (gridPoint(), wheelOf (0.5f, 1.0f));
    EXPECT_FLOAT_EQ (view.zoomX, before.zoomX);
    EXPECT_FLOAT_EQ (view.scrollY, before.scrollY);
    setModalOpen (bench.state(), "design", false);

    auto& take = bench.state().gesture.perform;
    bench.state().tool.tool = glimmerkey::pianoroll::toolPerform;
    take.recording = true;
    take.lane = 3;
    take.laneValue = 0.5;
    bench.input().wheel (gridPoint(), wheelOf (0, 1.0f));
    // One notch is worth 0.15 of the lane's value; ten more would reach 2.15 but stop at 1.
    EXPECT_NEAR (take.laneValue, 0.65, 1e-9);
    for (int i = 0; i < 10; ++i)
        bench.input().wheel (gridPoint(), wheelOf (0, 1.0f));
    EXPECT_DOUBLE_EQ (take.laneValue, 1.0);
    EXPECT_FLOAT_EQ (view.scrollY, before.scrollY);
}
