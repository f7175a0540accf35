// The generator dialogs' curve canvas driven with synthesised presses: adding, dragging and
// deleting points, the link toggle, and the phase and time operations the LFO dialog uses.
#include "dialogs/engines/FactoryLfoShapes.h"
#include "dialogs/widgets/WaveformCanvas.h"
#include "model/CurveEvaluation.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using dialogs::WaveformCanvas;
using test::ComponentBench;

namespace
{
struct CanvasFixture : ::testing::Test
{
    WaveformCanvas canvas;
    ComponentBench bench { canvas };
    int changes = 0;

    CanvasFixture()
    {
        canvas.setSize (400, 200);
        canvas.setVisible (true);
        canvas.onChange = [this] { ++changes; };
    }

    juce::Point<int> at (double t, double v) { return { juce::roundToInt (canvas.xOf (t)), juce::roundToInt (canvas.yOf (v)) }; }
};
} // namespace

TEST_F (CanvasFixture, PressesAddDragAndDeletePoints)
{
    canvas.setPoints (dialogs::lfoShapeFlat());
    changes = 0;
    bench.click ({ 0, 100 });
    ASSERT_EQ (canvas.points.size(), 3u);
    EXPECT_DOUBLE_EQ (canvas.points[1].time, 0.01) << "never on top of the first point";
    EXPECT_EQ (changes, 1);

    bench.drag (at (0.01, canvas.points[1].pitch), { 400, 20 });
    EXPECT_NEAR (canvas.points[1].time, 1.0 - 0.005, 1e-9) << "stops short of its neighbour";
    EXPECT_LE (canvas.points[1].pitch, canvas.rangeMax);

    bench.rightClick (at (canvas.points[1].time, canvas.points[1].pitch));
    EXPECT_EQ (canvas.points.size(), 2u);
    bench.rightClick (at (0.0, canvas.points[0].pitch));
    EXPECT_EQ (canvas.points.size(), 2u) << "the end points are never deleted";
}

TEST_F (CanvasFixture, LinkedEndsMoveTogether)
{
    canvas.setPoints (dialogs::lfoShapeSaw());
    canvas.points.back().pitch = 0.5;
    const auto link = canvas.linkButtonBounds().getCentre().roundToInt();
    bench.click (link);
    EXPECT_TRUE (canvas.linkEnds);
    EXPECT_EQ (canvas.points.back().pitch, canvas.points.front().pitch) << "switching it on copies the first value";
    bench.drag (at (0.0, canvas.points.front().pitch), { 0, canvas.getHeight() / 4 });
    EXPECT_GT (canvas.points.front().pitch, 0.2);
    EXPECT_EQ (canvas.points.back().pitch, canvas.points.front().pitch);
    EXPECT_EQ (canvas.points.front().time, 0.0) << "an end keeps its time";
}

TEST_F (CanvasFixture, PhaseShiftAndReverseKeepTheCycle)
{
    canvas.setPoints (dialogs::lfoShapeSine());
    canvas.shiftPhase (0.25);
    EXPECT_NEAR (model::evaluateLfoEnvelope (canvas.points, 0.5), 1.0, 1e-6) << "the peak moves from 0.25 to 0.5";
    EXPECT_EQ (canvas.points.front().time, 0.0);
    EXPECT_EQ (canvas.points.back().time, 1.0);
    for (double x = 0.0; x <= 1.0; x += 0.05)
        EXPECT_NEAR (model::evaluateLfoEnvelope (canvas.points, x),
                     model::evaluateLfoEnvelope (dialogs::lfoShapeSine(), std::fmod (x + 0.75, 1.0)), 0.02)
            << x;

    canvas.setPoints (dialogs::lfoShapeSaw());
    canvas.reverse();
    EXPECT_NEAR (model::evaluateLfoEnvelope (canvas.points, 0.25), model::evaluateLfoEnvelope (dialogs::lfoShapeSaw(), 0.75), 1e-9);

    std::vector<model::PitchPoint> curve = dialogs::lfoShapeSine();
    const auto size = curve.size();
    EXPECT_EQ (dialogs::splitCurveAt (curve, 0.25), 1) << "an existing point's time";
    EXPECT_EQ (curve.size(), size);
    EXPECT_EQ (dialogs::splitCurveAt (curve, 0.0), 0);
    EXPECT_EQ (dialogs::splitCurveAt (curve, 1.5), -1);
    const double before = model::evaluateLfoEnvelope (curve, 0.4);
    EXPECT_EQ (dialogs::splitCurveAt (curve, 0.4), 2);
    EXPECT_NEAR (curve[2].pitch, before, 1e-6) << "the split point lies on the curve";
}
