/*
 * Lays out, hit-tests and paints the frame around a docked editor. layOut derives the rectangles
 * from the editor's placement and stores them in the shared EditorFrameState; itemAt and paint
 * then read them, so layOut must run first and again whenever the input changes. An empty
 * rectangle means the item is absent: it cannot be hit, and the pills and grip are not painted.
 * Text widths are measured with the fonts used for painting, which keeps the boxes and their
 * labels in step.
 */
#include "views/synth/EditorFrame.h"

#include "uikit/UiFonts.h"

namespace editor_frame
{
namespace
{
juce::Font pillFont (float s)
{
    // Shrinks the font as the scale rises above 1 (1.25 gives 8) but never enlarges it below 1.
    // The same font measures the pills and draws them.
    return glimmerkey::uikit::uiFontSemiBold (10.0f / juce::jmax (1.0f, s));
}

float nameBoxWidth (const Input& in, float fw)
{
    const auto name = in.name.isNotEmpty() ? in.name : juce::String ("Synth");
    // Caps the name at 35 % of the frame, so a 610 px frame allows 213.5 px. The badge's position
    // depends on this width, and the "Synth" fallback has to match the one in paint.
    return juce::jmin (glimmerkey::uikit::uiFontSemiBold (13.0f).getStringWidthFloat (name) + 2.0f, 0.35f * fw);
}
} // namespace

juce::Colour badgeColour (int state)
{
    switch (state)
    {
        case 0: return juce::Colour (0xff22c55e);
        case 1: return juce::Colour (0xfff59e0b);
        case 2: return juce::Colour (0xffef4444);
        default: return juce::Colour (0xff64748b);
    }
}

void layOut (EditorFrameState& f, const Input& in)
{
    const auto& e = in.placement;
    // Turns the editor's rectangle into the frame's: an editor at (5, 32), 600 wide, gives a frame
    // at (0, 0), 610 wide.
    const float x0 = (float) e.getX() - 5.0f, y0 = (float) e.getY() - 32.0f, fw = (float) e.getWidth() + 10.0f;
    f.title = { x0, y0, fw, 32.0f };
    const float v = x0 + fw - 38.0f;
    f.close = { v, y0 + 6.0f, 30.0f, 20.0f };
    // Clears the previous layout first, so that items which no longer fit or apply do not stay
    // clickable.
    f.items.fill ({});
    if (in.hasWindowDrag)
        f.items[EditorFrameState::gripItem] = { v - 28.0f, y0 + 6.0f, 24.0f, 20.0f };
    // Without the grip the detach button moves 28 px right into its place. In a 610 px frame at 0,
    // v is 572 and detach starts at 510 with the grip or 538 without.
    f.detach = { in.hasWindowDrag ? v - 62.0f : v - 34.0f, y0 + 6.0f, 30.0f, 20.0f };

    const float q = nameBoxWidth (in, fw);
    f.items[EditorFrameState::badgeItem] = { x0 + 14.0f + q + 8.0f, y0 + 6.0f, 20.0f, 20.0f };

    const auto font = pillFont (in.scale);
    const float p = font.getStringWidthFloat ("Check MPE") + 18.0f;
    // Takes the wider of the two labels, so toggling the lock does not shift the neighbouring
    // pills.
    const float s = juce::jmax (font.getStringWidthFloat ("SPACE: ROLL"), font.getStringWidthFloat ("SPACE: SYNTH")) + 18.0f;
    const float r = font.getStringWidthFloat ("Reset Size") + 18.0f;
    const float n = f.items[EditorFrameState::badgeItem].getRight() + 5.0f;
    const float x = f.detach.getX() - 6.0f;
    float y = x - r - 5.0f;
    // "Reset Size" is kept only if both other pills would still fit, so it is the first to go.
    // With p = 70, s = 80, r = 75 and n = 150, x = 504 fits all three (344 >= 230); x = 330 drops
    // "Reset Size" (170 < 230), and x = 300 drops SPACE as well (220 < 230).
    if (y - s >= p + n + 10.0f && in.hasResetSize)
        f.items[EditorFrameState::resetSizeItem] = { x - r, y0 + 6.0f, r, 20.0f };
    else
        y = x;
    if (p + n + 10.0f <= y - s)
    {
        f.items[EditorFrameState::spaceItem] = { y - s, y0 + 6.0f, s, 20.0f };
        y = y - s - 5.0f;
    }
    if (p + n <= y)
        f.items[EditorFrameState::checkMpeItem] = { n, y0 + 6.0f, p, 20.0f };
}

int itemAt (const EditorFrameState& f, juce::Point<float> p)
{
    // The lowest index wins if areas overlap. The close and detach buttons are separate fields and
    // are not tested here.
    for (int i = 0; i < (int) f.items.size(); ++i)
        if (f.items[(size_t) i].contains (p))
            return i;
    return -1;
}

void paintFramePill (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool hovered, bool on, float s)
{
    // The on state outranks hover in the fill, outline and text colours.
    g.setColour (juce::Colour (on ? 0xff14361f : hovered ? 0xff1d2838 : 0xff111827));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (juce::Colour (on ? 0xcc22c55e : hovered ? 0xff64748b : 0xff334155));
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (on ? juce::Colour (0xff4ade80) : hovered ? juce::Colours::white : juce::Colour (0xffcbd5e1));
    g.setFont (pillFont (s));
    g.drawText (text, area, juce::Justification::centred, false);
}

void paint (juce::Graphics& g, const EditorFrameState& f, const Input& in, int badgeState, bool spaceLock)
{
    const auto& e = in.placement;
    const float x0 = (float) e.getX() - 5.0f, y0 = (float) e.getY() - 32.0f;
    // The extra 37 px are the 32 px title bar and the 5 px bottom edge.
    const float fw = (float) e.getWidth() + 10.0f, fh = (float) e.getHeight() + 37.0f;
    const juce::Rectangle<float> panel { x0, y0, fw, fh };

    juce::DropShadow (juce::Colour (0x90000000), 20, { 0, 7 }).drawForRectangle (g, panel.toNearestInt());
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff161d2b), 0.0f, y0, juce::Colour (0xff0a0e18), 0.0f, y0 + fh, false));
    g.fillRoundedRectangle (panel, 8.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (panel.reduced (0.5f), 8.0f, 1.0f);
    g.setColour (juce::Colour (0x14ffffff));
    g.fillRect (x0 + 8.0f, y0, fw - 16.0f, 1.0f);
    g.setColour (juce::Colour (0x50000000));
    g.fillRect (x0 + 1.0f, y0 + 31.0f, fw - 2.0f, 1.0f);

    const float q = nameBoxWidth (in, fw);
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (glimmerkey::uikit::uiFontSemiBold (13.0f));
    // Names wider than the cap end in an ellipsis.
    g.drawText (in.name.isNotEmpty() ? in.name : juce::String ("Synth"), (int) (x0 + 14.0f), (int) (y0 + 1.0f), (int) (q + 2.0f), 30,
                juce::Justification::centredLeft, true);

    const auto badge = f.items[EditorFrameState::badgeItem];
    const auto colour = badgeColour (badgeState);
    g.setColour (colour.withAlpha (f.hoveredItem == EditorFrameState::badgeItem ? 0.35f : 0.22f));
    g.fillEllipse (badge);
    g.setColour (colour);
    g.drawEllipse (badge, 1.2f);
    g.setColour (juce::Colour (0xebffffff));
    g.setFont (glimmerkey::uikit::uiFontSemiBold (11.0f / juce::jmax (1.0f, in.scale)));
    g.drawText ("?", badge, juce::Justification::centred, false);

    const auto pill = [&] (int item, const juce::String& text, bool on) {
        // Skips the pills that layOut dropped for lack of room.
        if (! f.items[(size_t) item].isEmpty())
            paintFramePill (g, f.items[(size_t) item], text, f.hoveredItem == item, on, in.scale);
    };
    pill (EditorFrameState::checkMpeItem, "Check MPE", false);
    pill (EditorFrameState::spaceItem, spaceLock ? "SPACE: ROLL" : "SPACE: SYNTH", spaceLock);
    pill (EditorFrameState::resetSizeItem, "Reset Size", false);

    const auto idle = juce::Colour (0xff94a3b8);
    if (f.hoverDetach)
    {
        g.setColour (juce::Colour (0xff1d2838));
        g.fillRoundedRectangle (f.detach, 4.0f);
    }
    {
        const auto c = f.detach.getCentre();
        g.setColour (f.hoverDetach ? juce::Colours::white : idle);
        g.drawRect (juce::Rectangle<float> (c.x - 6.0f, c.y - 2.0f, 7.0f, 7.0f), 1.3f);
        g.drawLine (c.x - 1.0f, c.y + 1.0f, c.x + 5.0f, c.y - 5.0f, 1.3f);
        g.drawLine (c.x + 1.0f, c.y - 5.0f, c.x + 5.0f, c.y - 5.0f, 1.3f);
        g.drawLine (c.x + 5.0f, c.y - 5.0f, c.x + 5.0f, c.y - 1.0f, 1.3f);
    }
    if (const auto grip = f.items[EditorFrameState::gripItem]; ! grip.isEmpty())
    {
        // A drag keeps the grip lit even when the pointer leaves it.
        const bool lit = f.hoveredItem == EditorFrameState::gripItem || f.gripDragging;
        if (lit)
        {
            g.setColour (juce::Colour (0xff1d2838));
            g.fillRoundedRectangle (grip, 4.0f);
        }
        g.setColour (lit ? juce::Colours::white : idle);
        const auto c = grip.getCentre();
        // Three diagonals share the lower right corner, each reaching 3.6 px further out than the
        // last.
        for (int i = 1; i <= 3; ++i)
            g.drawLine (c.x + 5.5f - 3.6f * (float) i, c.y + 5.5f, c.x + 5.5f, c.y + 5.5f - 3.6f * (float) i, 1.4f);
    }
    if (f.hoverClose)
    {
        g.setColour (juce::Colour (0xd9d92626));
        g.fillRoundedRectangle (f.close, 4.0f);
    }
    const auto c = f.close.getCentre();
    g.setColour (f.hoverClose ? juce::Colours::white : idle);
    g.drawLine (c.x - 4.0f, c.y - 4.0f, c.x + 4.0f, c.y + 4.0f, 1.4f);
    g.drawLine (c.x - 4.0f, c.y + 4.0f, c.x + 4.0f, c.y - 4.0f, 1.4f);
}
} // namespace editor_frame
