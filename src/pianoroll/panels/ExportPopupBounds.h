#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::pianoroll
{
/** Where the Export popup lies in a roll of that size: 520 wide, 560 high on its MIDI tab (raised
    by 65) and 430 on the others, centred both ways, every length times the UI scale. Its painter
    and the mouse handling share it. */
juce::Rectangle<int> exportPopupBounds (int rollWidth, int rollHeight, bool midiTab, float scale = 1.0f) noexcept;
} // namespace glimmerkey::pianoroll
