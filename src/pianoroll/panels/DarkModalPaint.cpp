/*
 * Draws the pieces of a dark modal straight into the Graphics it is given, keeping no state
 * between calls. The veil has to come first and the card next, since each call paints over what is
 * already there. The functions set the colours they need and do not restore them, so a caller must
 * set its own colour before drawing more. dividedBy supplies the darker accent shades of the
 * primary button.
 */
#include "pianoroll/panels/DarkModalPaint.h"

#include "uikit/UiStyleKit.h"

namespace glimmerkey::pianoroll::darkmodal
{
void drawVeil (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colour (0xcc0a0f1a));
    g.fillRect (0, 0, width, height);
}

void drawCard (juce::Graphics& g, juce::Rectangle<float> card, float corner, float scale, float lineInset)
{
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf20e1220), card.getY(), juce::Colour (0xf2060a12), card.getBottom()));
    g.fillRoundedRectangle (card, corner);
    const float line = scale;
    g.setColour (juce::Colour (0xff334155));
    // The stroke is centred on its path, so the path moves in by half a line to keep the whole
    // outline inside the card.
    g.drawRoundedRectangle (card.reduced (line * 0.5f), corner, line);
    g.setColour (juce::Colour (0x12ffffff));
    // Starts one line down so that it does not cover the outline; a card 400 wide with an inset of
    // 12 gets a highlight 376 wide.
    g.fillRect (card.getX() + lineInset, card.getY() + line, card.getWidth() - 2.0f * lineInset, line);
}

void drawDivider (juce::Graphics& g, float x, float y, float width, float scale)
{
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x16));
    g.fillRect (x, y, width, scale);
}

void drawCloseCross (juce::Graphics& g, juce::Rectangle<float> box, bool hovered, float scale)
{
    if (hovered)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        g.fillRoundedRectangle (box, 3.0f * scale);
    }
    const auto c = box.getCentre();
    const float d = 4.5f * scale;
    juce::Path cross;
    cross.startNewSubPath (c.x - d, c.y - d);
    cross.lineTo (c.x + d, c.y + d);
    cross.startNewSubPath (c.x + d, c.y - d);
    cross.lineTo (c.x - d, c.y + d);
    g.setColour (hovered ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.strokePath (cross, juce::PathStrokeType (1.6f * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Colour dividedBy (juce::Colour colour, float divisor)
{
    // A divisor above 1 darkens: red 0.84 over 1.12 gives 0.75. The divisor must not be zero.
    return juce::Colour::fromFloatRGBA (colour.getFloatRed() / divisor, colour.getFloatGreen() / divisor,
                                        colour.getFloatBlue() / divisor, colour.getFloatAlpha());
}

void drawButton (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& label, bool primary, bool hovered,
                 juce::Colour accent, const juce::Font& font)
{
    // The inset of 0.5 leaves room for the outer half, 0.4, of the 0.8 stroke.
    const auto shape = uikit::roundedTabPath (box.reduced (0.5f), 4.0f, 6.0f);
    if (primary)
    {
        g.setGradientFill (juce::ColourGradient::vertical (hovered ? accent : dividedBy (accent, 1.12f), box.getY(),
                                                           dividedBy (accent, 1.42f), box.getBottom()));
        g.fillPath (shape);
        g.setColour (dividedBy (accent, 1.55f));
    }
    else
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (hovered ? 0xe8141c28 : 0xe0101820), box.getY(),
                                                           juce::Colour (0xf0040810), box.getBottom()));
        g.fillPath (shape);
        g.setColour (hovered ? accent.withAlpha ((juce::uint8) 0xcc) : juce::Colour (0xff475569));
    }
    g.strokePath (shape, juce::PathStrokeType (0.8f));
    g.setColour (primary || hovered ? juce::Colours::white : juce::Colour (0xffe2e8f0));
    g.setFont (font);
    g.drawFittedText (label, box.toNearestInt(), juce::Justification::centred, 2);
}
} // namespace glimmerkey::pianoroll::darkmodal
