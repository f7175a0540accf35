/*
 * Paints two bands that fade from translucent black to nothing, one rightward from the grid's left
 * edge and one downward from the header. Each returns the whole-pixel rectangle round its band, or
 * an empty one when there is no room to draw.
 */
#include "pianoroll/paint/ShadowPasses.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"

namespace glimmerkey::pianoroll
{
juce::Rectangle<int> drawKeyboardShadow (const RollPaintContext& context)
{
    const auto grid = context.layout.grid;
    if (grid.isEmpty())
        return {};
    const float x = grid.getX();
    const juce::Rectangle<float> area (x, grid.getY(), 7.0f, grid.getHeight());
    // Both gradient points have y 0, so the fade runs along x alone. The leading 0x38 is the
    // alpha, 56 of 255 or about 0.22.
    context.g.setGradientFill (juce::ColourGradient (juce::Colour (0x38000000), x, 0.0f,
                                                     juce::Colours::transparentBlack, x + 7.0f, 0.0f, false));
    context.g.fillRect (area);
    return area.getSmallestIntegerContainer();
}

juce::Rectangle<int> drawHeaderShadow (const RollPaintContext& context)
{
    const auto& geometry = context.geometry;
    const float top = (float) geometry.headerHeight();
    // This depth follows the UI scale, 14 px at scale 2, while the keys' shadow stays 7 px.
    const float depth = 7.0f * geometry.uiScale();
    const float left = (float) geometry.keyboardWidth();
    const juce::Rectangle<float> area (left, top, juce::jmax (0.0f, (float) geometry.width() - left), depth);
    if (area.isEmpty() || geometry.height() <= geometry.headerHeight())
        return {};
    context.g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.2f), 0.0f, top,
                                                     juce::Colours::transparentBlack, 0.0f, top + depth, false));
    context.g.fillRect (area);
    return area.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
