// The velocity lane over a big selection: each selected stem's ring is built over a clip cut down
// to the ring (an edge table as tall as the lane per ring made thousands of selected stems cost
// seconds), or in a crowd stamped with its dot; the lane visits only the notes whose stems can
// show, draws the lines a crowd's column can show, and a frame collects no start per note.
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/FillWatcher.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/AllocationCounter.h"
#include "support/DrawCountingRenderer.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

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

/** The fills of a selected stem's ring on the dark theme, and the dots stamped on the lane (small
    pictures; the lane's background is drawn from larger ones). */
struct LaneWatcher : glimmerkey::test::FillWatcher
{
    LaneWatcher (const juce::Image& image, juce::Rectangle<float> laneArea)
        : FillWatcher (image, juce::Colour (0xccf1f5f9)), lane (laneArea)
    {
    }
    void drawImage (const juce::Image& picture, const juce::AffineTransform& t) override
    {
        if (picture.getWidth() <= 16 && lane.intersects (picture.getBounds().toFloat().transformedBy (t)))
            ++stamps;
        FillWatcher::drawImage (picture, t);
    }
    juce::Rectangle<float> lane;
    int stamps = 0;
};

/** One paint of the whole roll, watching the lane; the picture is kept for review as `picture`. */
struct RingPaint
{
    RingPaint (RollBench& bench, const char* picture) : watcher (image, bench.geometry().expressionLaneArea().toFloat())
    {
        {
            juce::Graphics g (watcher);
            bench.roll().paintEntireComponent (g, true);
        }
        glimmerkey::test::writeReviewPicture (image, picture);
    }

    juce::Image image { juce::Image::ARGB, 1000, 700, true, juce::SoftwareImageType() };
    LaneWatcher watcher;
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
    // One dot and ring per pixel column the notes cover, per velocity, stamped together.
    const int columns = (int) std::ceil (0.0005 * count * geometry.pixelsPerBeat()) + 2;
    EXPECT_EQ ((int) watcher.fills.size(), 0) << "a crowd's rings are stamped with their dots, not stroked";
    EXPECT_GE (watcher.stamps, 2) << "the selected stems drew no dots";
    EXPECT_LE (watcher.stamps, 2 * columns);
    EXPECT_LT (watcher.stamps, count / 5);
}

namespace
{
/** The velocity lane of a roll bench (no window) at 1000 x 700 over `count` notes `spacing` beats
    apart from beat 0, note `i` of velocity `velocityOf (i)`, all selected but the last (a
    whole-selection drag's frame: every start is one the lane could be asked about), one frame
    painted; `paint` paints the panel again into `image`. */
struct LaneOnly
{
    LaneOnly (int count, double spacing, const std::function<int (int)>& velocityOf)
    {
        auto& panel = bench.state.panels.expression;
        panel.open = true;
        panel.progress = 1.0f;
        panel.laneKind = 0;
        model::NoteSequence::NoteList notes;
        for (int i = 0; i < count; ++i)
        {
            model::NoteData n;
            n.noteNumber = 60 + i % 12;
            n.startBeat = spacing * i;
            n.lengthBeats = 0.25;
            n.velocity = velocityOf (i);
            notes.push_back (n);
        }
        bench.sequence.setNotesWithNewIds (notes);
        const auto all = bench.sequence.copyNotes();
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            bench.state.selection.notes.insert (all[i].id);
        bench.scrollTo (0.0, 80.0);
        bench.render();
        paint();
    }

    void paint (juce::LowLevelGraphicsContext* renderer = nullptr)
    {
        std::unique_ptr<juce::Graphics> own = renderer != nullptr ? std::make_unique<juce::Graphics> (*renderer)
                                                                  : std::make_unique<juce::Graphics> (image);
        glimmerkey::pianoroll::drawExpressionPanel (bench.context (*own), lanes);
    }

    glimmerkey::test::RollPaintBench bench { 1000, 700 };
    glimmerkey::pianoroll::LanesState lanes;
    juce::Image image { juce::Image::ARGB, 1000, 700, true, juce::SoftwareImageType() };
};
} // namespace

TEST (CrowdedVelocityStems, ACrowdsFrameCollectsNoStartPerNoteAndDrawsTheLinesAColumnCanShow)
{
    // A zoomed-out take: a hundred notes on each pixel column, every velocity among them.
    constexpr int count = 3000;
    LaneOnly crowd (count, 0.0005, [] (int i) { return 1 + (i * 37) % 127; });
    ASSERT_GT ((float) crowd.lanes.stemsInView.size(), (float) crowd.bench.geometry().expressionLaneArea().getWidth())
        << "the lane is not crowded";
    // A set of the starts drawn, made and freed each frame, allocated once for each of them: the
    // frame allocates what a frame of the whole selection (which asks about no start) does.
    const auto allocationsOfAFrame = [&] {
        const glimmerkey::testsupport::AllocationCounter allocations;
        crowd.paint();
        return allocations.count();
    };
    const auto askingStarts = allocationsOfAFrame();
    const auto last = crowd.bench.sequence.copyNotes().back().id;
    crowd.bench.state.selection.notes.insert (last);
    crowd.paint();
    const auto askingNone = allocationsOfAFrame();
    crowd.bench.state.selection.notes.erase (last);
    crowd.paint();
    EXPECT_LT (askingStarts, askingNone + count / 20) << "the frame allocated for the notes' starts";
    glimmerkey::test::DrawCountingRenderer counting (crowd.image);
    crowd.paint (&counting);
    glimmerkey::test::writeReviewPicture (crowd.image, "crowded-velocity-lines.png");
    // Each stem's line is a rectangle: under a few lines of its look as tall, one shows nothing.
    const float columns = (float) (0.0005 * count) * crowd.bench.geometry().pixelsPerBeat() + 2.0f;
    EXPECT_LT ((float) counting.rects, columns * 40.0f) << "every stem of a column drew its line";

    // Stacked notes cost one stem unless selected, as in any view: four unselected notes on one
    // start draw a single dot.
    LaneOnly stacked (4, 0.0, [] (int i) { return 30 + 30 * i; });
    LaneWatcher stackCount (stacked.image, stacked.bench.geometry().expressionLaneArea().toFloat());
    stacked.bench.state.selection.notes.clear();
    stacked.paint (&stackCount);
    EXPECT_EQ (stackCount.stamps, 1) << "a stack of notes on one start drew a dot for each";
}

TEST (CrowdedVelocityStems, FramesOverACrowdAskNoStartOfTheNotesWhileTheNotesStayAsTheyAre)
{
    // Every note selected but the last, so each stem's start is one the lane could be asked about;
    // a hundred notes stacked at each of thirty starts.
    constexpr int count = 3000;
    LaneOnly crowd (count, 0.0, [] (int i) { return 1 + (i * 37) % 127; });
    auto notes = crowd.bench.sequence.copyNotes();
    for (int i = 0; i < count; ++i)
        notes[(std::size_t) i].startBeat = 0.05 * (i % 30);
    crowd.bench.sequence.replaceAllNotes (notes);
    crowd.bench.render();
    crowd.paint();
    auto& lanes = crowd.lanes;
    const auto asked = lanes.stemStarts.insertCount();
    // Frames of a wheel step and a hover, then the frames after a click that selects every note and
    // one that selects none: the notes are the same throughout.
    crowd.paint();
    crowd.paint();
    auto& selection = crowd.bench.state.selection.notes;
    const auto some = selection;
    for (const auto& n : crowd.bench.sequence.copyNotes())
        selection.insert (n.id);
    crowd.paint();
    selection.clear();
    crowd.paint();
    EXPECT_EQ (lanes.stemStarts.insertCount(), asked) << "a frame asked the starts of the notes again";

    // What shows is what the starts say: one stem for each of the thirty unselected stacks, a dot
    // and a line each; a selected note draws on its stack.
    LaneWatcher none (crowd.image, crowd.bench.geometry().expressionLaneArea().toFloat());
    crowd.paint (&none);
    EXPECT_EQ (none.stamps, 30);
    selection = some;
    LaneWatcher selected (crowd.image, crowd.bench.geometry().expressionLaneArea().toFloat());
    crowd.paint (&selected);
    EXPECT_GT (selected.stamps, 30);
}

TEST (CrowdedVelocityStems, ACrowdsDotsLeaveJucesPixelsWithoutAnAllocationEach)
{
    // A zoomed-out take of every velocity, every third note unselected: dots of both looks, a
    // couple of thousand of them.
    constexpr int count = 3000;
    LaneOnly crowd (count, 0.0005, [] (int i) { return 1 + (i * 37) % 127; });
    auto& selection = crowd.bench.state.selection.notes;
    const auto notes = crowd.bench.sequence.copyNotes();
    for (std::size_t i = 0; i < notes.size(); i += 3)
        selection.erase (notes[i].id);
    const auto lane = crowd.bench.geometry().expressionLaneArea();

    // JUCE's own image draws, through a renderer that is not its software one.
    juce::Image juces (juce::Image::ARGB, 1000, 700, true, juce::SoftwareImageType());
    LaneWatcher watcher (juces, lane.toFloat());
    crowd.paint (&watcher);
    ASSERT_GT (watcher.stamps, 1000) << "the crowd stamped few dots";
    juces.clear (juces.getBounds());
    LaneWatcher again (juces, lane.toFloat());
    const auto allocationsOfJucesDraws = [&] {
        const glimmerkey::testsupport::AllocationCounter counter;
        crowd.paint (&again);
        return counter.count();
    }();

    crowd.image.clear (crowd.image.getBounds());
    crowd.paint();
    crowd.image.clear (crowd.image.getBounds());
    const glimmerkey::testsupport::AllocationCounter allocations;
    crowd.paint();
    // What is left are the labels' glyphs, a few per label cell.
    EXPECT_LT (allocations.count() + watcher.stamps / 2, allocationsOfJucesDraws) << "each dot allocated as it was drawn";
    int differing = 0;
    for (int y = lane.getY(); y < lane.getBottom(); ++y)
        for (int x = lane.getX(); x < lane.getRight(); ++x)
            differing += crowd.image.getPixelAt (x, y) != juces.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0) << "the dots were blended to other pixels than JUCE's";
}
