// The playback mode box at the roll's foot: its bounds in both states, the click near its top
// that opens and closes it, and the AUTO and TRIGGER it offers while open.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/press/PlaybackModeBox.h"
#include "pianoroll/support/RollBench.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSettings.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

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

TEST (PlaybackModeBox, AClickNearItsTopOpensItAndOpenItOffersAutoAndTrigger)
{
    RollBench::Options options;
    options.withProcessor = true;
    RollBench bench (options);
    auto& state = bench.roll().registries().folderStates.get<pr::PlaybackModeBoxState>();
    auto& settings = bench.processor()->processorSettings();
    const auto geo = bench.geometry();
    EXPECT_FALSE (box::shown (bench.state(), state)) << "hidden in AUTO mode";
    EXPECT_FALSE (bench.paintReport().contains ("drawPlaybackModeBox"));

    // In TRIGGER mode the strip shows; a click near its top opens it.
    bench.state().tool.playbackMode = 1;
    auto strip = box::bounds (geo.width(), geo.height(), false);
    EXPECT_TRUE (bench.paintReport().contains ("drawPlaybackModeBox"));
    glimmerkey::test::writeReviewPicture (bench.render(), "playback-mode-box-collapsed.png");
    bench.pressAt ({ strip.getCentreX(), strip.getY() + 5 });
    bench.release();
    ASSERT_TRUE (state.expanded);
    const auto open = box::bounds (geo.width(), geo.height(), true);
    bench.moveToPoint (box::modeButton (open, 0).getCentre());
    glimmerkey::test::writeReviewPicture (bench.render(), "playback-mode-box-expanded.png");
    EXPECT_EQ (bench.state().hover.controlHint, "Auto Mode  |  Playback follows DAW transport automatically");

    bench.pressAt (box::modeButton (open, 0).getCentre());
    bench.release();
    EXPECT_EQ (bench.state().tool.playbackMode, 0);
    EXPECT_FALSE (settings.triggerEnabled.load());
    bench.pressAt (box::modeButton (open, 1).getCentre());
    bench.release();
    EXPECT_EQ (bench.state().tool.playbackMode, 1);
    EXPECT_TRUE (settings.triggerEnabled.load());
    EXPECT_EQ (settings.playbackMode.load(), 1);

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
} // namespace playbackmodebox
