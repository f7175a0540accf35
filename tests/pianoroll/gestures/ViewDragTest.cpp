// The middle button's drag of the view: panning with the pointer, giving way past the song's end,
// and zooming with Ctrl.

#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollTimeline.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
const juce::ModifierKeys middleButton = juce::ModifierKeys::middleButtonModifier;
}

TEST (ViewDrag, TheMiddleButtonPansWithThePointer)
{
    // The pan is checked against the view as it stood before the press. `view` is a reference and
    // moves with the drag, so the starting scroll and the scale are copied first.
    RollBench bench ({ 1000, 600 });
    bench.showAround (8.0, 60.0);
    bench.render();
    auto& view = bench.state().view;
    const float beat0 = view.scrollX, row0 = view.scrollY;
    const float ppb = bench.geometry().pixelsPerBeat(), rowH = bench.geometry().rowHeight();
    const auto from = bench.pointAt (12.0, 60.0);
    bench.pressAt (from, middleButton);
    // 60 px left and 30 px down. The content follows the pointer, so the view scrolls on by 60 /
    // ppb beats and back by 30 / rowH rows.
    bench.dragToPoint (from + juce::Point<int> (-60, 30), middleButton);
    EXPECT_NEAR (view.scrollX, beat0 + 60.0f / ppb, 1.0e-3f);
    EXPECT_NEAR (view.scrollY, row0 - 30.0f / rowH, 1.0e-3f);
    bench.release();
    // Moving the view is not an edit, so it leaves no undo step.
    EXPECT_EQ (bench.undoDepth(), 0);
}

TEST (ViewDrag, PastTheSongsEndTheViewGivesWay)
{
    RollBench bench ({ 1000, 600 });
    bench.render();
    auto& view = bench.state().view;
    // The last scroll position that still ends at the song's end, or 0 when the whole song fits in
    // the view. It is worked out anew on each call, from the geometry of that moment.
    const auto endOfScroll = [&bench] {
        return juce::jmax (0.0f, timeline::scrollEndBeat (bench.roll().context()) - bench.geometry().visibleBeatCount());
    };
    view.scrollX = endOfScroll();
    bench.render();
    const float atPress = view.scrollX, most = endOfScroll(), ppb = bench.geometry().pixelsPerBeat();
    const auto from = bench.pointAt (atPress + 10.0, 60.0);
    bench.pressAt (from, middleButton);
    bench.dragToPoint (from + juce::Point<int> (-200, 0), middleButton, 1);
    // `target` is where a plain pan would land; past `base` only a quarter of the way is given. At
    // 40 px per beat, say, 200 px ask for 5 beats and the view moves 1.25.
    const float target = atPress + 200.0f / ppb, base = juce::jmax (atPress, most);
    EXPECT_NEAR (view.scrollX, base + (target - base) * 0.25f, 1.0e-3f);
    EXPECT_LT (view.scrollX, target - 1.0f);
    // Back again at once.
    bench.dragToPoint (from + juce::Point<int> (100, 0), middleButton, 1);
    // The pointer is now 100 px right of the press. The scroll counts from the press, so nothing
    // of the resisted pull is left over to take back first.
    EXPECT_NEAR (view.scrollX, atPress - 100.0f / ppb, 1.0e-3f);
    bench.release();
}

TEST (ViewDrag, CtrlZoomsAboutThePressPoint)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (8.0, 60.0);
    bench.render();
    auto& view = bench.state().view;
    const float zoomX = view.zoomX, zoomY = view.zoomY;
    const auto from = bench.pointAt (12.0, 60.0);
    const auto ctrlMiddle = middleButton.withFlags (juce::ModifierKeys::ctrlModifier);
    bench.pressAt (from, ctrlMiddle);
    bench.dragToPoint (from + juce::Point<int> (80, 0), ctrlMiddle);
    EXPECT_GT (view.zoomX, zoomX);
    // A purely sideways drag must leave the row zoom alone.
    EXPECT_NEAR (view.zoomY, zoomY, 1.0e-4f);
    // The sideways distance stays at 80 px, so the 60 px upwards are all that is new, and they
    // enlarge the rows.
    bench.dragToPoint (from + juce::Point<int> (80, -60), ctrlMiddle);
    EXPECT_GT (view.zoomY, zoomY);
    bench.release();
}

TEST (ViewDrag, ZoomingByDragStopsAtItsLimitsBothWays)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (8.0, 60.0);
    bench.render();
    auto& view = bench.state().view;
    const auto ctrlMiddle = middleButton.withFlags (juce::ModifierKeys::ctrlModifier);
    const auto from = bench.pointAt (12.0, 60.0);
    // The closest beat zoom grows with the content but is never under 128: 64 beats of content
    // give 128, 300 give 300.
    const float most = std::max ((float) view.contentBeats, 128.0f);
    // Far in, then far out, each as one drag of many steps.
    for (const auto& [dx, dy] : { std::pair<int, int> { 4000, -4000 }, std::pair<int, int> { -4000, 4000 } })
    {
        bench.pressAt (from, ctrlMiddle);
        // Each step adds 200 px on both axes, up to 4000 px at i = 20, far more than the limits
        // let through.
        for (int i = 1; i <= 20; ++i)
            bench.dragToPoint (from + juce::Point<int> (dx * i / 20, dy * i / 20), ctrlMiddle, 1);
        bench.release();
        EXPECT_GE (view.zoomX, 1.0f);
        EXPECT_LE (view.zoomX, most);
        EXPECT_GE (view.zoomY, 0.5f);
        EXPECT_LE (view.zoomY, 42.0f);
    }
    // The last drag went left and down, so both axes must sit exactly on their lower limits.
    EXPECT_FLOAT_EQ (view.zoomX, 1.0f) << "all the way out shows the whole timeline";
    EXPECT_FLOAT_EQ (view.zoomY, 0.5f);
}

TEST (ViewDrag, ZoomingFlashesTheZoomCursorOfItsMainAxisUntilItPauses)
{
    RollBench bench ({ 1000, 600 });
    bench.showAround (8.0, 60.0);
    bench.render();
    const auto ctrlMiddle = middleButton.withFlags (juce::ModifierKeys::ctrlModifier);
    const auto from = bench.pointAt (12.0, 60.0);
    bench.moveToPoint (from);
    const auto before = bench.roll().getMouseCursor();
    // The flash could not be told from the resting cursor if the roll already showed this one
    // here.
    ASSERT_NE (before, juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));

    bench.pressAt (from, ctrlMiddle);
    bench.dragToPoint (from + juce::Point<int> (60, 10), ctrlMiddle, 1);
    EXPECT_EQ (bench.roll().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    // This step goes 5 px across and 60 px up, so it is vertical, though the whole drag since the
    // press (65 across, 50 up) is still mostly sideways.
    bench.dragToPoint (from + juce::Point<int> (65, -50), ctrlMiddle, 1);
    EXPECT_EQ (bench.roll().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor))
        << "each step shows the axis that step zoomed most";

    // Held still with the button down: the zoom cursor stays for 450 ms after the last step, then the
    // cursor it covered comes back.
    bench.tick (13);
    EXPECT_EQ (bench.roll().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    bench.tick (2);
    EXPECT_EQ (bench.roll().getMouseCursor(), before);

    // A zoom released before its flash ran out leaves the release's cursor in place.
    bench.dragToPoint (from + juce::Point<int> (140, -50), ctrlMiddle, 1);
    bench.release();
    const auto afterRelease = bench.roll().getMouseCursor();
    // Twenty ticks are well past the flash's time: its end must not bring back the cursor from
    // before the zoom.
    bench.tick (20);
    EXPECT_EQ (bench.roll().getMouseCursor(), afterRelease);
}
