// The navigation strip and its floating popup under the mouse: the arrows, jumps, the view
// frame's drags, undocking, docking, moving and resizing the popup, and what following the
// playback swallows.

#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/press/NavigationInput.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// The bounds come from the surface's current layout, looked up by id, so a test that has changed
// the view or the panels renders again before it asks for a box.
juce::Rectangle<float> navBox (RollBench& bench, const char* id)
{
    return bench.roll().surface().layout().boundsOf (id);
}

// Press and release on the same whole pixel, so the strip sees a click and not a drag.
void clickNav (RollBench& bench, juce::Point<float> at)
{
    bench.pressAt (at.roundToInt());
    bench.release();
}
} // namespace

TEST (NavigationInput, ArrowsStepAndTheOverviewJumps)
{
    RollBench bench ({ 1000, 600 });
    bench.render();
    auto& view = bench.state().view;
    ASSERT_FALSE (navBox (bench, "navArrowRight").isEmpty());
    // One arrow click steps four beats. Starting at 4 shows both directions as 4 to 8 and back to
    // 4, without the left step ending at the song's start.
    view.scrollX = 4.0f;
    clickNav (bench, navBox (bench, "navArrowRight").getCentre());
    EXPECT_FLOAT_EQ (view.scrollX, 8.0f);
    clickNav (bench, navBox (bench, "navArrowLeft").getCentre());
    EXPECT_FLOAT_EQ (view.scrollX, 4.0f);

    // The overview's right end: the view ends at the song's end.
    const auto bar = navBox (bench, "navBar");
    const auto g = bench.geometry();
    clickNav (bench, { bar.getRight() - 19.0f, bar.getCentreY() });
    EXPECT_NEAR (view.scrollX, g.contentBeats() - g.visibleBeatCount(), 0.2f);
    // Following the playback: nothing scrolls.
    bench.state().tool.followMode = 1;
    bench.state().transport.playing = true;
    // The view now stands at the song's end, so the left arrow and a click near the overview's
    // left end would both move it if they still answered. An unchanged scroll therefore means that
    // both were swallowed.
    const float before = view.scrollX;
    clickNav (bench, navBox (bench, "navArrowLeft").getCentre());
    clickNav (bench, { bar.getX() + 30.0f, bar.getCentreY() });
    EXPECT_FLOAT_EQ (view.scrollX, before);
}

TEST (NavigationInput, TheFrameDragsTheViewAndItsEdgeZooms)
{
    RollBench bench ({ 1000, 600 });
    bench.render();
    auto& view = bench.state().view;
    view.scrollX = 8.0f;
    bench.render();
    const auto frame = navigationInput::frameRect (bench.roll().context());
    const auto minimap = navBox (bench, "navMinimap");
    ASSERT_FALSE (frame.isEmpty());
    // The minimap's width stands for the whole content, so one pixel of drag is the content's
    // beats divided by that width. The drag below covers 20 pixels and must scroll by 20 times
    // this.
    const float beatsPerPixel = (float) bench.geometry().contentBeats() / minimap.getWidth();
    const auto middle = frame.getCentre().roundToInt();
    bench.pressAt (middle);
    bench.dragToPoint (middle + juce::Point<int> (20, 0));
    EXPECT_NEAR (view.scrollX, 8.0f + 20.0f * beatsPerPixel, 0.05f);
    bench.release();

    // Pulling the right edge left narrows the view (zooms in); within 2 beats of the left, nothing.
    bench.render();
    const auto f2 = navigationInput::frameRect (bench.roll().context());
    const float zoom = view.zoomX;
    // One pixel inside the right edge, so the press takes hold of the edge and not the middle,
    // which would scroll instead.
    const juce::Point<int> edge ((int) f2.getRight() - 1, (int) f2.getCentreY());
    bench.pressAt (edge);
    bench.dragToPoint ({ (int) (f2.getX() + f2.getWidth() * 0.5f), edge.y });
    // Half the frame's width shows about half the beats, which is about twice the zoom. The factor
    // 1.5 leaves room for whole-pixel rounding.
    EXPECT_GT (view.zoomX, zoom * 1.5f);
    const float zoomed = view.zoomX;
    // A pull that goes too far is ignored, not clamped: the zoom keeps the value of the last step
    // that was accepted.
    bench.dragToPoint ({ (int) f2.getX() + 1, edge.y }, juce::ModifierKeys::leftButtonModifier, 1);
    EXPECT_FLOAT_EQ (view.zoomX, zoomed);
    bench.release();
}

TEST (NavigationInput, UndockMoveResizeAndDockThePopup)
{
    RollBench bench ({ 1000, 600 });
    bench.render();
    auto& panels = bench.state().panels;
    clickNav (bench, navBox (bench, "navCorner").getCentre());
    ASSERT_TRUE (panels.navFloating);
    EXPECT_EQ (bench.state().header.navStripHeight, 0);
    bench.render();
    // A reference, so the checks after each drag read the live rectangle, while P and Q below are
    // copies taken before their drags.
    auto& popup = bench.state().navigation.popup;
    const auto grid = bench.geometry().noteGridArea();
    EXPECT_FLOAT_EQ (popup.getY(), grid.getY() + 8.0f);

    // Moved by its title bar.
    const auto P = navBox (bench, "navPopup");
    const juce::Point<int> title ((int) P.getX() + 30, (int) P.getY() + 8);
    bench.pressAt (title);
    bench.dragToPoint (title + juce::Point<int> (-40, 25));
    bench.release();
    EXPECT_FLOAT_EQ (popup.getX(), P.getX() - 40.0f);
    EXPECT_FLOAT_EQ (popup.getY(), P.getY() + 25.0f);

    // Resized by its corner, within 200..800 x 120..500.
    bench.render();
    const auto Q = navBox (bench, "navPopup");
    const juce::Point<int> corner ((int) Q.getRight() - 3, (int) Q.getBottom() - 3);
    bench.pressAt (corner);
    // The offset asks for a popup of 1000 x 50 whatever its present size, as width + (1000 -
    // width) is 1000. Both sides pass a limit, giving 800 x 120.
    bench.dragToPoint (corner + juce::Point<int> (1000 - (int) Q.getWidth(), 50 - (int) Q.getHeight()));
    bench.release();
    EXPECT_FLOAT_EQ (popup.getWidth(), 800.0f);
    EXPECT_FLOAT_EQ (popup.getHeight(), 120.0f);

    // Resizing has moved the popup's controls, so the dock button is looked up in a fresh layout.
    bench.render();
    clickNav (bench, navBox (bench, "navDock").getCentre());
    EXPECT_FALSE (panels.navFloating);
    EXPECT_EQ (bench.state().header.navStripHeight, 22);
}

TEST (NavigationInput, HoverHighlightsTheArrowUnderThePointer)
{
    RollBench bench ({ 1000, 600 });
    bench.render();
    bench.moveToPoint (navBox (bench, "navArrowLeft").getCentre().roundToInt());
    // The value is the arrow's direction: -1 for left, 1 for right and 0 for neither, which the
    // bar restores.
    EXPECT_EQ (bench.state().navigation.hoveredArrow, -1);
    bench.moveToPoint (navBox (bench, "navArrowRight").getCentre().roundToInt());
    EXPECT_EQ (bench.state().navigation.hoveredArrow, 1);
    bench.moveToPoint (navBox (bench, "navBar").getCentre().roundToInt());
    EXPECT_EQ (bench.state().navigation.hoveredArrow, 0);
}
