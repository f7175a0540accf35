#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::uikit
{
/** A UI font (made by the functions of UiFonts.h) at its size before the UI scale: for a card
    drawn at its design size and shown scaled as a whole (the scale in its transform), whose text
    must not grow twice. */
juce::Font atDesignSize (const juce::Font& font);
} // namespace glimmerkey::uikit
