/*
 * Draws the header box with three dots in a row across its centre, coloured by the lit flag or
 * else by hover.
 */
#include "editor/header/HeaderMoreButton.h"

#include "editor/header/HeaderBox.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::editor
{
void HeaderMoreButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver();
    headerbox::paintBox (g, *this, hovered, themes);
    const auto box = getLocalBounds().toFloat().reduced (0.5f);
    // Thirteen percent of the shorter side, at least 2 px: a box 24 px high leaves 23 after the
    // inset and gets dots of 2.99.
    const float dot = juce::jmax (2.0f, juce::jmin (box.getWidth(), box.getHeight()) * 0.13f);
    const float pitch = dot * 1.9f;
    g.setColour (lit ? themes.playColour() : juce::Colour (hovered ? 0xffe0e8f0 : 0xffd0d8e0));
    for (int i = -1; i <= 1; ++i)
        g.fillEllipse (juce::Rectangle<float> (dot, dot).withCentre (box.getCentre().translated ((float) i * pitch, 0.0f)));
}
} // namespace glimmerkey::editor
