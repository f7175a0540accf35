#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
class RollGeometry;

/** The link panel's place for a number of listed instances (this one included): 300 wide, 136
    high alone, else 60 per other instance + 96; moved by the user's offset and kept inside the
    side-panel area and below the header. Lengths do not grow with the UI scale. */
struct LinkPanelLayout
{
    juce::Rectangle<float> panel, close, titleBand, ownRow, ownEye;
    float rowTop (int k) const noexcept { return panel.getY() + 80.0f + 60.0f * (float) k; }
    juce::Rectangle<float> row (int k) const noexcept { return { panel.getX() + 10.0f, rowTop (k), 280.0f, 56.0f }; }
    juce::Rectangle<float> editButton (int k) const noexcept { return { panel.getX() + 56.0f, rowTop (k) + 36.0f, 52.0f, 18.0f }; }
    juce::Rectangle<float> synthButton (int k) const noexcept { return { panel.getX() + 114.0f, rowTop (k) + 36.0f, 58.0f, 18.0f }; }
    juce::Rectangle<float> previewBox (int k) const noexcept { return { panel.getX() + 208.0f, rowTop (k) + 6.0f, 68.0f, 28.0f }; }
    juce::Rectangle<float> eyeArea (int k) const noexcept { return { panel.getX() + 12.0f, rowTop (k), 194.0f, 34.0f }; }
};

LinkPanelLayout linkPanelLayout (const RollGeometry& geometry, int listed, juce::Point<float> offset, bool editing);
} // namespace glimmerkey::pianoroll
