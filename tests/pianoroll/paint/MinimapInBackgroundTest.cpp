// The docked navigation bar's minimap over a sketch too big to draw in a frame: the frame after an
// edit leaves the notes to a job and keeps showing the last picture; the job's picture, when it
// lands, asks for a repaint and is the one the paint draws at once; a picture an edit overtook
// never lands; and a job still held when the roll's paint memory goes touches nothing of it.
#include "model/NoteData.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/BackgroundMinimapPicture.h"
#include "pianoroll/paint/NavigationBar.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/HeldJobs.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;

namespace
{
/** One note more than the paint draws at once, each bent its own way. */
std::vector<model::NoteData> bigBentSketch()
{
    std::vector<model::NoteData> notes;
    const int count = (int) pianoroll::BackgroundMinimapPicture::drawnHereUpTo + 1;
    for (int i = 0; i < count; ++i)
    {
        model::NoteData n;
        n.noteNumber = 48 + i % 24;
        n.startBeat = i * 0.25;
        n.lengthBeats = 1.0;
        for (int k = 0; k < 4; ++k)
            n.pitchPoints.push_back (RollPaintBench::pitchPoint (k / 3.0, std::sin (i * 0.7 + k)));
        notes.push_back (n);
    }
    return notes;
}

/** A paint bench over the big sketch with the docked bar showing. */
struct BarOverBigSketch
{
    explicit BarOverBigSketch (platform::JobRegistry* jobs)
    {
        bench.state.panels.navBarVisible = true;
        bench.state.panels.navFloating = false;
        bench.state.header.update (bench.geometry().uiScale(), true);
        bench.surface.invalidateLayout();
        bench.sequence.replaceAllNotesWithNewIds (bigBentSketch());
        bench.memory.navigation.minimap.runWith (jobs, [this] { ++repaints; });
    }

    /** The bar alone painted into a frame of the roll's size (the roll's other passes would only
        cost the sanitizers' time here). */
    juce::Image paintBar()
    {
        juce::Image image (juce::Image::ARGB, bench.surface.width(), bench.surface.height(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        const auto c = bench.context (g);
        pianoroll::drawNavBar (c, bench.memory);
        return image;
    }

    /** Moves the first note a beat later. */
    void editOneNote()
    {
        auto n = *bench.note (bench.sync.notes()[0].id);
        n.startBeat += 1.0;
        bench.replaceNote (n);
    }

    juce::Rectangle<int> minimapArea() { return bench.layout().boundsOf ("navMinimap").getSmallestIntegerContainer(); }
    const pianoroll::BackgroundMinimapPicture& minimap() const { return bench.memory.navigation.minimap; }

    RollPaintBench bench { 900, 500 };
    int repaints = 0;
};

TEST (MinimapInBackground, AFrameAfterAnEditLeavesTheNotesToAJobThatLandsTheSamePictureAsAPaintDrawsAtOnce)
{
    test::HeldJobs jobs; // outlives the paint's memory, as the window's pool does
    jobs.holding = true;
    BarOverBigSketch bar (&jobs);
    bar.paintBar();
    ASSERT_EQ (jobs.held.size(), 1u) << "the first picture of a big sketch is drawn in a job";
    EXPECT_EQ (bar.minimap().drawnHere(), 0);
    jobs.runAndDeliver();
    EXPECT_EQ (bar.repaints, 1) << "a picture that lands asks for a repaint of the bar";
    const auto before = bar.paintBar();

    bar.editOneNote();
    bar.bench.nowMs += 1000;
    const auto whileDrawing = bar.paintBar();
    EXPECT_EQ (bar.minimap().drawnHere(), 0) << "the frame after the edit walked the notes itself";
    EXPECT_EQ (bar.minimap().jobsStarted(), 2);
    EXPECT_TRUE (bar.minimap().drawing());
    EXPECT_EQ (RollPaintBench::pixelsChanged (before, whileDrawing, bar.minimapArea()), 0)
        << "until the job lands the bar shows the picture it had";
    EXPECT_EQ (bar.repaints, 1);

    jobs.runAndDeliver();
    EXPECT_EQ (bar.repaints, 2);
    EXPECT_EQ (bar.minimap().jobsLanded(), 2);
    const auto landed = bar.paintBar();
    test::writeReviewPicture (landed, "minimap-landed-from-its-job.png");
    EXPECT_GT (RollPaintBench::pixelsChanged (before, landed, bar.minimapArea()), 0) << "the moved note shows";

    // The same notes and edit painted without a registry: drawn at once, pixel for pixel alike.
    BarOverBigSketch atOnce (nullptr);
    atOnce.paintBar();
    atOnce.editOneNote();
    atOnce.bench.nowMs += 1000;
    const auto drawnHere = atOnce.paintBar();
    EXPECT_EQ (atOnce.minimap().drawnHere(), 2);
    ASSERT_EQ (atOnce.minimapArea(), bar.minimapArea());
    EXPECT_EQ (RollPaintBench::pixelsChanged (drawnHere, landed, bar.minimapArea()), 0);
}

TEST (MinimapInBackground, APictureAnEditOvertookNeverLandsAndAResizeStretchesTheOldOneMeanwhile)
{
    test::HeldJobs jobs;
    jobs.holding = true;
    BarOverBigSketch bar (&jobs);
    bar.paintBar();
    jobs.runAndDeliver();
    const auto shownVersion = bar.minimap().current().version;

    // An edit, a frame (its job held), another edit and a frame: the first job's picture is of
    // notes that are gone.
    bar.editOneNote();
    bar.paintBar();
    bar.editOneNote();
    bar.bench.nowMs += 10; // a drag's next step, well inside the redraw interval
    bar.paintBar();
    ASSERT_EQ (jobs.held.size(), 2u) << "a job starts for each change of the notes";
    auto& overtaken = jobs.held.front();
    overtaken.result = overtaken.job();
    overtaken.ran = true;
    jobs.deliver();
    EXPECT_EQ (bar.minimap().jobsLanded(), 1);
    EXPECT_EQ (bar.minimap().current().version, shownVersion) << "the overtaken picture landed";
    EXPECT_EQ (bar.repaints, 1);
    EXPECT_TRUE (bar.minimap().drawing()) << "the job of the latest notes is still awaited";

    // A narrower roll while that job is held: the old picture, stretched over the new area (its
    // notes where they were along the bar), never drawn out of place.
    bar.bench.setSize (700, 500);
    const auto m = bar.minimapArea();
    const auto resized = bar.paintBar();
    test::writeReviewPicture (resized, "minimap-stretched-while-its-job-draws.png");
    ASSERT_EQ (jobs.held.size(), 2u) << "the resize asks for a picture of its own";
    EXPECT_NE (bar.minimap().current().picture.getWidth(), m.getWidth());

    jobs.runAndDeliver();
    EXPECT_EQ (bar.minimap().jobsLanded(), 2) << "only the resized picture of the latest notes lands";
    EXPECT_EQ (bar.minimap().current().picture.getWidth(), m.getWidth());
    EXPECT_EQ (bar.repaints, 2);
    EXPECT_FALSE (bar.minimap().drawing());
    // The stretched picture put the notes where the new one does, give or take its resampling
    // (the old one drawn at its own size would leave a third of the bar's notes out of place).
    const auto drawnAgain = bar.paintBar();
    EXPECT_LT (RollPaintBench::pixelsOffBy (resized, drawnAgain, m, 60), m.getWidth() * m.getHeight() / 10);
}

TEST (MinimapInBackground, AJobStillHeldWhenTheRollsPaintMemoryGoesTouchesNothingOfIt)
{
    test::HeldJobs jobs; // the window's pool outlives every roll it served
    jobs.holding = true;
    int repaints = 0;
    {
        auto bar = std::make_unique<BarOverBigSketch> (&jobs);
        bar->bench.memory.navigation.minimap.runWith (&jobs, [&repaints] { ++repaints; });
        bar->paintBar();
        ASSERT_EQ (jobs.held.size(), 1u);
    }
    // Under AddressSanitizer a job or completion reaching the memory that is gone fails here.
    jobs.runAndDeliver();
    EXPECT_EQ (repaints, 0);
    EXPECT_TRUE (jobs.held.empty());
}
} // namespace
