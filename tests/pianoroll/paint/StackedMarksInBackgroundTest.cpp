// The marks on stacked copies over a pile whose search is far bigger than a frame: the paint
// draws the notes without them and without waiting (its search stops within a frame's work and
// goes on in a job), and once the job's answer arrives the roll is asked to repaint and marks
// exactly what the whole search finds.
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPaintPasses.h"
#include "pianoroll/engines/BackgroundStackedDuplicates.h"
#include "pianoroll/engines/StackSearchWork.h"
#include "pianoroll/engines/StackedDuplicates.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/HeldJobs.h"
#include "support/PileWithCopies.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
/** Big enough that its whole search is several frames' work. */
constexpr int bigPile = 6000;

int pixelsDiffering (const juce::Image& a, const juce::Image& b)
{
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return differing;
}

TEST (StackedMarksInBackground, APaintOverABigPileNeverWaitsForItsSearchAndMarksWhatTheWholeSearchFinds)
{
    test::HeldJobs jobs; // outlives the paint's memory, as the window's pool does
    jobs.holding = true;
    RollPaintBench bench (1200, 700);
    // The overview bar's picture of six thousand bent notes is most of a frame's cost under the
    // sanitizers and draws no mark: the frames here are the roll's own.
    bench.passes.bind ("drawNavBar", [] (const pianoroll::RollPaintContext&) { return juce::Rectangle<int>(); });
    int repaints = 0;
    bench.memory.stacked.runWith (&jobs, [&] { ++repaints; });
    auto pile = testsupport::pileWithCopies (bigPile);
    bench.sequence.replaceAllNotesWithNewIds (std::move (pile));
    bench.zoomToPixelsPerBeat (60.0f);
    bench.scrollTo (0.0, 90.0);

    bench.sync.syncNotes();
    const auto& notes = bench.sync.notes();
    pianoroll::StackedDuplicates whole;
    pianoroll::StackSearchWork all;
    whole.refresh (notes, 1, {}, -1, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), all);
    ASSERT_GT (all.spent(), 4 * pianoroll::BackgroundStackedDuplicates::frameWork) << "the pile must be bigger than a few frames";
    ASSERT_FALSE (whole.duplicates().empty());
    ASSERT_FALSE (whole.kept().empty());

    const auto& stacked = bench.memory.stacked;
    const auto withoutMarks = bench.render();
    test::writeReviewPicture (withoutMarks, "stacked-marks-while-searching.png");
    EXPECT_TRUE (stacked.searching());
    // Within a frame's work, give or take the one step that went past it (the biggest counts the
    // filing of every note at once).
    EXPECT_LE (stacked.stepsDoneHere(), pianoroll::BackgroundStackedDuplicates::frameWork + pianoroll::noteFilingSteps * notes.size())
        << "the paint stops its search within a frame's work";
    EXPECT_TRUE (stacked.duplicates().empty());
    EXPECT_TRUE (stacked.kept().empty());
    ASSERT_EQ (jobs.held.size(), 1u);

    // A frame with nothing changed asks again and neither searches nor starts another job.
    const auto stepsBefore = stacked.stepsDoneHere();
    bench.render();
    EXPECT_EQ (stacked.stepsDoneHere(), stepsBefore);
    EXPECT_EQ (jobs.held.size(), 1u);
    EXPECT_EQ (repaints, 0);

    jobs.runAndDeliver();
    EXPECT_EQ (repaints, 1) << "the answer asks for a repaint";
    const auto withMarks = bench.render();
    test::writeReviewPicture (withMarks, "stacked-marks-after-the-search.png");
    EXPECT_FALSE (stacked.searching());
    // Every note of the pile lies in view: the marks are the whole search's.
    EXPECT_EQ (stacked.duplicates(), whole.duplicates());
    EXPECT_EQ (stacked.kept(), whole.kept());
    EXPECT_GT (pixelsDiffering (withoutMarks, withMarks), 200) << "the marks are drawn";
    EXPECT_TRUE (jobs.held.empty());
}
} // namespace
