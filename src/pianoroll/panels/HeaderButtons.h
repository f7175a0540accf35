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

/** The square face of a header button: the theme's button colour fading to its edge colour,
    a faint line along the top and a thin outline; nothing for an empty rectangle. */
void drawHeaderButtonFace (juce::Graphics& g, juce::Rectangle<float> box, const prefs::ThemeStore& themes);

/** The sketch-states button: the header button face with a clock, in the play colour while the
    panel is open; nothing for an empty rectangle. */
void drawStatesButton (juce::Graphics& g, juce::Rectangle<float> box, float scale, const prefs::ThemeStore& themes,
                       bool panelOpen);

/** A clock of radius `r` at `centre`: the dial and two hands, stroked `thickness` wide. */
void drawClockIcon (juce::Graphics& g, juce::Point<float> centre, float r, float thickness, juce::Colour colour);
} // namespace glimmerkey::pianoroll
