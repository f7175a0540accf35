/*
 * Paints the label in the shared header box and hands each mouse press to onClick, if one is set.
 */
#include "editor/header/FileButton.h"

#include "editor/header/HeaderBox.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
FileButton::FileButton (const prefs::ThemeStore& themesToUse) : themes (themesToUse)
{
    setTooltip ("File menu");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FileButton::paint (juce::Graphics& g)
{
    headerbox::paintBox (g, *this, isMouseOver(), themes);
    g.setColour (juce::Colour (0xffd0d8e0));
    g.setFont (uikit::uiCondensedFontBold (13.0f));
    g.drawText (label, getLocalBounds(), juce::Justification::centred, true);
}

void FileButton::mouseDown (const juce::MouseEvent&)
{
    // Asked for before onClick, so nothing here touches the button once the callback has run.
    repaint();
    if (onClick)
        onClick();
}
} // namespace glimmerkey::editor
