#pragma once

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/paint/NotesPass.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/DrawCountingRenderer.h"

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::test
{
/** What the notes pass alone drew over a bench's frame, and the picture it made. */
struct CountedNotesPass
{
    int paths = 0, rects = 0, images = 0;
    juce::Image image;
};

inline CountedNotesPass countNotesPassDraws (RollPaintBench& bench)
{
    bench.render(); // syncs the notes and lays the roll out
    CountedNotesPass count;
    count.image = juce::Image (juce::Image::ARGB, bench.geometry().width(), bench.geometry().height(), true, juce::SoftwareImageType());
    DrawCountingRenderer renderer (count.image);
    {
        juce::Graphics g (renderer);
        const auto context = bench.context (g);
        pianoroll::drawNotes (context, bench.memory);
    }
    count.paths = renderer.paths;
    count.rects = renderer.rects;
    count.images = renderer.images;
    return count;
}
} // namespace glimmerkey::test
