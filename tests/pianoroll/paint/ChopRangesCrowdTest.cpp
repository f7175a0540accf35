// The chop ranges of a crowded view (more notes than pixel columns): a paste that lays a copy on
// each note puts every range on the pixels of its partner, and the frame must cost what the view
// shows, not what the copies do.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/support/FillWatcher.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>

using glimmerkey::test::RollPaintBench;

namespace
{
const juce::Colour rangeColour = juce::Colour (0xfffbbf24).withAlpha ((juce::uint8) 64);

/** `distinct` chopped bent notes (a take's dozen points with handles), `spacing` beats apart on a
    dozen rows, each lying `copies` times on itself, as pastes over the whole sketch leave them. */
void crowdChoppedNotes (RollPaintBench& bench, int distinct, double spacing, int copies)
{
    glimmerkey::model::NoteSequence::NoteList notes;
    for (int copy = 0; copy < copies; ++copy)
        for (int i = 0; i < distinct; ++i)
        {
            glimmerkey::model::NoteData n;
            n.noteNumber = 60 + i % 12;
            n.startBeat = spacing * i;
            n.lengthBeats = 0.5;
            for (int k = 0; k < 12; ++k)
            {
                auto p = RollPaintBench::pitchPoint (k / 11.0, std::sin (i * 0.3 + k) * 1.5);
                p.handleInX = -0.02;
                p.handleOutX = 0.02;
                n.pitchPoints.push_back (p);
            }
            n.chopOn = true;
            n.chop.sliceTimes = { 0.0, 0.5, 1.0 };
            notes.push_back (n);
        }
    bench.sequence.setNotesWithNewIds (notes);
}

struct RangeFills
{
    int strokes = 0, marks = 0;
    std::size_t inView = 0;
    float gridWidth = 0.0f;
    int total() const { return strokes + marks; }
};

/** Lays `copies` of the crowd in `bench` and paints a frame of it, counting the ranges' fills. */
RangeFills rangeFillsOf (RollPaintBench& bench, double spacing, int copies, const char* picture = nullptr)
{
    crowdChoppedNotes (bench, 150, spacing, copies);
    bench.render(); // the first frame also settles the layout
    juce::Image image (juce::Image::ARGB, 300, 200, true, juce::SoftwareImageType());
    glimmerkey::test::FillWatcher watcher (image, rangeColour);
    {
        juce::Graphics g (watcher);
        bench.passes.run (bench.context (g), nullptr, nullptr, nullptr);
    }
    if (picture != nullptr)
        glimmerkey::test::writeReviewPicture (image, picture);
    return { (int) watcher.fills.size(), watcher.rectFills, bench.memory.inView.size(), bench.layout().grid.getWidth() };
}
} // namespace

TEST (ChopRangesCrowd, CopiesLaidOnTheirNotesAddNoWorkToACrowdedFramesRanges)
{
    // Zoomed so each range is a dashed stroke of its curve (10 px), and so far out that each is a
    // pixel's mark. Twice the copies on the same pixels show nothing more, and may cost
    // nothing more: the old frame built a dashed stroke (or a mark) for every copy.
    struct Case
    {
        const char* what;
        int pixelsPerBeat;
        double spacing;
    };
    for (const auto& k : { Case { "ranges stroked", 20, 0.05 }, Case { "ranges a pixel long", 2, 0.05 } })
    {
        SCOPED_TRACE (k.what);
        RollPaintBench bench (300, 200);
        bench.zoomToPixelsPerBeat ((float) k.pixelsPerBeat);
        bench.scrollTo (0.0, 74.0);
        const auto two = rangeFillsOf (bench, k.spacing, 2,
                                       k.pixelsPerBeat == 20 ? "chop-ranges-crowd-stroked.png" : "chop-ranges-crowd-marks.png");
        const auto four = rangeFillsOf (bench, k.spacing, 4);
        ASSERT_GT ((float) two.inView, two.gridWidth) << "the view is not crowded";
        ASSERT_EQ (four.inView, 2 * two.inView);
        EXPECT_GT (two.total(), 0) << "the ranges did not show";
        EXPECT_LE (four.total(), two.total()) << four.strokes << " strokes and " << four.marks << " marks for 4 copies, "
                                               << two.strokes << " and " << two.marks << " for 2";
        // Stroked ranges are built in one pass, not one stroke a range.
        if (k.pixelsPerBeat == 20)
            EXPECT_LE (four.strokes, 2);
    }
}
