#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::uikit
{
/** The colour of a trigger cue's colour index (any integer; the eight colours repeat), shared by
    the roll's cue markers and playheads and the trigger dialog. */
juce::Colour cueColour (int colorIndex) noexcept;
} // namespace glimmerkey::uikit
