// The modulation-curve editor and its canvas, rendered and clicked headlessly.
#include "dialogs/triggers/ModCurveEditor.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::ModCurveEditor;
using test::ComponentBench;

namespace
{
// The editor sits inside a parent because dragging its header moves it there. The bench is
// attached to the editor itself, so all mouse positions are in the editor's own coordinates.
struct CurveEditorFixture : ::testing::Test
{
    juce::Component parent;
    ModCurveEditor editor { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    ComponentBench bench { editor };
    int changes = 0;

    CurveEditorFixture()
    {
        parent.setSize (800, 800);
        parent.addAndMakeVisible (editor);
        editor.setBounds (100, 100, 370, 410);
        editor.onChange = [this] { ++changes; };
    }

    // Loads a route as the owner would and paints it, so that the preset rectangles and the canvas
    // match the new range. Without a curve argument the route has no points of its own.
    void load (int target, double lo, double hi, std::vector<model::AutomationPoint> curve = {})
    {
        processor::TriggerModRoute route;
        route.target = target;
        route.outMin = lo;
        route.outMax = hi;
        route.curve = std::move (curve);
        editor.setRoute (route, target);
        bench.render();
    }

    void clickPreset (int index) { bench.click (editor.presetRects[(std::size_t) index].getCentre().toInt()); }
};
} // namespace

TEST_F (CurveEditorFixture, StepsFollowThePitchRange)
{
    struct Case
    {
        int target;
        double lo, hi;
        std::size_t points;
    };
    // Each step takes two points and one more closes the curve. Pitch, target 1, uses one step per
    // semitone, but at least 2 and at most 48: a range of 24 gives 49 points, 1 gives 5 and 80
    // gives 97. Other targets always use 8 steps, so 17 points, even for the same -12 to 12.
    const Case cases[] = { { 1, -12, 12, 49 }, { 1, -0.5, 0.5, 5 }, { 1, -40, 40, 97 }, { 2, 0, 127, 17 }, { 4, -12, 12, 17 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hi);
        load (c.target, c.lo, c.hi);
        EXPECT_EQ (changes, 0) << "loading a route is no edit";
        clickPreset (3);
        EXPECT_EQ (editor.points().size(), c.points);
        EXPECT_EQ (changes, 1);
        // Reset for the next row, whose load must again report nothing.
        changes = 0;
    }
}

TEST_F (CurveEditorFixture, PitchRangeShowsSemitonesAndItsGrid)
{
    load (1, -12, 12);
    EXPECT_EQ (editor.unitSuffix(), " st");
    // One row per semitone: 24 from -12 to 12, and 36 once the maximum becomes 24. Ranges without
    // semitones get 8 rows.
    EXPECT_EQ (editor.canvas.gridRows, 24);
    EXPECT_EQ (editor.points().size(), 2u) << "an empty curve opens as the straight line";
    // The synchronous notification runs the label's listener before setText() returns, so the new
    // range can be checked at once.
    editor.maxLabel.setText ("24", juce::sendNotificationSync);
    EXPECT_EQ (editor.outMax, 24.0);
    EXPECT_EQ (editor.canvas.gridRows, 36);
    EXPECT_EQ (changes, 1);
    editor.minLabel.setText ("abc", juce::sendNotificationSync);
    EXPECT_EQ (editor.outMin, 0.0) << "text that is no number reads as 0";
    load (3, 0, 127);
    EXPECT_EQ (editor.unitSuffix(), "");
    EXPECT_EQ (editor.canvas.gridRows, 8);
}

TEST_F (CurveEditorFixture, ReadoutShowsOutputOrOffset)
{
    load (1, -12, 12);
    editor.overrideMode = false;
    // In offset mode the readout shows the distance from the output at the anchor. The straight
    // line gives 0 at 0.5, so full input reads 12 - 0 = +12.0.
    editor.anchor = 0.5;
    EXPECT_EQ (editor.readout (0.5), "In: 0.50  Offset: +0.0 st");
    EXPECT_EQ (editor.readout (1.0), "In: 1.00  Offset: +12.0 st");
    EXPECT_EQ (editor.readout (0.0), "In: 0.00  Offset: -12.0 st");

    load (2, 0, 127);
    clickPreset (1); // Invert
    editor.overrideMode = true;
    EXPECT_EQ (editor.readout (0.0), "In: 0.00  Out: 127.0");
    EXPECT_EQ (editor.readout (7.0), "In: 1.00  Out: 0.0") << "the input is clamped";

    // The live marker is drawn in green where the input sits on the curve.
    editor.currentInput = [] { return 0.0; };
    const auto image = bench.render();
    const auto c = editor.canvas.getBounds();
    // With the curve inverted, input 0 gives the highest output, so the marker belongs at the top
    // left. The strip covers nine pixels around the left edge and the upper fifth of the canvas.
    const auto top = juce::Rectangle<int> (c.getX() - 4, c.getY(), 9, c.getHeight() / 5);
    EXPECT_GT (ComponentBench::countPixels (image, top, [] (juce::Colour p) { return p.getGreen() > 150 && p.getRed() < 100; }), 5);
}

TEST_F (CurveEditorFixture, TheHeaderDragsThePanelAndTheCanvasEdits)
{
    load (2, 0, 127);
    bench.drag ({ 60, 20 }, { 90, 50 });
    // (The bench's drag points are in the moving panel's own coordinates: only the direction holds.)
    const auto moved = editor.getPosition();
    EXPECT_GT (moved.x, 100);
    EXPECT_GT (moved.y, 100);
    // A press on the canvas adds a point instead of moving the panel.
    const auto c = editor.canvas.getBounds();
    bench.click (c.getCentre());
    EXPECT_EQ (editor.getPosition(), moved);
    ASSERT_EQ (editor.points().size(), 3u);
    EXPECT_NEAR (editor.points()[1].time, 0.5, 0.01);
    // A right click on the point just added removes it, leaving the two ends.
    bench.rightClick (c.getCentre());
    EXPECT_EQ (editor.points().size(), 2u);
    // The two ends always stay.
    const auto end = juce::Point<float> (editor.canvas.xOf (1.0), editor.canvas.yOf (1.0)).toInt() + c.getPosition();
    bench.rightClick (end);
    EXPECT_EQ (editor.points().size(), 2u);
    // Only the added and the removed point count. Moving the panel and the refused removal of an
    // end report nothing.
    EXPECT_EQ (changes, 2);
}

TEST_F (CurveEditorFixture, ApplyAndCancelReachTheOwner)
{
    int applied = 0, cancelled = 0;
    // Local counters are captured by reference, so these callbacks are valid only while the test
    // body runs.
    editor.onApply = [&] { ++applied; };
    editor.onCancel = [&] { ++cancelled; };
    load (1, -12, 12);
    bench.click (editor.applyRect.getCentre().toInt());
    bench.click (editor.cancelRect.getCentre().toInt());
    EXPECT_EQ (applied, 1);
    EXPECT_EQ (cancelled, 1);
}
