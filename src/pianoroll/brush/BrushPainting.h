#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
struct RollPaintContext;
struct BrushState;

namespace brushpaint
{
/** The floating BRUSH panel (Simplify, Snap start to grid, the colours and the hints). */
juce::Rectangle<int> paintPanel (const RollPaintContext& c, const BrushState& brush);
/** The stroke being painted and the pitch label at its end. */
juce::Rectangle<int> paintPreview (const RollPaintContext& c, const BrushState& brush);
/** The Cut tool's line while it is drawn. */
juce::Rectangle<int> paintRazorLine (const RollPaintContext& c, const BrushState& brush);

/** A colour swatch: a vertical gradient, a dark inner ring and a border that shows selection and
    hover. */
void drawBrushSwatch (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom, bool selected,
                      bool hovered);
/** Black on a bright colour (largest channel above 55 %), white otherwise. */
juce::Colour contrastTextColour (juce::Colour colour) noexcept;
/** "C4", "C4 +12¢" or "C4 -8¢": the note name of the nearest pitch and the cents away from it. */
juce::String pitchLabel (const RollPaintContext& c, double pitch);
} // namespace brushpaint
} // namespace glimmerkey::pianoroll
