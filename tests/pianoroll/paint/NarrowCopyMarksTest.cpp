// A crowded view of narrow bent notes pasted over themselves: each copy's stacked-copy mark covers
// the box its body was drawn as, so the notes pass measures each note's curve once, for its body,
// and its mark takes that box; the marks are drawn as before, one for each copy and each note kept.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/support/FillWatcher.h"
#include "pianoroll/support/RollPaintBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
using glimmerkey::test::RollPaintBench;
namespace model = glimmerkey::model;
namespace pianoroll = glimmerkey::pianoroll;

constexpr int distinctNotes = 300;

/** `distinctNotes` bent notes a beat long, 0.8 of a beat apart over sixteen rows, each
    pasted over itself; every note selected or none. At a pixel a beat each is a pixel wide, and
    the view holds more notes than pixel columns. */
void addPastedCrowd (RollPaintBench& bench, bool selected)
{
    bench.hideBackdrop();
    {
        model::NoteSequence::BatchScope batch (bench.sequence);
        for (int copy = 0; copy < 2; ++copy)
            for (int i = 0; i < distinctNotes; ++i)
            {
                model::NoteData n;
                n.noteNumber = 64 + i % 16;
                n.startBeat = 1.0 + i * 0.8;
                n.lengthBeats = 1.0;
                for (int k = 0; k < 6; ++k)
                    n.pitchPoints.push_back (RollPaintBench::pitchPoint (k / 5.0, std::sin (i * 0.7 + k) * 2.0));
                const int id = bench.addNote (n);
                if (selected)
                {
                    bench.state.selection.notes.insert (id);
                    if (copy == 0 && i == 0)
                        bench.state.selection.primaryId = id;
                }
            }
    }
    bench.render();
    bench.zoomToPixelsPerBeat (1.0f);
    bench.scrollTo (0.0, 84.0);
}

/** The rectangles the notes pass fills in `colour`. */
int rectanglesOfColour (RollPaintBench& bench, juce::Colour colour)
{
    bench.render(); // syncs the notes and lays the roll out
    juce::Image image (juce::Image::ARGB, bench.geometry().width(), bench.geometry().height(), true, juce::SoftwareImageType());
    glimmerkey::test::FillWatcher watcher (image, colour);
    {
        juce::Graphics g (watcher);
        const auto context = bench.context (g);
        pianoroll::drawNotes (context, bench.memory);
    }
    return watcher.rectFills;
}

TEST (NarrowCopyMarks, EachNarrowNoteOfAPastedCrowdHasItsCurveMeasuredOnceAndKeepsItsMarks)
{
    for (const bool selected : { true, false })
    {
        SCOPED_TRACE (selected ? "all selected" : "none selected");
        RollPaintBench bench (600, 300);
        addPastedCrowd (bench, selected);
        const auto copyMark = pianoroll::at (juce::Colours::black, 0.42f * 0.42f);
        const auto keptOutline = pianoroll::at (juce::Colours::black, 0.7f);

        const int copies = rectanglesOfColour (bench, copyMark);
        ASSERT_TRUE (bench.memory.crowdedIn (bench.layout().grid)) << "the view must hold more notes than columns";
        EXPECT_EQ (copies, distinctNotes) << "one mark on each copy";
        EXPECT_EQ (rectanglesOfColour (bench, keptOutline), distinctNotes) << "one mark on each note kept";
        // One measure for each body; a mark that measured its note again read it a second time.
        EXPECT_EQ (bench.memory.narrowBoxesMeasured, (std::uint64_t) (2 * distinctNotes));
    }
}
} // namespace
