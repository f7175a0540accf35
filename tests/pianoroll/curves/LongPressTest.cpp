// Holding a curve handle still for 400 ms toggles its point's handles between linked and
// independent; a move of more than 3 px during the hold drops it, a smaller one is ignored.
#include "engines/FactoryLfoShapes.h"
#include "model/CurvePoints.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/HandleHolds.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;

namespace longpresstest
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys shiftLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

/** A note (60, beats 4..6) whose middle point has linked handles; where its out handle is drawn. */
struct HeldHandle
{
    RollBench bench { { 1000, 600 } };
    int id = -1;
    juce::Point<int> handle;

    // The note is 2 beats long and handle offsets are fractions of its length across and rows up,
    // so the out handle (0.1, 1.0) lies 0.2 beats right of the point at beat 5 and one row above
    // it. The view is set and ticked before the geometry is read, so the pixel position matches
    // what the presses meet.
    HeldHandle()
    {
        bench.showAround (3.0, 60.0);
        id = bench.addNote (60, 4.0, 2.0);
        std::vector<PitchPoint> points (3);
        points[1].time = 0.5;
        // The in handle is the exact mirror of the out handle and `broken` stays unset, so the
        // point starts linked and the first toggle must make it independent.
        points[1].handleInX = -0.1;
        points[1].handleInY = -1.0;
        points[1].handleOutX = 0.1;
        points[1].handleOutY = 1.0;
        points[2].time = 1.0;
        bench.sequence().setPitchPoints (id, points);
        bench.state().selection.points.insert (id, 1);
        bench.tick();
        const auto g = bench.geometry();
        const auto p = bench.pointAt (5.0, 60.0);
        // Screen y grows downwards, so a handle one row up is taken off the point's y.
        handle = { p.x + (int) std::lround (g.pixelsPerBeat() * 2.0 * 0.1), p.y - (int) std::lround (g.rowHeight()) };
    }
    // Reads the note afresh at each call, so a test sees the point as it is after the last press,
    // drag or tick.
    PitchPoint middle() { return bench.note (id)->pitchPoints.at (1); }
};

TEST (LongPress, HeldFourHundredMillisecondsTogglesTheHandles)
{
    struct Case
    {
        const char* what;
        juce::ModifierKeys mods;
        int heldMs;
        bool toggled;
    };
    const Case cases[] = {
        { "399 ms", left, 399, false },
        { "400 ms", left, 400, true },
        { "Shift never arms the hold", shiftLeft, 800, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HeldHandle h;
        h.bench.pressAt (h.handle, c.mods);
        // The clock stops one tick short and the tick adds the rest: 399 becomes 366 + 33, just
        // under the limit, and 400 becomes 367 + 33, exactly on it.
        h.bench.clock().ms += (std::uint32_t) c.heldMs - 33;
        h.bench.tick(); // one timer tick, 33 ms later
        EXPECT_EQ (h.middle().broken, c.toggled);
        // Compared with the expected outcome both ways: a hold that toggles nothing must not show
        // the message either.
        EXPECT_EQ (h.bench.toast() == "Handles independent", c.toggled);
        h.bench.release();
    }
}

/** Counts the repaints the roll asks for while it is installed (it paints nothing itself). */
struct RepaintCounter : juce::CachedComponentImage
{
    // Points at an int in the test body, so the counter has to be taken off the roll before that
    // int goes out of scope.
    int* count;
    explicit RepaintCounter (int* c) : count (c) {}
    void paint (juce::Graphics&) override {}
    // Returning true lets the repaint carry on as it would without a cached image; the counter
    // listens and holds nothing back.
    bool invalidateAll() override { ++*count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++*count; return true; }
    void releaseResources() override {}
};

TEST (LongPress, TheRingClosesOnTheTimerWithThePointerStill)
{
    HeldHandle h;
    h.bench.pressAt (h.handle);
    const auto pressedAt = h.bench.clock().ms;
    // The two samples lie 11.2 px right and left of the handle, at 3 and 9 o'clock on the ring. An
    // arc running clockwise from 12 to 6 covers the first and leaves the second alone.
    const auto ringRadius = 6.0f + 5.2f;
    const auto right = h.handle.toFloat() + juce::Point<float> { ringRadius, 0.0f };
    // A point here, which hides the modifier keys named `left` for the rest of this test.
    const auto left = h.handle.toFloat() - juce::Point<float> { ringRadius, 0.0f };
    const auto pixel = [] (const juce::Image& image, juce::Point<float> p) { return image.getPixelAt ((int) p.x, (int) p.y); };
    // Rendered after the press but before any time passes, so a changed pixel later comes from the
    // ring and not from the look of a pressed handle.
    const auto before = h.bench.render();

    // Nothing else moves: only the hold's own tick can ask for the frame that shows the ring.
    int repaints = 0;
    // The roll takes ownership of the counter, which is why nothing here deletes it.
    h.bench.roll().setCachedComponentImage (new RepaintCounter (&repaints));
    repaints = 0; // installing it asks for one
    // The tick's own 33 ms bring the hold to 260 ms, still short of 400, so the handles must be
    // linked when the second image is taken.
    h.bench.clock().ms = pressedAt + 260 - 33;
    h.bench.tick();
    // Deletes the counter, and does so before the next render because its paint draws nothing. The
    // repaint this asks for comes too late to be counted.
    h.bench.roll().setCachedComponentImage (nullptr);
    EXPECT_GT (repaints, 0) << "a tick while the hold waits repaints the roll";

    // Half way through the wait the arc has run from 12 o'clock round the right side to 6.
    const auto half = h.bench.render();
    EXPECT_NE (pixel (half, right), pixel (before, right)) << "the right half is drawn";
    EXPECT_EQ (pixel (half, left), pixel (before, left)) << "the left half is not yet";
    EXPECT_FALSE (h.middle().broken);
    h.bench.release();
}

TEST (LongPress, ASmallMoveIsIgnoredAndALargerOneDropsTheHold)
{
    {
        SCOPED_TRACE ("3 px");
        HeldHandle h;
        h.bench.pressAt (h.handle);
        h.bench.dragToPoint (h.handle + juce::Point<int> { 3, 0 }, left, 1);
        EXPECT_NEAR (h.middle().handleOutX, 0.1, 1e-9) << "the drag is swallowed while the hold waits";
        // Thirteen ticks of 33 ms make 429 ms, the first count to pass 400; twelve would stop at
        // 396.
        h.bench.tick (13);
        EXPECT_TRUE (h.middle().broken);
        h.bench.release();
    }
    {
        SCOPED_TRACE ("4 px");
        HeldHandle h;
        h.bench.pressAt (h.handle);
        h.bench.dragToPoint (h.handle + juce::Point<int> { 4, 0 }, left, 1);
        // The same wait as in the 3 px case, so the one extra pixel is all that decides between a
        // toggle and a drag.
        h.bench.tick (13);
        EXPECT_FALSE (h.middle().broken) << "the hold was dropped";
        EXPECT_GT (h.middle().handleOutX, 0.1) << "and the handle follows the drag";
        // The handles were not made independent, so the in handle still mirrors the dragged one.
        EXPECT_NEAR (h.middle().handleInX, -h.middle().handleOutX, 1e-9);
        h.bench.release();
    }
}

// The lane ends at 1, so at value 0.9 an out handle rising 0.3 would reach 1.2 and is cut to 0.1.
// The in handle mirrors the 0.3 from before the cut: 0.9 - 0.3 = 0.6 lies inside the lane and
// stays. Linked handles can therefore differ in height near an edge.
TEST (LongPress, LinkingALanePointKeepsThePressedSideAndHoldsBothEndsInTheLane)
{
    glimmerkey::model::AutomationPoint p;
    p.value = 0.9;
    p.broken = true;
    p.handleOutX = 0.2;
    p.handleOutY = 0.3;
    p.handleInX = -0.1;
    p.handleInY = 0.05;
    // The false says that the out handle is the pressed side, the one whose values win. The result
    // tells whether the handles are linked after the call.
    EXPECT_TRUE (glimmerkey::pianoroll::holds::toggleLaneHandleLink (p, false));
    EXPECT_FALSE (p.broken);
    EXPECT_NEAR (p.handleOutY, 0.1, 1e-12);
    EXPECT_NEAR (p.handleInY, -0.3, 1e-12);
    EXPECT_NEAR (p.handleInX, -0.2, 1e-12);
    EXPECT_FALSE (glimmerkey::pianoroll::holds::toggleLaneHandleLink (p, false));
    EXPECT_TRUE (p.broken);
    EXPECT_NEAR (p.handleOutY, 0.1, 1e-12) << "letting go changes no handle";
}
} // namespace longpresstest

namespace longpresstest
{
// The hold must do more than change the point: an LFO riding on the curve has to be worked out
// again from the relinked shape. The test gives the note such an LFO with no generated points,
// lets a hold run out, and looks for the points afterwards.
TEST (LongPress, HeldOnAPressureHandleItRefitsTheNotesPressureLfo)
{
    RollBench bench { { 1000, 600 } };
    bench.showAround (3.0, 60.0);
    const int id = bench.addNote (60, 4.0, 2.0);
    std::vector<glimmerkey::model::AutomationPoint> pressure (3);
    pressure[0].value = 0.2;
    pressure[1].time = 0.5;
    pressure[1].value = 0.6;
    pressure[1].broken = true;
    pressure[1].handleOutX = 0.1;
    pressure[1].handleOutY = 0.2;
    pressure[1].handleInX = -0.05;
    pressure[1].handleInY = 0.3;
    pressure[2].time = 1.0;
    pressure[2].value = 0.2;
    bench.sequence().setPressurePoints (id, pressure);
    // An LFO over the whole lane whose drawn points are stale: nothing refitted it yet.
    auto note = *bench.note (id);
    // The anchors are indices into the three pressure points, so 0 to 2 spans the lane and
    // includes the point that gets relinked.
    glimmerkey::model::ExpressionLfo lfo;
    lfo.type = 0;
    lfo.startAnchor = 0;
    lfo.endAnchor = 2;
    lfo.depth = 0.1;
    lfo.shapePoints = glimmerkey::engines::lfoShapeSine();
    note.expressionLfos = { lfo };
    bench.sequence().replaceNotes ({ note });
    bench.sequence().clearHistory();
    bench.tick();

    // What a plain press on the point's out handle in the pressure lane arms.
    auto& state = bench.state();
    state.panels.expression.laneKind = 1;
    state.hover.expressionPoint = { id, 1 };
    // The hold is written straight into the gesture state, naming the note and its point 1, with
    // the present clock time as its start. The 400 ms added below and the tick's own 33 carry it
    // past the limit.
    state.gesture.hold = { 3, id, 1, false, false, bench.clock().ms, 0.0f, 0.0f };
    bench.clock().ms += 400;
    bench.tick();

    const auto after = *bench.note (id);
    EXPECT_FALSE (after.pressurePoints[1].broken);
    // The out handle's 0.2 is mirrored to -0.2 in place of the old 0.3. Around value 0.6 the ends
    // reach 0.8 and 0.4, so the lane's edges cut neither.
    EXPECT_NEAR (after.pressurePoints[1].handleInY, -0.2, 1e-12) << "the pressed out handle kept, the in handle its mirror";
    EXPECT_EQ (bench.toast(), "Handles linked");
    ASSERT_EQ (after.expressionLfos.size(), 1u);
    EXPECT_FALSE (after.expressionLfos[0].generatedPoints.empty()) << "the LFO follows the relinked curve";
    // The first anchor's pressure value, which the refit has to read from the curve.
    EXPECT_NEAR (after.expressionLfos[0].startValue, 0.2, 1e-9);
}
} // namespace longpresstest
