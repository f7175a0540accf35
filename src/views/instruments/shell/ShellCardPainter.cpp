/*
 * Paints the two looks of the shell, back to front: the docked card from a finished
 * ShellCardLayout, or the floating placeholder from the bare shell size. Both methods only read
 * what they are given, and the hover flags only choose colours and button backgrounds. Distances
 * mostly follow s, while font sizes and outlines are fixed.
 */
#include "views/instruments/shell/ShellCardPainter.h"

#include "uikit/UiFonts.h"
#include "views/instruments/common/InstrumentCanvas.h"

#include <cmath>

namespace glimmerkey::views
{
void ShellCardPainter::paintDocked (juce::Graphics& g, const ShellCardLayout& l, const ShellCardState& st, float s, const juce::String& title)
{
    g.fillAll (juce::Colour (0xff080b14));
    const auto& card = l.card;
    // The shadow goes down before the card, which then covers its inner part and leaves the soft
    // rim, pushed 7 s downwards.
    juce::DropShadow (juce::Colour (0x90000000), (int) std::round (20.0f * s), { 0, (int) std::round (7.0f * s) })
        .drawForRectangle (g, card.toNearestInt());
    fillRoundedVerticalBands (g, card, 8.0f * s, juce::Colour (0xff161d2b), juce::Colour (0xff0a0e18));
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (card.reduced (0.5f), 8.0f * s, 1.0f);
    // Rounded just as in ShellCardLayout::compute, so the dark line below falls on the last pixel
    // row of the title bar.
    const float bar = std::round (32.0f * s);
    g.setColour (juce::Colour (0x14ffffffu));
    // The light top edge stops 8 s short of each side, the corner radius, so it does not stick out
    // past the rounded corners.
    g.fillRect (card.getX() + 8.0f * s, card.getY(), card.getWidth() - 16.0f * s, 1.0f);
    g.setColour (juce::Colour (0x50000000u));
    g.fillRect (card.getX() + 1.0f, card.getY() + bar - 1.0f, card.getWidth() - 2.0f, 1.0f);

    g.setFont (uikit::uiFontSemiBold (13.0f));
    g.setColour (juce::Colour (0xffe2e8f0));
    // The text starts 14 s inside the card and ends 10 s before the pop-out button. It keeps at
    // least 40 pixels on a very narrow card, and a longer title is cut with an ellipsis.
    g.drawText (title,
                juce::Rectangle<float> (card.getX() + 14.0f * s, card.getY() + 1.0f,
                                        juce::jmax (40.0f, l.popOut.getX() - card.getX() - 24.0f * s), bar - 2.0f)
                    .toNearestInt(),
                juce::Justification::centredLeft, true);

    const auto dim = juce::Colour (0xff94a3b8);
    {
        // The hover background has to come before the glyph, a small square with an arrow leaving
        // it to the upper right, or it would cover it.
        const auto c = l.popOut.getCentre();
        if (st.popOutHovered)
        {
            g.setColour (juce::Colour (0xff1d2838));
            g.fillRoundedRectangle (l.popOut, 4.0f * s);
        }
        g.setColour (st.popOutHovered ? juce::Colours::white : dim);
        g.drawRect (juce::Rectangle<float> (c.x - 5.0f * s, c.y - 2.0f * s, 7.0f * s, 7.0f * s), 1.2f * s);
        g.drawLine (c.x + 0.5f * s, c.y - s, c.x + 5.0f * s, c.y - 5.5f * s, 1.3f * s);
        g.drawLine (c.x + 1.5f * s, c.y - 5.5f * s, c.x + 5.0f * s, c.y - 5.5f * s, 1.3f * s);
        g.drawLine (c.x + 5.0f * s, c.y - 5.5f * s, c.x + 5.0f * s, c.y - 2.0f * s, 1.3f * s);
    }
    {
        const auto c = l.close.getCentre();
        if (st.closeHovered)
        {
            g.setColour (juce::Colour (0xd9d92626u));
            g.fillRoundedRectangle (l.close, 4.0f * s);
        }
        g.setColour (st.closeHovered ? juce::Colours::white : dim);
        g.drawLine (c.x - 4.0f * s, c.y - 4.0f * s, c.x + 4.0f * s, c.y + 4.0f * s, 1.4f * s);
        g.drawLine (c.x - 4.0f * s, c.y + 4.0f * s, c.x + 4.0f * s, c.y - 4.0f * s, 1.4f * s);
    }
    const float R = card.getRight(), B = card.getBottom();
    juce::Path triangle;
    // The right angle sits 2 s inside the card's bottom right corner, and the legs are 18 s long,
    // which keeps the triangle within the layout's 22 s grip square.
    triangle.addTriangle (R - 2.0f * s, B - 20.0f * s, R - 2.0f * s, B - 2.0f * s, R - 20.0f * s, B - 2.0f * s);
    // The cast picks the overload that takes alpha as 0 to 255; the float overload expects 0 to 1.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (st.gripHovered ? 0x2e : 0x14)));
    g.fillPath (triangle);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (st.gripHovered ? 0xc0 : 0x60)));
    // Each stroke runs parallel to the triangle's long side. At s = 1 and d = 14 it goes from (R -
    // 14, B - 4) to (R - 4, B - 14).
    for (const float d : { 5.0f * s, 9.5f * s, 14.0f * s })
        g.drawLine (R - d, B - 4.0f * s, R - 4.0f * s, B - d, 1.2f * s);
}

void ShellCardPainter::paintFloating (juce::Graphics& g, float W, float H, float s, const juce::String& title, bool redockHovered,
                                      juce::Colour accent)
{
    g.fillAll (juce::Colour (0xff080b14));
    // The same box is worked out in ShellCardLayout::redockButton. Change both together, or the
    // button leaves its place in the box.
    const juce::Rectangle<float> box ((W - 320.0f * s) / 2.0f, (H - 110.0f * s) / 2.0f, 320.0f * s, 110.0f * s);
    g.setColour (juce::Colour (0xf20d1322u));
    g.fillRoundedRectangle (box, 8.0f * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (box.reduced (0.5f), 8.0f * s, 1.0f);
    g.setFont (uikit::uiFontSemiBold (13.0f));
    g.setColour (juce::Colour (0xffc4d0e2));
    // The text is centred in the top 72 s of the box, so its middle lies at 36 s, well above the
    // button that begins at 70 s.
    g.drawText (title + " is floating", box.withHeight (juce::jmax (0.0f, 110.0f * s - 38.0f * s)).toNearestInt(), juce::Justification::centred,
                true);

    const auto button = ShellCardLayout::redockButton (W, H, s);
    g.setColour (redockHovered ? accent.withAlpha ((juce::uint8) 0x40) : juce::Colour (0x14ffffffu));
    g.fillRoundedRectangle (button, 6.0f * s);
    g.setColour (redockHovered ? accent : juce::Colour (0x2effffffu));
    g.drawRoundedRectangle (button.reduced (0.5f), 6.0f * s, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (11.5f));
    g.drawText ("Re-dock", button, juce::Justification::centred, true);
}
} // namespace glimmerkey::views
