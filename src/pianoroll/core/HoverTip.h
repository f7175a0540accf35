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
    double showAtMs = 0.0; ///< high-resolution milliseconds
    bool shown = false;

    bool hasText() const noexcept { return title.isNotEmpty() || body.isNotEmpty() || detail.isNotEmpty(); }

    void clear()
    {
        *this = HoverTip();
    }
};
} // namespace glimmerkey::pianoroll
