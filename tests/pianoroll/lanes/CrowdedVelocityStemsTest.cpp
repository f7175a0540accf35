// The velocity lane over a big selection: each selected stem's ring is built over a clip cut down
// to the ring (an edge table as tall as the lane per ring made thousands of selected stems cost
// seconds), and the lane visits only the notes whose stems can show.
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/FillWatcher.h"
#include "pianoroll/support/RollBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using glimmerkey::test::RollBench;
namespace model = glimmerkey::model;

namespace
{
/** The velocity lane open over `count` selected notes `spacing` beats apart, note `i` of velocity
    `velocityOf (i)`, and a frame rendered. */
void selectIntoVelocityLane (RollBench& bench, int count, double spacing, const std::function<int (int)>& velocityOf)
{
    auto& roll = bench.roll();
    roll.setExpressionPanelOpen (true);
    bench.state().panels.expression.laneKind = 0;
    {
        // One publish for the whole take, as a bulk load makes it: a publish and a roll sync per
        // added note cost the test more than the paint it checks.
        auto& sequence = bench.sequence();
        const model::NoteSequence::BatchScope batch (sequence);
        for (int i = 0; i < count; ++i)
        {
            const int id = sequence.createNote (60 + i % 12, spacing * i, 0.25);
            sequence.setNoteVelocity (id, velocityOf (i));
            bench.state().selection.notes.insert (id);
        }
    }
    roll.syncModelSnapshot();
    roll.context().model.syncNotes();
    bench.render();
}

/** One paint of the whole roll, watching the fills of a selected stem's ring on the dark theme;
    the picture is kept for review as `picture`. */
struct RingPaint
{
    RingPaint (RollBench& bench, const char* picture)
    {
        {
            juce::Graphics g (watcher);
            bench.roll().paintEntireComponent (g, true);
        }
        glimmerkey::test::writeReviewPicture (image, picture);
    }

    juce::Image image { juce::Image::ARGB, 1000, 700, true, juce::SoftwareImageType() };
    glimmerkey::test::FillWatcher watcher { image, juce::Colour (0xccf1f5f9) };
};
} // namespace

TEST (CrowdedVelocityStems, EachSelectedRingIsBuiltOverItsOwnClipAndOnlyNotesInViewAreVisited)
{
    RollBench bench ({ 1000, 700 });
    auto& roll = bench.roll();
    // 400 notes a quarter beat apart: the view shows the first few dozen.
    selectIntoVelocityLane (bench, 400, 0.25, [] (int i) { return 20 + i % 100; });
    RingPaint paint (bench, "crowded-velocity-stems.png");
    const auto& watcher = paint.watcher;

    const auto geometry = bench.geometry();
    const double lastBeat = geometry.xToBeat ((float) geometry.width());
    const int inView = (int) (lastBeat / 0.25) + 1;
    ASSERT_GT ((int) watcher.fills.size(), 10) << "the selected stems drew no rings";
    EXPECT_LE ((int) watcher.fills.size(), inView + 2);
    for (const auto& fill : watcher.fills)
    {
        EXPECT_LE (fill.clip.getHeight(), 16) << "a ring was built over a clip of " << fill.clip.toString();
        EXPECT_LE (fill.clip.getWidth(), 16) << "a ring was built over a clip of " << fill.clip.toString();
    }
    const auto& lanes = roll.registries().folderStates.get<glimmerkey::pianoroll::LanesState>();
    EXPECT_LT ((int) lanes.stemsInView.size(), 400 / 2) << "the lane visited notes far out of view";
    EXPECT_GE ((int) lanes.stemsInView.size(), (int) watcher.fills.size());
}

TEST (CrowdedVelocityStems, StemsSharingAPixelColumnAndVelocityDrawOnceAndLabelsDoNotPileUp)
{
    // Far more selected notes than the lane has pixel columns (a zoomed-out view of a big take):
    // the stems of one column, velocity and look draw the same ring on top of each other.
    RollBench bench ({ 1000, 700 });
    auto& roll = bench.roll();
    constexpr int count = 3000;
    selectIntoVelocityLane (bench, count, 0.0005, [] (int i) { return i % 2 == 0 ? 40 : 90; });
    RingPaint paint (bench, "crowded-velocity-bins.png");
    const auto& watcher = paint.watcher;

    const auto& lanes = roll.registries().folderStates.get<glimmerkey::pianoroll::LanesState>();
    const auto geometry = bench.geometry();
    const float laneWidth = (float) geometry.expressionLaneArea().getWidth();
    ASSERT_GT ((float) lanes.stemsInView.size(), laneWidth) << "the lane is not crowded";
    // One ring per pixel column the notes cover, per velocity.
    const int columns = (int) std::ceil (0.0005 * count * geometry.pixelsPerBeat()) + 2;
    EXPECT_GE ((int) watcher.fills.size(), 2) << "the selected stems drew no rings";
    EXPECT_LE ((int) watcher.fills.size(), 2 * columns);
    EXPECT_LT ((int) watcher.fills.size(), count / 5);
}
