/*
 * Extends the grid's rectangle to the roll's bottom, limiting its top to that edge so the height
 * is never negative.
 */
#include "pianoroll/core/GridColumn.h"

namespace glimmerkey::pianoroll
{
juce::Rectangle<float> gridToBottomArea (juce::Rectangle<float> grid, int rollHeight) noexcept
{
    const auto bottom = (float) juce::jmax (0, rollHeight);
    const auto top = juce::jmin (grid.getY(), bottom);
    return { grid.getX(), top, grid.getWidth(), bottom - top };
}
} // namespace glimmerkey::pianoroll
