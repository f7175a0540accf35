/*
 * Draws the video window's small button and turns a left press and release into a click. paint()
 * asks paletteSource for the colours each time, so a palette change shows at the next repaint, and
 * it shades them with the two helpers here. mouseDown() notes which button went down, and
 * mouseUp() uses that note once.
 */
#include "windows/video/window/ChromeButton.h"

#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <utility>

namespace glimmerkey::windows
{
// Truncates to whole steps: amount 0.28 gives k = 0.78125, so a channel of 200 becomes 156.
juce::Colour paletteDarker (juce::Colour colour, float amount)
{
    const float k = 1.0f / (1.0f + amount);
    return juce::Colour::fromRGBA ((juce::uint8) (colour.getRed() * k), (juce::uint8) (colour.getGreen() * k),
                                   (juce::uint8) (colour.getBlue() * k), colour.getAlpha());
}

// Works on the distance to white, so black brightens too and 255 stays 255. With amount 0.14, a
// channel of 8 becomes 38.
juce::Colour paletteBrighter (juce::Colour colour, float amount)
{
    const float k = 1.0f / (1.0f + amount);
    auto up = [k] (juce::uint8 c) { return (juce::uint8) (255 - (255 - c) * k); };
    return juce::Colour::fromRGBA (up (colour.getRed()), up (colour.getGreen()), up (colour.getBlue()), colour.getAlpha());
}

ChromeButton::ChromeButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

juce::Path ChromeButton::stepIcon (juce::Rectangle<float> box, bool forward)
{
    // The triangle gets what the bar and a 2 px gap leave: a box 10 px wide has a 1.6 px bar and a
    // 6.4 px triangle.
    const float bar = juce::jmax (0.16f * box.getWidth(), 1.5f);
    const float triangle = box.getWidth() - bar - 2.0f;
    juce::Path path;
    if (forward)
    {
        path.addTriangle (box.getX(), box.getY(), box.getX(), box.getBottom(), box.getX() + triangle, box.getCentreY());
        path.addRectangle (box.getRight() - bar, box.getY(), bar, box.getHeight());
    }
    else
    {
        path.addRectangle (box.getX(), box.getY(), bar, box.getHeight());
        path.addTriangle (box.getRight(), box.getY(), box.getRight(), box.getBottom(), box.getRight() - triangle, box.getCentreY());
    }
    return path;
}

void ChromeButton::paint (juce::Graphics& g)
{
    const auto palette = paletteSource ? paletteSource() : VideoPalette();
    // The half-pixel inset leaves room for the outer 0.4 px of the outline stroke.
    const auto box = getLocalBounds().toFloat().reduced (0.5f);
    const bool over = isMouseOver (true);
    const auto shape = uikit::roundedTabPath (box, 4.0f, 6.0f);

    const auto highlight = palette[VideoPalette::highlight];
    const auto top = on ? (over ? paletteBrighter (highlight, 0.12f) : highlight)
                        : (over ? paletteBrighter (palette[VideoPalette::buttonTop], 0.14f) : palette[VideoPalette::buttonTop]);
    const auto bottom = on ? paletteDarker (highlight, 0.28f) : palette[VideoPalette::buttonBottom];
    g.setGradientFill (juce::ColourGradient (top, 0.0f, box.getY(), bottom, 0.0f, box.getBottom(), false));
    g.fillPath (shape);

    g.setColour (on ? juce::Colour (0x30ffffff) : palette[VideoPalette::buttonSheen]);
    g.fillRect (juce::Rectangle<float> (4.5f, box.getY(), juce::jmax (0.0f, (float) getWidth() - 9.0f), 1.0f));

    g.setColour (on ? paletteDarker (highlight, 0.45f) : palette[VideoPalette::buttonOutline]);
    g.strokePath (shape, juce::PathStrokeType (0.8f));

    // A bright highlight needs dark text: the default palette's highlight has a brightness of
    // about 0.98, so its label is dark.
    const auto foreground = on ? (highlight.getBrightness() > 0.55f ? juce::Colour (0xff0a0e1a) : juce::Colours::white)
                               : (over ? paletteBrighter (palette[VideoPalette::text], 0.2f) : palette[VideoPalette::text]);
    g.setColour (foreground);
    if (icon)
    {
        const auto b = getLocalBounds().toFloat();
        // Trimming 28% from each side leaves 44%: a button 25 px wide gets an 11 px icon.
        g.fillPath (icon (b.reduced (b.getWidth() * 0.28f, b.getHeight() * 0.28f)));
    }
    else
    {
        g.setFont (uikit::uiCondensedFontSemiBold (fontSize));
        g.drawFittedText (label, getLocalBounds().reduced (4, 0), juce::Justification::centred, 1, 0.85f);
    }
}

void ChromeButton::mouseDown (const juce::MouseEvent& e)
{
    pressedWithLeft = e.mods.isLeftButtonDown() && ! e.mods.isPopupMenu();
}

void ChromeButton::mouseUp (const juce::MouseEvent& e)
{
    // Clears the note before the callback runs, so one press gives at most one click.
    const bool left = std::exchange (pressedWithLeft, false);
    if (left && getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}
} // namespace glimmerkey::windows
