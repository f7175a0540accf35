#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** The tip that appears after the pointer rests on a control: up to three lines, where it shows
    and when. */
struct HoverTip
{
    juce::String title, body, detail;
    juce::Rectangle<float> area;
    /** Where a caller wants the box: its top-left, and a width the text wraps to; the height is
        how far to move up when the box would leave the roll's bottom. Used only when both the
        width and the height are above 0 (else the box sits over its control). */
    juce::Rectangle<float> box;
    double showAtMs = 0.0; ///< high-resolution milliseconds
    bool shown = false;

    bool hasText() const noexcept { return title.isNotEmpty() || body.isNotEmpty() || detail.isNotEmpty(); }

    void clear()
    {
        *this = HoverTip();
    }
};
} // namespace glimmerkey::pianoroll
