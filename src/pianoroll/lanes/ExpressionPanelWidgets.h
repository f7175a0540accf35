#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::prefs
{
struct Theme;
}

namespace glimmerkey::pianoroll
{
/** The small painters of the expression panel. Each draws and keeps nothing; `pointer` is where
    the mouse is (hover), `s` the UI scale. */
namespace lanewidgets
{
/** The bar's colour: always dark (the lane colour, else the theme's button colour, else navy). */
juce::Colour expressionBarColour (juce::Colour laneColour, const prefs::Theme& theme);

void drawExpressionLabelBox (juce::Graphics& g, juce::Colour barColour, float barTop, float tabsX, float barHeight,
                             float radius, bool collapsed);

juce::Path makeLaneTabPath (juce::Rectangle<float> r, float top, float bottom, bool closed, float s);

void drawLaneTab (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, bool selected,
                  juce::Colour colour, float fontSize, juce::Point<float> pointer, float s, float barBottom);

void drawPanelButton (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, bool lit,
                      juce::Colour colour, float fontSize, bool dot, juce::Point<float> pointer, float s);

void drawVelocityModeTab (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, bool selected,
                          juce::Colour colour, float fontSize, juce::Point<float> pointer, float s);

/** The lanes' background colour a `fraction` (0 top, 1 bottom) of the way down its gradient. */
juce::Colour laneBackgroundAt (const prefs::Theme& theme, float fraction);
/** The lanes' background gradient and, for a rectangle at the left edge, the keys column. */
void drawLaneBackground (juce::Graphics& g, juce::Rectangle<float> r, const prefs::Theme& theme, float keysWidth);
} // namespace lanewidgets
} // namespace glimmerkey::pianoroll
