// The playback mode box at the roll's foot: its bounds in both states, the click near its top
// that opens and closes it, and the AUTO and TRIGGER it offers while open.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/press/PlaybackModeBox.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSettings.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cstring>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace box = glimmerkey::pianoroll::playbackModeBox;

namespace playbackmodebox
{
TEST (PlaybackModeBox, ItsBottomStaysEightPixelsAboveTheRollsInBothStates)
{
    for (const bool expanded : { false, true })
    {
        SCOPED_TRACE (expanded);
        const auto r = box::bounds (1000, 600, expanded);
        EXPECT_EQ (r.getBottom(), 592);
        EXPECT_EQ (r.getWidth(), 280);
        EXPECT_EQ (r.getHeight(), expanded ? 100 : 22);
        EXPECT_EQ (r.getX(), 360);
    }
}

TEST (PlaybackModeBox, ItIsThereInAutoModeToOpenAndOffersAutoAndTrigger)
{
    RollBench::Options options;
    options.withProcessor = true;
    RollBench bench (options);
    auto& state = bench.roll().registries().folderStates.get<pr::PlaybackModeBoxState>();
    auto& settings = bench.processor()->processorSettings();
    const auto geo = bench.geometry();

    // In AUTO mode the strip stands at the foot; a click near its top opens it.
    ASSERT_EQ (bench.state().tool.playbackMode, 0);
    auto strip = box::bounds (geo.width(), geo.height(), false);
    EXPECT_TRUE (bench.paintReport().contains ("drawPlaybackModeBox"));
    glimmerkey::test::writeReviewPicture (bench.render(), "playback-mode-box-collapsed.png");
    bench.pressAt ({ strip.getCentreX(), strip.getY() + 5 });
    bench.release();
    ASSERT_TRUE (state.expanded) << "the box is reached from AUTO mode";
    const auto open = box::bounds (geo.width(), geo.height(), true);
    bench.moveToPoint (box::modeButton (open, 1).getCentre());
    glimmerkey::test::writeReviewPicture (bench.render(), "playback-mode-box-expanded.png");
    EXPECT_EQ (bench.state().hover.controlHint, "Trigger Mode  |  Play MIDI notes on your keyboard to start/stop playback from cue points");

    bench.pressAt (box::modeButton (open, 1).getCentre());
    bench.release();
    EXPECT_EQ (bench.state().tool.playbackMode, 1);
    EXPECT_TRUE (settings.triggerEnabled.load());
    EXPECT_EQ (settings.playbackMode.load(), 1);
    bench.pressAt (box::modeButton (open, 0).getCentre());
    bench.release();
    EXPECT_EQ (bench.state().tool.playbackMode, 0);
    EXPECT_FALSE (settings.triggerEnabled.load());

    // A press elsewhere on the open card is its own (nothing under it sees it); one at its top
    // closes it.
    const int notesBefore = bench.sequence().noteCount();
    bench.pressAt ({ open.getX() + 20, open.getBottom() - 10 });
    bench.release();
    EXPECT_EQ (bench.sequence().noteCount(), notesBefore);
    EXPECT_TRUE (state.expanded);
    bench.pressAt ({ open.getCentreX(), open.getY() + 4 });
    bench.release();
    EXPECT_FALSE (state.expanded);
}

// With the expression panel open the lane lies where the box stands: the box makes way (in
// TRIGGER mode too) and the lane takes the presses there.
TEST (PlaybackModeBox, TheOpenExpressionLaneKeepsItsFoot)
{
    RollBench bench ({ 1000, 700 });
    bench.state().tool.playbackMode = 1;
    bench.roll().setExpressionPanelOpen (true);
    bench.tick (20);
    const auto geo = bench.geometry();
    const auto strip = box::bounds (geo.width(), geo.height(), false);
    const auto lane = geo.expressionLaneArea();
    ASSERT_TRUE (lane.intersects (strip)) << "the lane reaches under the box's place";
    const int id = bench.addNote (60, geo.xToBeat ((float) strip.getCentreX()), 1.0);
    EXPECT_FALSE (bench.paintReport().contains ("drawPlaybackModeBox"));
    glimmerkey::test::writeReviewPicture (bench.render(), "playback-mode-box-gives-the-lane-room.png");

    // A velocity stroke at the foot of the lane, where the box's strip would be.
    const float y = (float) strip.getCentreY();
    const int expected = pr::velocityAtY (y, lane.toFloat());
    bench.pressAt ({ juce::roundToInt (geo.beatToX (bench.note (id)->startBeat)), juce::roundToInt (y) });
    bench.release();
    EXPECT_EQ (bench.note (id)->velocity, expected);
    EXPECT_FALSE (bench.roll().registries().folderStates.get<pr::PlaybackModeBoxState>().expanded);

    // Closed again, the box is back.
    bench.roll().setExpressionPanelOpen (false);
    bench.tick (20);
    EXPECT_TRUE (bench.paintReport().contains ("drawPlaybackModeBox"));
}

// A roll too narrow for the box beside the mode pills leaves the pills their presses.
TEST (PlaybackModeBox, ItGivesTheModePillsTheirRoomOnANarrowRoll)
{
    RollBench bench ({ 760, 600 });
    bench.paintReport();
    const auto geo = bench.geometry();
    const auto strip = box::bounds (geo.width(), geo.height(), false).toFloat();
    const auto& layout = bench.roll().surface().layout();
    const pr::HitTarget* covered = nullptr;
    for (const auto& target : layout.targets)
        if (std::strcmp (target.id, "modePill") == 0 && target.bounds.intersects (strip))
            covered = &target;
    ASSERT_NE (covered, nullptr) << "the test wants a pill where the box would stand";
    EXPECT_FALSE (bench.paintReport().contains ("drawPlaybackModeBox"));
    const auto at = covered->bounds.getIntersection (strip).getCentre().roundToInt();
    const int kind = covered->index;
    bench.moveToPoint (at);
    EXPECT_TRUE (bench.state().hover.hoverHelp.isNotEmpty() || bench.state().hover.controlHint.isNotEmpty()) << "the pill " << kind << " answers the pointer";
    EXPECT_FALSE (bench.roll().registries().folderStates.get<pr::PlaybackModeBoxState>().expanded);
}
} // namespace playbackmodebox
