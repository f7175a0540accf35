#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
class RollGeometry;

/** Where the roll's floating side panels (sketch states, link) may place themselves: below the
    header, left of the navigation bar; at least 1 px each way, so a roll narrower than the bar
    still gives an area to clamp into. */
juce::Rectangle<int> panelHostArea (const RollGeometry& geometry) noexcept;
} // namespace glimmerkey::pianoroll
