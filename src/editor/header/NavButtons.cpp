/*
 * Draws the two header navigation buttons and turns a mouse release inside them into a click. The
 * shared base paints the box, picks one colour from the active and hover states, and passes it
 * with an inset box to the subclass's icon painter. The active state is asked for during painting
 * and not stored, so a change to it shows only after a repaint.
 */
#include "editor/header/NavButtons.h"

#include "editor/header/HeaderBox.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::editor
{
NavButton::NavButton (const juce::String& tooltip, const prefs::ThemeStore& themesToUse) : themes (themesToUse)
{
    setTooltip (tooltip);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void NavButton::paint (juce::Graphics& g)
{
    // An unset isActive counts as inactive.
    const bool active = isActive && isActive();
    const bool hovered = isMouseOver();
    const auto play = themes.playColour();
    if (active)
        headerbox::paintBox (g, *this, hovered, play.withAlpha ((juce::uint8) 0xcc), 1.2f, themes);
    else
        headerbox::paintBox (g, *this, hovered, themes);
    // Active wins over hover, so the icon keeps the play colour under the mouse.
    const auto colour = active ? play : hovered ? juce::Colours::white : juce::Colour (0xffb4b4b4);
    paintIcon (g, colour, { 0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0) });
}

void NavButton::mouseUp (const juce::MouseEvent& e)
{
    if (headerbox::releasedInside (*this, e) && onClick)
        onClick();
}

void MixerNavButton::paintIcon (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> box)
{
    // All sizes scale from m. A 30 px box gives m = 16.8, hence 1 px tracks and 6 by 3 px knobs;
    // the minimums keep tiny icons visible.
    const float m = 0.56f * juce::jmin (box.getWidth(), box.getHeight());
    const auto c = box.getCentre();
    const float track = juce::jmax (1.0f, std::round (0.08f * m));
    const float knobW = juce::jmax (3.0f, std::round (0.36f * m)), knobH = juce::jmax (2.0f, std::round (0.2f * m));
    const float offsets[] = { 0.24f, -0.24f, 0.05f };
    for (int i = 0; i < 3; ++i)
    {
        const float x = std::round (c.x + (float) (i - 1) * m * 0.4f);
        g.setColour (colour.withAlpha ((juce::uint8) 0x73));
        g.fillRect (x - track / 2.0f, c.y - m / 2.0f, track, m);
        g.setColour (colour);
        g.fillRoundedRectangle (x - knobW / 2.0f, std::round (c.y + offsets[i] * m - knobH / 2.0f), knobW, knobH, 1.0f);
    }
}

void PlaylistNavButton::paintIcon (juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> box)
{
    const float s = 0.62f * juce::jmin (box.getWidth(), box.getHeight());
    const auto c = box.getCentre();
    const float left = c.x - s / 2.0f;
    g.setColour (colour.withAlpha ((juce::uint8) 0x73));
    g.fillRect (left, c.y - 0.42f * s - 0.6f, s, 1.2f);
    g.setColour (colour);
    const float starts[] = { 0.0f, 0.34f, 0.14f }, lengths[] = { 0.62f, 0.66f, 0.44f };
    // Starts and lengths are fractions of s, so the middle row (0.34 + 0.66) ends exactly at the
    // icon's right edge.
    for (int i = 0; i < 3; ++i)
        g.fillRoundedRectangle (left + starts[i] * s, c.y - 0.2f * s + (float) i * 0.27f * s, lengths[i] * s, 0.17f * s, 1.4f);
}
} // namespace glimmerkey::editor
