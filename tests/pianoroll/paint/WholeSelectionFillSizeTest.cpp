// Every note of a big bent sketch selected, in view at every zoom: each shape the software renderer
// fills (a path, a stroke, a list of rectangles, a clip) costs an edge table of the shape's rows
// times the most edges any row crosses, taken in one piece without a check. No single fill of
// the roll's paint may ask for more than a bounded piece of memory, however many notes it shows.
#include "model/NoteSequence.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/AllocationCounter.h"
#include "support/FillSizeWatcher.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iostream>
#include <string>

using glimmerkey::test::RollPaintBench;

namespace
{
glimmerkey::model::NoteData wholeSelectionBentNote (int i)
{
    glimmerkey::model::NoteData n;
    n.noteNumber = 40 + i % 48;
    n.startBeat = i * 0.125;
    n.lengthBeats = 0.5;
    for (int k = 0; k < 12; ++k)
    {
        auto p = RollPaintBench::pitchPoint (k / 11.0, std::sin (i * 0.3 + k) * 1.5);
        p.handleInX = -0.02;
        p.handleOutX = 0.02;
        n.pitchPoints.push_back (p);
    }
    return n;
}
} // namespace

TEST (WholeSelectionFillSize, NoFillOfAWholeSelectionAsksForMoreThanABoundedPiece)
{
    if (! glimmerkey::testsupport::LargestAllocation::seesMalloc())
        GTEST_SKIP() << "the renderer's edge tables are taken with malloc, seen only under the address sanitizer";
    constexpr int width = 1920, height = 1080, notes = 20000;
    RollPaintBench bench (width, height);
    {
        const glimmerkey::model::NoteSequence::BatchScope batch (bench.sequence);
        for (int i = 0; i < notes; ++i)
            bench.state.selection.notes.insert (bench.addNote (wholeSelectionBentNote (i)));
    }
    bench.state.selection.primaryId = *bench.state.selection.notes.begin();

    struct Zoom
    {
        const char* what;
        float pixelsPerBeat;
    };
    // A whole frame's pixels are 8 MB; a fill may take a few times that, never a piece per note.
    constexpr std::size_t bound = std::size_t { 32 } << 20;
    for (const auto& zoom : { Zoom { "every note in view", 0.7f }, Zoom { "a few hundred notes in view", 8.0f }, Zoom { "close", 120.0f } })
    {
        SCOPED_TRACE (zoom.what);
        bench.zoomToPixelsPerBeat (zoom.pixelsPerBeat);
        bench.scrollTo (0.0, 90.0);
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        glimmerkey::test::FillSizeWatcher watcher (image);
        {
            juce::Graphics g (watcher);
            bench.passes.run (bench.context (g), nullptr, nullptr, nullptr);
        }
        glimmerkey::test::writeReviewPicture (image, std::string ("whole-selection-") + (zoom.pixelsPerBeat < 1.0f ? "all" : zoom.pixelsPerBeat < 10.0f ? "few-hundred" : "close") + ".png");
        EXPECT_LE (watcher.largest, bound) << watcher.largestCall << " took " << watcher.largest / (1024 * 1024) << " MB at once";
        std::cout << zoom.what << ": largest " << watcher.largest / 1024 << " KB in " << watcher.largestCall << "\n";
    }
}
