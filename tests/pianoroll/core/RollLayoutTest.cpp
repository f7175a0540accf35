/*
 * Pins how the roll's rectangles are worked out and hit-tested. The first two tests read layout()
 * from a RollSurface after giving it a size; the others fill a layout, a rectangle list or a strip
 * by hand and need no surface. Rectangles leave out their right and bottom edges, while the
 * transport strip includes its own.
 */
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;

TEST (RollLayout, TheCoreStepLaysOutKeysGridAndGripFromTheGeometry)
{
    RollState state;
    RollSurface surface (state);
    surface.setSize (1000, 700);
    const auto& layout = surface.layout();
    // The columns and rows meet without a gap: the ruler ends at 62 + 26 = 88, where the keys
    // start, and the keys end at x 46, where the grid starts.
    EXPECT_EQ (layout.keyColumn, juce::Rectangle<int> (0, 88, 46, (int) layout.grid.getHeight()));
    EXPECT_EQ (layout.grid.getX(), 46.0f);
    EXPECT_EQ (layout.ruler, juce::Rectangle<int> (0, 62, 1000, 26));

    const juce::Rectangle<float> noTab;
    EXPECT_FALSE (layout.hitsKeyboardResizeGrip (46.0f, 200.0f, noTab)); // the grid's first column
    EXPECT_TRUE (layout.hitsKeyboardResizeGrip (40.0f, 200.0f, noTab));
    // The same point is refused once it lies inside the tab, here x 30 to 50 and y 190 to 210: the
    // tab wins over the grip.
    EXPECT_FALSE (layout.hitsKeyboardResizeGrip (40.0f, 200.0f, { 30.0f, 190.0f, 20.0f, 20.0f }));
    EXPECT_FALSE (layout.hitsKeyboardResizeGrip (40.0f, 50.0f, noTab)); // in the header
}

TEST (RollLayout, IsRebuiltWhenTheViewMovesAndRegisteredStepsAddTargets)
{
    RollState state;
    RollSurface surface (state);
    surface.setSize (800, 600);
    surface.layoutSteps().add ("test", [] (const RollLayoutContext& c, RollLayout& layout) {
        layout.addTarget ("marker", { c.geometry.beatToX (4.0), 10.0f, 6.0f, 6.0f });
        // Shares the id with the first target but is empty, so it must neither be hit nor replace
        // the bounds that boundsOf gives.
        layout.addTarget ("marker", { 0.0f, 0.0f, 0.0f, 0.0f }, 1);
    });
    const float before = surface.layout().boundsOf ("marker").getX();
    // The scroll is written straight into the state with no call to the surface, so layout() has
    // to notice the change by itself.
    state.view.scrollX = 2.0f;
    const float after = surface.layout().boundsOf ("marker").getX();
    EXPECT_LT (after, before);
    EXPECT_EQ (surface.layout().targets.size(), 2u); // rebuilt, not appended

    const auto* hit = surface.layout().hitTest ({ after + 1.0f, 11.0f });
    ASSERT_NE (hit, nullptr);
    EXPECT_STREQ (hit->id, "marker");
    EXPECT_EQ (surface.layout().hitTest ({ 0.0f, 0.0f }), nullptr); // an empty rectangle never hits
    EXPECT_TRUE (surface.layout().boundsOf ("absent").isEmpty());
}

TEST (RollLayout, DockedPanelsCountOnlyWhileShownAndNeverUnderTheHelp)
{
    RollState state;
    RollLayout layout;
    layout.statesPanel = { 100, 100, 50, 50 };
    EXPECT_FALSE (layout.hitsDockedPanel (120, 120, state));
    state.panels.statesPanelOpen = true;
    EXPECT_TRUE (layout.hitsDockedPanel (120, 120, state));
    // 100 + 50 = 150 is the first column outside the panel.
    EXPECT_FALSE (layout.hitsDockedPanel (150, 120, state));
    state.panels.helpShown = true;
    EXPECT_FALSE (layout.hitsDockedPanel (120, 120, state));
}

TEST (RollLayout, AnyRectContainsTreatsRightAndBottomEdgesAsOutside)
{
    const std::vector<juce::Rectangle<float>> rects { { 0.0f, 0.0f, 10.0f, 10.0f } };
    EXPECT_TRUE (anyRectContains (rects, { 0.0f, 0.0f }));
    EXPECT_FALSE (anyRectContains (rects, { 10.0f, 5.0f }));
    EXPECT_FALSE (anyRectContains (rects, { 5.0f, 10.0f }));
    EXPECT_FALSE (anyRectContains ({}, { 1.0f, 1.0f }));
}

TEST (RollLayout, TransportStripContainsItsButtonRow)
{
    // Three buttons of 20 with gaps of 4 between them, starting at (100, 10), with no gap after
    // the last. The bottom limit is 10 + 16 = 26, so 26 is inside and 27 is not.
    TransportStripLayout strip { 20.0f, 16.0f, 4.0f, 100.0f, 10.0f, 3 };
    EXPECT_TRUE (strip.contains (100.0f, 10.0f));
    EXPECT_TRUE (strip.contains (168.0f, 26.0f)); // 100 + 3 x 24 - 4
    EXPECT_FALSE (strip.contains (168.5f, 20.0f));
    EXPECT_FALSE (strip.contains (120.0f, 27.0f));
}
