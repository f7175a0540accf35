/*
 * Works out where the shell's card, its buttons and its panel area go, from the shell size, the UI
 * scale and the user's stored size and offset. compute starts from cardBounds and hangs the other
 * rectangles on the card's edges, while redockButton stands apart and serves the floating
 * placeholder. Nothing is stored here, so the same inputs give the same layout.
 */
#include "views/instruments/shell/ShellCard.h"

#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::views
{
juce::Rectangle<float> ShellCardLayout::cardBounds (float W, float H, float s, const ShellCardState& st)
{
    float w = st.cardWidth > 0.0f ? st.cardWidth : juce::jmin (1004.0f * s, W - 24.0f * s);
    float h = st.cardHeight > 0.0f ? st.cardHeight : juce::jmin (816.0f * s, H - 24.0f * s);
    // The inner jmin keeps the lower limit from passing the upper one in a small shell. With W =
    // 600 and s = 1 both limits are 592, so the card is 592 wide and x below comes out as 4.
    w = juce::jlimit (juce::jmin (W - 8.0f * s, 640.0f * s), W - 8.0f * s, w);
    h = juce::jlimit (juce::jmin (H - 8.0f * s, 420.0f * s), H - 8.0f * s, h);
    const float x = juce::jlimit (4.0f * s, juce::jmax (4.0f * s, W - w - 4.0f * s), (W - w) / 2.0f + st.offsetX);
    const float y = juce::jlimit (4.0f * s, juce::jmax (4.0f * s, H - h - 4.0f * s), (H - h) / 2.0f + st.offsetY);
    return { x, y, w, h };
}

ShellCardLayout ShellCardLayout::compute (float W, float H, float s, const ShellCardState& st)
{
    ShellCardLayout l;
    l.card = cardBounds (W, H, s, st);
    const float bar = std::round (32.0f * s);
    l.titleBar = l.card.withHeight (bar);
    const float buttonY = l.card.getY() + (bar - 20.0f * s) / 2.0f;
    l.close = { l.card.getRight() - 8.0f * s - 30.0f * s, buttonY, 30.0f * s, 20.0f * s };
    l.popOut = l.close.withX (l.close.getX() - 4.0f * s - 30.0f * s);
    l.grip = { l.card.getRight() - 22.0f * s, l.card.getBottom() - 22.0f * s, 22.0f * s, 22.0f * s };
    const int m = (int) std::round (5.0f * s), t = (int) bar;
    const int cx = (int) l.card.getX(), cy = (int) l.card.getY(), cw = (int) l.card.getWidth(), ch = (int) l.card.getHeight();
    // Left, right and bottom keep a margin of m, while the top starts right under the title bar.
    // At s = 1 a card of 1004 x 816 gives 994 x 779.
    l.panelArea = { cx + m, cy + t, cw - 2 * m, ch - t - m };
    return l;
}

juce::Rectangle<float> ShellCardLayout::redockButton (float W, float H, float s)
{
    const juce::Rectangle<float> box ((W - 320.0f * s) / 2.0f, (H - 110.0f * s) / 2.0f, 320.0f * s, 110.0f * s);
    // The label is measured at a font size that does not follow s, so at small scales the text can
    // need more than 88 s.
    const float width = juce::jmax (uikit::uiFontSemiBold (11.5f).getStringWidthFloat ("Re-dock") + 24.0f * s, 88.0f * s);
    return { box.getCentreX() - width / 2.0f, box.getY() + 110.0f * s - 26.0f * s - 14.0f * s, width, 26.0f * s };
}
} // namespace glimmerkey::views
