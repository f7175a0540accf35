#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::pianoroll
{
// The round buttons of the roll's header column (sketch states, link, help). The states panel
// and the link panel they open are drawn elsewhere; these draw only the buttons.

/** The glyph colour of a round header button: dark on a light button colour, light otherwise. */
juce::Colour headerGlyphColour (const prefs::ThemeStore& themes);

/** A round button background in `colour`, stronger while `active` (its panel is open). */
void drawRoundHeaderButton (juce::Graphics& g, juce::Rectangle<float> box, float scale, juce::Colour colour, bool active);

/** The sketch-states button: a round button with a stack of three layers; nothing for an empty
    rectangle. */
void drawStatesButton (juce::Graphics& g, juce::Rectangle<float> box, float scale, juce::Colour colour, bool panelOpen,
                       juce::Colour glyph);
} // namespace glimmerkey::pianoroll
