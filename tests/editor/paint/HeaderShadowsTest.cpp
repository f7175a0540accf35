// The header is repainted a control at a time (a button lit after an undo, the status line
// changed): its paint builds the shadows the repainted area shows, not all of them.
#include "editor/GlimmerkeyAudioProcessorEditor.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "support/DrawCountingRenderer.h"

#include <gtest/gtest.h>

using glimmerkey::test::DrawCountingRenderer;
using glimmerkey::test::EditorBench;

TEST (HeaderShadows, ARepaintOfOneControlBuildsTheShadowsThatAreaShows)
{
    EditorBench bench;
    bench.tick();
    bench.render();
    auto& editor = bench.editor();
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    const auto pathsOfAPaint = [&] (juce::Rectangle<int> area) {
        DrawCountingRenderer counting (image);
        counting.clipToRectangle (area);
        juce::Graphics g (counting);
        editor.paint (g);
        return counting.paths;
    };
    const int whole = pathsOfAPaint (editor.getLocalBounds());
    const int undoOnly = pathsOfAPaint (bench.views().undoButton.getBounds());
    // Three layers of shadow under each of a dozen controls, the rest the transport box and brand.
    ASSERT_GE (whole, 30) << "the header drew no control shadows";
    EXPECT_LE (undoOnly, whole - 24) << "a repaint of the undo button built every control's shadow (" << whole << " paths in a whole paint)";
}
