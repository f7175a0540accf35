// A big selection in view: every filled shape the software renderer builds costs an edge table
// as tall as the clip it is built over, so the pitch handles of thousands of selected notes must
// each be built over a clip cut down to themselves, and a handle wholly outside the view must not
// be built at all.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/support/FillWatcher.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <functional>

#include <vector>

using glimmerkey::test::RollPaintBench;

namespace
{
/** Paints one frame of `bench` into `image`, watching the fills of `colour`. */
std::vector<glimmerkey::test::FillWatcher::Fill> crowdedFillsOf (RollPaintBench& bench, juce::Image& image, juce::Colour colour)
{
    glimmerkey::test::FillWatcher watcher (image, colour);
    juce::Graphics g (watcher);
    bench.passes.run (bench.context (g), nullptr, nullptr, nullptr);
    return watcher.fills;
}

/** A bent note of twelve points with handles, like a sung take leaves them. */
glimmerkey::model::NoteData crowdedBentNote (int noteNumber, double start)
{
    glimmerkey::model::NoteData n;
    n.noteNumber = noteNumber;
    n.startBeat = start;
    n.lengthBeats = 0.5;
    for (int k = 0; k < 12; ++k)
    {
        auto p = RollPaintBench::pitchPoint (k / 11.0, (k % 3) * 0.5);
        p.handleInX = -0.02;
        p.handleOutX = 0.02;
        n.pitchPoints.push_back (p);
    }
    return n;
}

/** Zooms `bench` out to two pixels a beat over 1200 bent notes a fifth of a beat apart: more notes
    than pixel columns, each a pixel or so wide. `adjust` changes each note before it is added.
    Returns the notes' ids. */
std::vector<int> crowdNarrowBentNotes (RollPaintBench& bench, const std::function<void (glimmerkey::model::NoteData&)>& adjust = {})
{
    bench.zoomToPixelsPerBeat (2.0f);
    bench.scrollTo (0.0, 84.0);
    std::vector<int> ids;
    // One publish for the whole crowd, as a bulk load makes it: a publish per added note cost
    // the tests more than the paints they check.
    const glimmerkey::model::NoteSequence::BatchScope batch (bench.sequence);
    for (int i = 0; i < 1200; ++i)
    {
        auto note = crowdedBentNote (60 + i % 12, 0.2 * i);
        if (adjust)
            adjust (note);
        ids.push_back (bench.addNote (note));
    }
    return ids;
}
} // namespace

TEST (CrowdedSelectionPaint, PitchHandlesOfSelectedNotesAreBuiltOnlyInViewEachOverItsOwnClip)
{
    RollPaintBench bench (1200, 700);
    bench.zoomToPixelsPerBeat (120.0f);
    bench.scrollTo (0.0, 72.0);
    // Rows far above and below the view as well as in it, all within the view's beats.
    std::vector<int> ids;
    for (int i = 0; i < 60; ++i)
        ids.push_back (bench.addNote (crowdedBentNote (12 + (i * 7) % 100, 0.25 * i)));
    for (int id : ids)
    {
        bench.state.selection.notes.insert (id);
        bench.state.selection.points.insert (id, 5);
    }
    bench.state.selection.primaryId = ids.front();

    juce::Image image (juce::Image::ARGB, 1200, 700, true, juce::SoftwareImageType());
    const auto fills = crowdedFillsOf (bench, image, juce::Colour (0xfff97316));
    glimmerkey::test::writeReviewPicture (image, "crowded-selection-handles.png");

    int inView = 0;
    for (const auto& fill : fills)
    {
        EXPECT_TRUE (fill.shape.intersects (fill.clip.toFloat())) << "a handle outside the view was built: "
                                                                 << fill.shape.toString() << " under " << fill.clip.toString();
        EXPECT_LE (fill.clip.getHeight(), 40) << "a handle was built over a clip of " << fill.clip.toString();
        EXPECT_LE (fill.clip.getWidth(), 40) << "a handle was built over a clip of " << fill.clip.toString();
        inView += fill.shape.intersects (fill.clip.toFloat()) ? 1 : 0;
    }
    // The handles in view are still drawn: two per selected point of the notes on visible rows.
    EXPECT_GT (inView, 10);
}

TEST (CrowdedSelectionPaint, SamePitchSpansAreBuiltOnlyWhenASelectedNoteHasAFlatBody)
{
    struct Case
    {
        const char* what;
        bool flatSecond, chopSecond;
        bool built;
    };
    const Case cases[] = {
        { "two bent notes", false, false, false },
        { "a bent and a flat note", true, false, true },
        { "a bent and a chopped note", false, true, true },
    };
    for (const auto& k : cases)
    {
        RollPaintBench bench (1200, 700);
        bench.zoomToPixelsPerBeat (120.0f);
        bench.scrollTo (0.0, 72.0);
        auto second = crowdedBentNote (60, 0.5);
        if (k.flatSecond)
            second.pitchPoints.clear();
        if (k.chopSecond)
        {
            second.chopOn = true;
            second.chop.sliceTimes = { 0.0, 0.5, 1.0 };
        }
        const int a = bench.addNote (crowdedBentNote (60, 0.0));
        const int b = bench.addNote (second);
        bench.state.selection.notes.insert (a);
        bench.state.selection.notes.insert (b);
        bench.state.selection.primaryId = a;
        bench.render();
        // The first note ends where the second starts: built spans see them touch.
        EXPECT_EQ (bench.memory.spans.joinedRight (60.0, 0.0, 0.5, 0.01), k.built) << k.what;
    }
}

TEST (CrowdedSelectionPaint, SamePitchSpansAreSortedAgainOnlyWhenTheNotesOrTheBeatsInViewChange)
{
    RollPaintBench bench (1200, 700);
    bench.zoomToPixelsPerBeat (120.0f);
    bench.scrollTo (0.0, 72.0);
    auto flat = crowdedBentNote (60, 0.5);
    flat.pitchPoints.clear();
    const int a = bench.addNote (crowdedBentNote (60, 0.0));
    const int b = bench.addNote (flat);
    bench.state.selection.notes.insert (a);
    bench.state.selection.notes.insert (b);
    bench.render();
    ASSERT_EQ (bench.memory.spansFills, 1u);
    EXPECT_TRUE (bench.memory.spans.joinedRight (60.0, 0.0, 0.5, 0.01));

    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::uint64_t fills;
    };
    const Step steps[] = {
        { "the same frame again (a hover, the playhead)", [] {}, 1 },
        { "the view a few keys down", [&] { bench.scrollTo (0.0, 70.0); }, 1 },
        { "a note added", [&] { bench.addNote (62, 2.0, 0.5); }, 2 },
        { "the view along the beats", [&] { bench.scrollTo (1.0, 70.0); }, 3 },
    };
    for (const auto& step : steps)
    {
        step.change();
        bench.render();
        EXPECT_EQ (bench.memory.spansFills, step.fills) << step.what;
    }
    // What the spans answer follows the notes: the first note's right side still touches the flat one.
    EXPECT_TRUE (bench.memory.spans.joinedRight (60.0, 0.0, 0.5, 0.01));
}

TEST (CrowdedSelectionPaint, NarrowBentNotesWorkOutTheirCurveRangesOnlyWhenTheyChange)
{
    // More notes than pixel columns, each a pixel or so wide: every one is drawn as its range.
    RollPaintBench bench (600, 400);
    const auto ids = crowdNarrowBentNotes (bench);

    bench.render(); // the first frame also settles the layout
    const auto afterFirst = bench.memory.narrowRanges.computedCount();
    ASSERT_GT (afterFirst, (std::size_t) 500) << "the view is not crowded with narrow bent notes";

    const auto first = bench.render();
    const auto again = bench.render();
    EXPECT_EQ (bench.memory.narrowRanges.computedCount(), afterFirst) << "an unchanged frame worked its ranges out again";
    EXPECT_EQ (RollPaintBench::pixelsChanged (first, again, first.getBounds()), 0);

    // One note bent further: only its range is worked out, and it shows.
    auto changed = *bench.note (ids[10]);
    for (auto& p : changed.pitchPoints)
        p.pitch += 7.0;
    bench.replaceNote (changed);
    const auto edited = bench.render();
    EXPECT_EQ (bench.memory.narrowRanges.computedCount(), afterFirst + 1);
    EXPECT_GT (RollPaintBench::pixelsChanged (first, edited, first.getBounds()), 0);
}

TEST (CrowdedSelectionPaint, NotesNarrowerThanAPointMarkerAmongMoreNotesThanColumnsDrawNoHandles)
{
    // A zoomed-out view of a big selected take: more notes than pixel columns, each a pixel wide,
    // every one with a grabbed point. Its markers do not show at that size, and neither do its
    // handles; the primary note's still do.
    RollPaintBench bench (600, 400);
    const auto ids = crowdNarrowBentNotes (bench);
    for (int id : ids)
    {
        bench.state.selection.notes.insert (id);
        bench.state.selection.points.insert (id, 5);
    }
    bench.state.selection.primaryId = ids[20];
    bench.render(); // the first frame also settles the layout

    juce::Image image (juce::Image::ARGB, 600, 400, true, juce::SoftwareImageType());
    const auto fills = crowdedFillsOf (bench, image, juce::Colour (0xfff97316));
    glimmerkey::test::writeReviewPicture (image, "crowded-selection-narrow-handles.png");
    ASSERT_GT (bench.memory.inView.size(), (std::size_t) 600) << "the view is not crowded";
    EXPECT_GE (fills.size(), (std::size_t) 1) << "the primary note's handles did not show";
    EXPECT_LE (fills.size(), (std::size_t) 2);

    // Zoomed in until the notes are wider than their markers, every selected note shows its handles.
    bench.zoomToPixelsPerBeat (120.0f);
    bench.render();
    const auto near = crowdedFillsOf (bench, image, juce::Colour (0xfff97316));
    EXPECT_GT (near.size(), (std::size_t) 20);
}

TEST (CrowdedSelectionPaint, ChopRangesShorterThanADashAmongMoreNotesThanColumnsAreMarkedWithoutAStroke)
{
    // A zoomed-out view of a chopped take: each chopped note's range is a pixel long, one dash of
    // its dashed line: it is marked as that dash without building a dashed stroke of its curve.
    RollPaintBench bench (600, 400);
    crowdNarrowBentNotes (bench, [] (glimmerkey::model::NoteData& note) {
        note.chopOn = true;
        note.chop.sliceTimes = { 0.0, 0.5, 1.0 };
    });
    bench.render(); // the first frame also settles the layout
    const juce::Colour rangeColour = juce::Colour (0xfffbbf24).withAlpha ((juce::uint8) 64);

    juce::Image image (juce::Image::ARGB, 600, 400, true, juce::SoftwareImageType());
    ASSERT_GT (bench.memory.inView.size(), (std::size_t) 600) << "the view is not crowded";
    EXPECT_EQ (crowdedFillsOf (bench, image, rangeColour).size(), (std::size_t) 0);

    // Zoomed in, every chopped note in view strokes its range.
    bench.zoomToPixelsPerBeat (120.0f);
    bench.render();
    EXPECT_GT (crowdedFillsOf (bench, image, rangeColour).size(), (std::size_t) 5);
}

TEST (CrowdedSelectionPaint, FlatNotesAPixelWideAmongMoreNotesThanColumnsDrawOnlyTheirRow)
{
    // A zoomed-out view of many plain notes, or of a chopped take's slices: a body a pixel wide
    // shows as its row in one colour, without the shadows, halo and rounding it has zoomed in.
    struct Case
    {
        const char* what;
        bool chopped;
    };
    for (const auto& k : { Case { "plain notes", false }, Case { "chopped notes", true } })
    {
        RollPaintBench bench (600, 400);
        crowdNarrowBentNotes (bench, [&] (glimmerkey::model::NoteData& note) {
            note.pitchPoints.clear();
            if (k.chopped)
            {
                note.chopOn = true;
                note.chop.sliceTimes = { 0.0, 0.5, 1.0 };
            }
        });
        bench.render(); // the first frame also settles the layout
        // The nearer of an unselected body's two drop shadows.
        const auto shadow = glimmerkey::pianoroll::at (juce::Colours::black, 0.18f);

        juce::Image image (juce::Image::ARGB, 600, 400, true, juce::SoftwareImageType());
        const auto far = crowdedFillsOf (bench, image, shadow);
        ASSERT_GT (bench.memory.inView.size(), (std::size_t) 600) << k.what << ": the view is not crowded";
        EXPECT_EQ (far.size(), (std::size_t) 0) << k.what;
        EXPECT_GT (RollPaintBench::pixelsChanged (image, juce::Image (juce::Image::ARGB, 600, 400, true), image.getBounds()), 1000)
            << k.what << ": the notes did not show";

        bench.zoomToPixelsPerBeat (120.0f);
        bench.render();
        EXPECT_GT (crowdedFillsOf (bench, image, shadow).size(), (std::size_t) 5) << k.what;
    }
}
