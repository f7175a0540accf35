/*
 * Shows a card whole inside the room it is given: one scale for both axes, never above 1, then a
 * shift that brings the scaled card back over the room's edges.
 */
#include "pianoroll/core/CardFit.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
juce::AffineTransform cardFit (juce::Rectangle<float> card, juce::Rectangle<float> room) noexcept
{
    if (card.isEmpty() || room.isEmpty())
        return {};
    // One factor for both axes keeps the proportions: a 400 x 300 card in a 200 x 300 room gives
    // min (1, 0.5, 1) = 0.5.
    const float k = std::min ({ 1.0f, room.getWidth() / card.getWidth(), room.getHeight() / card.getHeight() });
    const auto centre = card.getCentre();
    auto fit = juce::AffineTransform::scale (k, k, centre.x, centre.y);
    const auto shown = card.transformedBy (fit);
    // Measured on the scaled card. The max keeps a shift from the right edge from pushing the left
    // edge out.
    const float dx = shown.getX() < room.getX() ? room.getX() - shown.getX()
                     : shown.getRight() > room.getRight() ? std::max (room.getRight() - shown.getRight(), room.getX() - shown.getX())
                                                          : 0.0f;
    const float dy = shown.getY() < room.getY() ? room.getY() - shown.getY()
                     : shown.getBottom() > room.getBottom() ? std::max (room.getBottom() - shown.getBottom(), room.getY() - shown.getY())
                                                            : 0.0f;
    return k < 1.0f || dx != 0.0f || dy != 0.0f ? fit.translated (dx, dy) : juce::AffineTransform();
}

juce::Rectangle<float> cardRoom (float rollWidth, float rollHeight) noexcept
{
    // Each side is at least 1, so a tiny roll still yields a non-empty room.
    constexpr float margin = 4.0f;
    return { margin, margin, std::max (1.0f, rollWidth - 2.0f * margin), std::max (1.0f, rollHeight - 2.0f * margin) };
}
} // namespace glimmerkey::pianoroll
