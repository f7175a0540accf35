/*
 * A custom-drawn button whose mouse handlers keep two flags, hover and down, and repaint after
 * each change. fillDarkening turns those flags and the filled setting into one number, from which
 * paint chooses between a solid accent look and a dark outlined one. The click is reported through
 * onClick on release, not on press.
 */
#include "dialogs/widgets/GlowButton.h"

#include "uikit/UiFonts.h"

namespace glimmerkey::dialogs
{
namespace
{
// Scales red, green and blue and leaves alpha alone, cutting fractions: 200 at 2/3 becomes 133.
// The factor must stay between 0 and 1, as a channel above 255 would wrap around in the 8-bit
// cast.
juce::Colour scaledChannels (juce::Colour c, float factor)
{
    return juce::Colour ((juce::uint8) (int) ((float) c.getRed() * factor), (juce::uint8) (int) ((float) c.getGreen() * factor),
                         (juce::uint8) (int) ((float) c.getBlue() * factor), c.getAlpha());
}
} // namespace

GlowButton::GlowButton()
{
    setRepaintsOnMouseActivity (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
}

GlowButton::GlowButton (juce::String labelText, bool filledLook, juce::uint32 accentArgb) : GlowButton()
{
    label = std::move (labelText);
    filled = filledLook;
    accentColour = juce::Colour (accentArgb);
}

GlowButton::~GlowButton() = default;

void GlowButton::setLabel (const juce::String& text)
{
    label = text;
    repaint();
}

void GlowButton::setAccentColour (juce::Colour colour)
{
    accentColour = colour;
    repaint();
}

bool GlowButton::isHovered() const noexcept
{
    return hover;
}

bool GlowButton::isPressed() const noexcept
{
    return down;
}

// How far the fill is darkened; negative means no solid fill at all. Being pressed wins over
// everything, so an outlined button also turns solid while held down.
float GlowButton::fillDarkening() const noexcept
{
    if (down)
        return 0.25f;
    if (filled)
        return hover ? 0.0f : 0.1f;
    return -1.0f;
}

void GlowButton::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void GlowButton::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void GlowButton::mouseDown (const juce::MouseEvent&)
{
    down = true;
    repaint();
}

void GlowButton::mouseUp (const juce::MouseEvent& e)
{
    // Cleared wherever the release happens, and before onClick, so the handler already finds the
    // button released.
    down = false;
    repaint();
    const auto p = e.getPosition();
    // isEnabled() already folds in the parents' enabled state.
    if (isEnabled() && p.x >= 0 && p.y >= 0 && p.x < getWidth() && p.y < getHeight() && onClick)
        onClick();
}

void GlowButton::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // The half-pixel inset and the lower bounds of 0 keep the shape inside the component and its
    // size from going negative when the button is tiny.
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, W - 1.0f), juce::jmax (0.0f, H - 1.0f));
    const juce::Rectangle<float> outline (1.0f, 1.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, H - 2.0f));
    constexpr float corner = 2.5f;
    const float w = fillDarkening();

    if (w >= 0.0f)
    {
        // At rest w is 0.1, giving about 0.91 of the accent at the top and 0.71 at the bottom;
        // pressed, w is 0.25 and gives 0.8 and 0.65. Hovering a filled button shows the full
        // accent at the top.
        const auto top = scaledChannels (accentColour, 1.0f / (1.0f + w));
        const auto bottom = scaledChannels (accentColour, 1.0f / (1.3f + w));
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.5f, bottom, 0.0f, juce::jmax (0.0f, H - 1.0f) + 0.5f, false));
        g.fillRoundedRectangle (r, corner);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
        g.fillRect (juce::Rectangle<float> (3.0f, 0.5f, juce::jmax (0.0f, W - 1.0f) - 5.0f, 1.2f));
        g.setColour (scaledChannels (accentColour, 2.0f / 3.0f));
        g.drawRoundedRectangle (outline, corner, 0.8f);
        g.setFont (uikit::uiFontSemiBold (12.5f));
        // A dark copy one pixel lower, drawn first, becomes the label's shadow.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
        g.drawText (label, juce::Rectangle<float> (0.0f, 1.0f, W, H), juce::Justification::centred, true);
        g.setColour (juce::Colours::white);
        g.drawText (label, juce::Rectangle<float> (0.0f, 0.0f, W, H), juce::Justification::centred, true);
        return;
    }

    // Reached only when the button is neither filled nor pressed, so hover is the one state left
    // to tell apart.
    g.setGradientFill (juce::ColourGradient (juce::Colour (hover ? 0xe00c1220 : 0xe0080c14), 0.0f, 0.5f,
                                             juce::Colour (hover ? 0xf0060c18 : 0xf0040810), 0.0f,
                                             juce::jmax (0.0f, H - 1.0f) + 0.5f, false));
    g.fillRoundedRectangle (r, corner);
    g.setColour (juce::Colour (0x15ffffff));
    g.fillRect (juce::Rectangle<float> (3.0f, 0.5f, juce::jmax (0.0f, W - 1.0f) - 5.0f, 1.0f));
    g.setColour (hover ? accentColour.withAlpha ((juce::uint8) 0xbf) : juce::Colour (0xff475569));
    g.drawRoundedRectangle (outline, corner, 0.8f);
    g.setFont (uikit::uiFont (12.5f));
    g.setColour (hover ? juce::Colours::white : juce::Colour (0xffcbd5e1));
    g.drawText (label, juce::Rectangle<float> (0.0f, 0.0f, W, H), juce::Justification::centred, true);
}
} // namespace glimmerkey::dialogs
