#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** A panel area whose contents scroll: whether it is shown, where its painter last drew it, how
    far it is scrolled and how far it can be (the painter sets the bounds and the maximum). */
struct ScrollableArea
{
    bool shown = false;
    juce::Rectangle<float> bounds;
    float offset = 0.0f, maximum = 0.0f;

    bool contains (float x, float y) const noexcept { return bounds.contains (x, y); }
    /** Scrolls by `distance` (positive: towards the start), held to 0..maximum. */
    void scrollWithin (float distance) noexcept { offset = juce::jlimit (0.0f, juce::jmax (0.0f, maximum), offset - distance); }
    /** The same, held only at 0: the next paint holds it from above. */
    void scrollFromTop (float distance) noexcept { offset = juce::jmax (0.0f, offset - distance); }
};
} // namespace glimmerkey::pianoroll
