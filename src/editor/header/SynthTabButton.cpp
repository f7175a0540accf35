/*
 * Draws a boxed text tab and turns mouse events into callbacks: a right press fires at once in
 * mouseDown, a left click waits for mouseUp. A label change goes out through onLabelChanged,
 * because the drawn text sets how much width the tab needs.
 */
#include "editor/header/SynthTabButton.h"

#include "editor/header/HeaderBox.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
SynthTabButton::SynthTabButton (const prefs::ThemeStore& themesToUse) : themes (themesToUse)
{
    setTooltip ("Switch between Piano Roll and Synth view");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void SynthTabButton::setLabel (const juce::String& newLabel)
{
    // Compared before the assignment, so setting the same label again repaints but asks for no new
    // layout. The callback runs after the label is stored, so shownText() already gives the new
    // text there.
    const bool changed = newLabel != label;
    label = newLabel;
    repaint();
    if (changed && onLabelChanged)
        onLabelChanged();
}

juce::String SynthTabButton::shownText() const
{
    return label + juce::String::fromUTF8 ("  \xe2\x96\xbe");
}

void SynthTabButton::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();
    headerbox::paintBox (g, *this, isMouseOver(), accent.withAlpha ((juce::uint8) 0xb2), 1.0f, themes);
    g.setColour (accent);
    g.setFont (uikit::uiCondensedFontBold (15.0f));
    g.drawText (shownText(), getLocalBounds().reduced (6, 0), juce::Justification::centred, true);
}

void SynthTabButton::mouseDown (const juce::MouseEvent& e)
{
    repaint();
    if (e.mods.isRightButtonDown() && onRightClick)
        onRightClick();
}

void SynthTabButton::mouseUp (const juce::MouseEvent& e)
{
    repaint();
    // The modifiers of a release still name the button let go, so a right click handled in
    // mouseDown does not also count as a click.
    if (! e.mods.isRightButtonDown() && headerbox::releasedInside (*this, e) && onClick)
        onClick();
}
} // namespace glimmerkey::editor
