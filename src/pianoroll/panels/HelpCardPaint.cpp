/*
 * Draws the open card and returns the area it covers. paint stops early when the card is closed or
 * has no box, then gets the lines and boxes from the layout code and hands both to drawBody,
 * directly or inside a fading layer. drawBody works from back to front: background, title, links,
 * tabs, lines, footer, with small helpers for the repeated controls. The card's state and the
 * preferences are only read here, and several constants repeat those of the layout, so the two
 * must be changed together.
 */
#include "pianoroll/panels/HelpCard.h"

#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::helpcard
{
namespace
{
const juce::Colour outlineGrey (0xff334155), slate (0xff475569), pale (0xff94a3b8);

// Darkens a colour and keeps its alpha. k should lie in 0 to 1, as a larger product may not fit a
// byte; the cast drops fractions, so 200 times 0.9090909 becomes 181.
juce::Colour times (juce::Colour c, float k)
{
    return juce::Colour::fromRGBA ((juce::uint8) (c.getRed() * k), (juce::uint8) (c.getGreen() * k), (juce::uint8) (c.getBlue() * k), c.getAlpha());
}

/** One cell of a segmented strip: the strip's first cell has a rounded top-left corner and a cut
    bottom-left one, its last a cut top-right corner and a rounded bottom-right one. */
juce::Path segmentShape (juce::Rectangle<float> r, bool first, bool last)
{
    constexpr float round = 3.0f, cut = 5.0f;
    const float x0 = r.getX(), y0 = r.getY(), x1 = r.getRight(), y1 = r.getBottom();
    juce::Path p;
    // The outline runs clockwise from the top left. Middle cells are plain rectangles, so
    // neighbours meet with no gap.
    if (first)
    {
        p.startNewSubPath (x0, y0 + round);
        p.quadraticTo (x0, y0, x0 + round, y0);
    }
    else
        p.startNewSubPath (x0, y0);
    if (last)
    {
        p.lineTo (x1 - cut, y0);
        p.lineTo (x1, y0 + cut);
        p.lineTo (x1, y1 - round);
        p.quadraticTo (x1, y1, x1 - round, y1);
    }
    else
    {
        p.lineTo (x1, y0);
        p.lineTo (x1, y1);
    }
    if (first)
    {
        p.lineTo (x0 + cut, y1);
        p.lineTo (x0, y1 - cut);
    }
    else
        p.lineTo (x0, y1);
    p.closeSubPath();
    return p;
}

/** A strip of segments; the selected one (or none for -1) in the accent. */
void drawStrip (juce::Graphics& g, const juce::Rectangle<float>* cells, int count, int selected, const juce::StringArray& texts,
                juce::Font font, juce::Colour accent, bool textShadow, float topLineHeight)
{
    // Each pass finishes one cell before the next, so a cell's fill lies over the part of its left
    // neighbour's outline and divider that crosses the shared edge.
    for (int i = 0; i < count; ++i)
    {
        const auto r = cells[i];
        const bool first = i == 0, last = i == count - 1, on = i == selected;
        const auto shape = segmentShape (r, first, last);
        if (on)
            g.setGradientFill (juce::ColourGradient (times (accent, 0.9090909f), 0.0f, r.getY(), times (accent, 0.71428573f), 0.0f, r.getBottom(), false));
        else
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, r.getY(), juce::Colour (0xf0040810), 0.0f, r.getBottom(), false));
        g.fillPath (shape);
        // topLineHeight acts as a switch: above zero it adds the line, whose own height is 1.2 on
        // the selected cell and 1 elsewhere.
        if (topLineHeight > 0.0f)
        {
            // The same 3 and 5 as round and cut in segmentShape, which keeps the line off the
            // shaped corners.
            const float left = first ? 3.0f : 0.0f, right = last ? 5.0f : 0.0f;
            g.setColour (on ? juce::Colours::white.withAlpha (0.18f) : juce::Colour (0x15ffffff));
            g.fillRect (r.getX() + left, r.getY(), r.getWidth() - left - right, on ? 1.2f : 1.0f);
        }
        g.setColour (on ? times (accent, 0.6666667f) : slate);
        g.strokePath (shape, juce::PathStrokeType (0.8f));
        if (! last)
        {
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillRect (r.getRight() - 0.5f, r.getY() + 2.0f, 1.0f, r.getHeight() - 4.0f);
        }
        g.setFont (font);
        if (textShadow)
        {
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.drawText (texts[i], r.translated (0.0f, 1.0f), juce::Justification::centred, false);
        }
        g.setColour (on ? juce::Colours::white : pale);
        g.drawText (texts[i], r, juce::Justification::centred, false);
    }
}

/** The close cross, drawn as two strokes: the UI fonts have no glyph for it. */
void drawCardCross (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, float size)
{
    const auto c = box.getCentre();
    // The arms follow size and not the box, so the box can be larger than the cross looks. Size 15
    // gives a half-width of 4.5 and a stroke of 1.5; below 12 the stroke holds at 1.2.
    const float h = size * 0.3f;
    g.setColour (colour);
    g.drawLine (c.x - h, c.y - h, c.x + h, c.y + h, juce::jmax (1.2f, size * 0.1f));
    g.drawLine (c.x - h, c.y + h, c.x + h, c.y - h, juce::jmax (1.2f, size * 0.1f));
}

void drawTickBox (juce::Graphics& g, juce::Rectangle<float> box, bool on, juce::Colour accent)
{
    g.setColour (on ? accent : slate);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (outlineGrey);
    g.drawRoundedRectangle (box, 3.0f, 0.8f);
    if (! on)
        return;
    // The tick's points are fractions of the width, used for the height as well, so the box needs
    // to be square. At 14 wide the stroke is 1.82; the 1.4 floor keeps it from getting too thin in
    // small boxes.
    const float b = box.getWidth();
    juce::Path tick;
    tick.startNewSubPath (box.getX() + 0.24f * b, box.getY() + 0.52f * b);
    tick.lineTo (box.getX() + 0.43f * b, box.getY() + 0.70f * b);
    tick.lineTo (box.getX() + 0.76f * b, box.getY() + 0.32f * b);
    g.setColour (juce::Colours::white);
    g.strokePath (tick, juce::PathStrokeType (juce::jmax (0.13f * b, 1.4f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawLinkButton (juce::Graphics& g, juce::Rectangle<float> r, const char* text, bool lit, juce::Colour accent, float L)
{
    // The cast picks the byte overload of withAlpha, where 0x29 means 41 of 255; a plain int would
    // be ambiguous with the float overload.
    g.setColour (lit ? accent.withAlpha ((juce::uint8) 0x29) : juce::Colours::white.withAlpha ((juce::uint8) 0x0a));
    g.fillRoundedRectangle (r, 4.0f * L);
    g.setColour (lit ? accent.withAlpha ((juce::uint8) 0xcc) : outlineGrey);
    g.drawRoundedRectangle (r.reduced (0.5f), 4.0f * L, 1.0f);
    g.setColour (lit ? juce::Colours::white : pale);
    // The layout measures the button widths with this font, so change both together.
    g.setFont (uikit::uiCondensedFontSemiBold (9.0f));
    g.drawText (text, r, juce::Justification::centred, false);
}

void drawBody (const RollPaintContext& c, const HelpCardState& card, const HelpCardBoxes& b, const juce::StringArray& lines)
{
    auto& g = c.g;
    const float L = b.scale;
    const auto accent = c.themes.accent();
    const auto box = b.card;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), 0.0f, box.getY(), juce::Colour (0xf2060a12), 0.0f, box.getBottom(), false));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (outlineGrey);
    g.drawRoundedRectangle (box.reduced (0.5f), 6.0f, 1.0f);

    // Title: "Quick Start " "// " "Help" in three colours on one line.
    const auto titleFont = uikit::uiFontSemiBold (20.0f);
    g.setFont (titleFont);
    const float tx = box.getX() + 16.0f * L, ty = box.getY() + 8.0f * L, th = 26.0f * L;
    // Each piece of the title starts after the measured width of the one before. The 2 extra
    // pixels give the text some slack in its box.
    const float w1 = titleFont.getStringWidthFloat ("Quick Start ") + 2.0f, w2 = titleFont.getStringWidthFloat ("// ") + 2.0f;
    g.setColour (juce::Colours::white);
    g.drawText ("Quick Start ", juce::Rectangle<float> (tx, ty, w1, th), juce::Justification::centredLeft, false);
    g.setColour (accent);
    g.drawText ("// ", juce::Rectangle<float> (tx + w1, ty, w2, th), juce::Justification::centredLeft, false);
    g.setColour (juce::Colours::white);
    g.drawText ("Help", juce::Rectangle<float> (tx + w1 + w2, ty, juce::jmax (0.0f, box.getWidth() - 44.0f - w1 - w2), th),
                juce::Justification::centredLeft, false);

    drawCardCross (g, b.close, juce::Colour (0xff64748b), 15.0f * L);
    drawLinkButton (g, b.allShortcuts, "ALL SHORTCUTS", card.hover == 2, accent, L);
    drawLinkButton (g, b.askDocs, "ASK THE DOCS", card.hover == 1, accent, L);

    // Page tabs over their dark strip.
    const auto& first = b.tabs.front();
    // 434 is the seven tabs of 62 together. The strip sits 2 pixels lower than the tabs, so it
    // shows as a dark rim beneath them.
    g.setColour (juce::Colour (0x40000000));
    g.fillRoundedRectangle (first.getX() + 0.5f, first.getY() + 2.0f, 434.0f * L - 1.0f, 26.0f * L, 4.0f);
    juce::StringArray names;
    for (int i = 0; i < pageCount; ++i)
        names.add (pageName (i));
    drawStrip (g, b.tabs.data(), pageCount, currentPage(), names, uikit::uiCondensedFontSemiBold (13.0f), accent, true, 1.0f);

    g.setFont (uikit::uiFont (15.0f));
    for (int k = 0; k < b.lineCount && k < lines.size(); ++k)
    {
        const auto text = b.lines[(size_t) k];
        // Undoes the 14 units by which the layout moved the text right, so the dot starts at the
        // column's left edge. The dot is a 7-pixel square at every scale.
        const float dotX = text.getX() - 14.0f * L;
        g.setColour (accent.withAlpha (0.65f));
        g.fillRect (dotX, text.getCentreY() - 3.5f, 7.0f, 7.0f);
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        g.drawText (lines[k], text, juce::Justification::centredLeft, true);
    }

    // Footer: show on start-up, dark or light, the UI scale, the renderer.
    const float f = b.footerTop;
    g.setColour (outlineGrey.withAlpha (0.5f));
    g.fillRect (box.getX() + 16.0f * L, f, box.getWidth() - 32.0f * L, 1.0f);
    drawTickBox (g, b.showOnStartupBox, c.preferences.showQuickStartOnOpen, accent);
    g.setColour (juce::Colour (0xffcbd5e1));
    g.setFont (uikit::uiFont (11.0f));
    g.drawText ("Show on Startup", juce::Rectangle<float> (b.showOnStartupBox.getRight() + 5.0f, b.showOnStartupBox.getY(), 104.0f * L, 14.0f * L),
                juce::Justification::centredLeft, false);

    // Judged from the background's brightness and not from a stored flag, so a theme counts as
    // dark below 0.5.
    const bool dark = c.themes.background().getBrightness() < 0.5f;
    const juce::Rectangle<float> halves[] = { b.dark, b.light };
    const auto smallFont = uikit::uiCondensedFontSemiBold (11.0f);
    drawStrip (g, halves, 2, dark ? 0 : 1, { "Dark", "Light" }, smallFont, accent, false, 0.0f);

    int scaleShown = -1;
    const float factor = c.preferences.uiScaleFactor();
    // The tolerance absorbs float rounding: 1.25 lights 125%, while 1.1 is near no step and leaves
    // -1, so no cell is lit.
    for (int i = 0; i < 6; ++i)
        if (std::abs ((float) scalePercents[i] / 100.0f - factor) <= 0.01f)
            scaleShown = i;
    drawStrip (g, b.scales.data(), 6, scaleShown, { "75%", "100%", "125%", "150%", "175%", "200%" }, smallFont, accent, false, 0.0f);

    if (! b.laggy.isEmpty())
    {
        g.setColour (card.expanded ? accent : juce::Colour (0xff7c8ba1));
        g.setFont (uikit::uiFont (11.0f));
        g.drawText ("Laggy or glitchy?", b.laggy, juce::Justification::centred, false);
    }
    // Second footer row, 38 units below the first, in the 30 units the layout adds to the height
    // when expanded.
    if (card.expanded)
    {
        g.setColour (outlineGrey.withAlpha (0.5f));
        g.fillRect (box.getX() + 16.0f * L, f + 38.0f * L, box.getWidth() - 32.0f * L, 1.0f);
        drawTickBox (g, b.compatibilityBox, c.preferences.useSoftwareRenderer, accent);
        g.setColour (juce::Colour (0xffcbd5e1));
        g.setFont (uikit::uiFont (11.0f));
        g.drawText ("Compatibility renderer - slower, fixes rare display glitches",
                    juce::Rectangle<float> (b.compatibilityBox.getX() + 20.0f * L, f + 38.0f * L, box.getWidth() - 52.0f * L, 30.0f * L),
                    juce::Justification::centredLeft, true);
    }
}
} // namespace

juce::Rectangle<int> paint (const RollPaintContext& c, const HelpCardState& card)
{
    if (! isOpen (c.state))
        return {};
    const auto lines = pageLines (currentPage(), c.shortcuts, c.preferences.rightClickMode);
    const auto b = boxesFor (c.geometry, lines.size(), card.expanded);
    if (b.card.isEmpty())
        return {};
    const float opacity = fadeOpacity (c.state.overlays.quickStartShownMs, c.nowMs);
    // The layer blends the finished card as one picture; fading each call alone would let the
    // parts show through one another. Once the fade is practically done the card is drawn
    // directly, which spares the extra layer.
    if (opacity < 0.999f)
    {
        c.g.beginTransparencyLayer (juce::jmax (0.0f, opacity));
        drawBody (c, card, b, lines);
        c.g.endTransparencyLayer();
    }
    else
        drawBody (c, card, b, lines);
    // Rounded outwards, so partly covered edge pixels are included in the returned area.
    return b.card.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll::helpcard
