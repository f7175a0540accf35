#include "uikit/SafeFontLookAndFeel.h"

#include <benchmark/benchmark.h>

#include <juce_graphics/juce_graphics.h>

// Every window frame starts with the renderer its look and feel gives the peer: a full-HD frame's
// renderer made and a small fill drawn through it (what a frame pays before its views paint).
static void BM_WindowFrameRenderer1920x1080 (benchmark::State& state)
{
    auto& look = glimmerkey::uikit::SafeFontLookAndFeel::instance();
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        auto context = look.createGraphicsContext (image, {}, image.getBounds());
        juce::Graphics g (*context);
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (10.5f, 10.5f, 40.0f, 12.0f, 3.0f);
    }
}
BENCHMARK (BM_WindowFrameRenderer1920x1080)->Unit (benchmark::kMicrosecond);
