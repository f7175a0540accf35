// The Design panel's card: where it sits, its header, tabs, scrolled content and UI scale footer,
// and what it reads from the roll, the preferences and the theme store.
#include "pianoroll/design/DesignPanel.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/design/DesignWalk.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/Preferences.h"
#include "prefs/SavedThemeList.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <algorithm>

namespace glimmerkey::pianoroll::designpanel
{
namespace
{
// In the order of the tab indices that walkTab tells apart.
constexpr const char* tabNames[] = { "THEMES", "LAYOUT", "OPTIONS" };

float walkTab (Walk& w, int tab)
{
    return tab == 0 ? walkThemesTab (w) : tab == 1 ? walkLayoutTab (w) : walkOptionsTab (w);
}

/** A tab's content height in scaled px, walked without painting. */
float measureTab (const Inputs& in, int tab, float width)
{
    // Takes the boxes the walk records and is then thrown away, so positions measured from 0 never
    // reach the real layout.
    Layout scratch;
    // Starts at y 0, so the y that the walk returns is the height itself.
    Walk w { in, nullptr, scratch, in.scale, 0.0f, width, 0.0f, {} };
    return walkTab (w, tab);
}

void drawTabs (const Inputs& in, juce::Graphics& g, const Layout& l, float s, float th, float ty)
{
    const auto& sel = l.tabs[(size_t) in.tab];
    for (int i = 0; i < 3; ++i)
    {
        const auto r = l.tabs[(size_t) i];
        const bool selected = i == in.tab;
        // Tabs that are not selected start 3 px lower (scaled), which makes the selected one stand
        // out.
        const auto shape = selected ? r : r.withTrimmedTop (3.0f * s);
        juce::Path outline;
        outline.addRoundedRectangle (shape.getX(), shape.getY(), shape.getWidth(), shape.getHeight(), 5.0f * s, 5.0f * s, true, true,
                                     false, false);
        const bool hover = ! selected && r.contains (in.mouse);
        g.setColour (juce::Colour (selected ? 0xff10141f : hover ? 0xff141a28 : 0xff0b0e17));
        g.fillPath (outline);
        // The stroke goes up the left side, over the top and down the right, leaving the bottom
        // open so that no line cuts the selected tab off from the content.
        juce::Path open;
        open.startNewSubPath (shape.getX(), shape.getBottom());
        open.lineTo (shape.getX(), shape.getY() + 5.0f * s);
        open.quadraticTo (shape.getX(), shape.getY(), shape.getX() + 5.0f * s, shape.getY());
        open.lineTo (shape.getRight() - 5.0f * s, shape.getY());
        open.quadraticTo (shape.getRight(), shape.getY(), shape.getRight(), shape.getY() + 5.0f * s);
        open.lineTo (shape.getRight(), shape.getBottom());
        g.setColour (juce::Colour (selected ? 0xff2c374b : hover ? 0xff3b4a63 : 0xff212a3a));
        g.strokePath (open, juce::PathStrokeType (selected ? 1.0f : 0.8f));
        if (selected)
        {
            g.setColour (in.accent);
            g.fillRoundedRectangle (r.getX() + 5.0f * s, r.getY() + 1.5f, r.getWidth() - 10.0f * s, 2.0f * s, s);
        }
        g.setFont (uikit::uiCondensedFontSemiBold (10.5f));
        g.setColour (selected ? juce::Colours::white : juce::Colour (hover ? 0xffc7d2e2 : 0xff7f8ea6));
        drawTextIn (g, tabNames[i], shape, juce::Justification::centred);
    }
    g.setColour (juce::Colour (0xff2c374b));
    // The line along the foot of the tabs is drawn in two pieces, left and right of the selected
    // tab, for the same reason.
    const float lineY = ty + th - 1.0f;
    g.fillRect (l.card.getX() + 1.0f, lineY, sel.getX() - l.card.getX() - 1.0f, 1.0f);
    g.fillRect (sel.getRight(), lineY, l.card.getRight() - 1.0f - sel.getRight(), 1.0f);
}

void drawFooter (const Inputs& in, juce::Graphics& g, const Layout& l, float s)
{
    // Repeats the footer height and inset that build uses for the scale buttons; change them
    // together or the dividers and label drift away from the buttons.
    const float fy = l.card.getBottom() - 44.0f * s, cy = fy + 10.0f * s;
    g.setColour (juce::Colour (0xff2a3446));
    g.fillRect (l.card.getX(), fy, l.card.getWidth(), s);
    g.setFont (uikit::uiFontSemiBold (11.0f));
    g.setColour (juce::Colour (0xffcbd5e1));
    const float W = l.card.getWidth() - 40.0f * s;
    drawTextIn (g, "UI Scale", { l.card.getX() + 20.0f * s, cy, W * 0.5f, 24.0f * s }, juce::Justification::centredLeft);
    // The buttons stand in one row, so the first and last together span the whole group and one
    // shadow serves all six.
    const auto group = l.scaleButtons.front().getUnion (l.scaleButtons.back());
    juce::Path groupShape;
    groupShape.addRoundedRectangle (group, 2.5f);
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x40), 3, { 0, 2 }).drawForPath (g, groupShape);
    for (int i = 0; i < 6; ++i)
    {
        const auto r = l.scaleButtons[(size_t) i];
        // A scale that is not in the list leaves every button unlit.
        const bool on = scaleValues[i] == in.uiScalePercent;
        const auto shape = groupSegmentPath (r, 2.5f, i == 0, i == 5);
        const auto top = on ? scaledChannels (in.accent, 0.9090909f) : juce::Colour (0xe0080c14);
        const auto bottom = on ? scaledChannels (in.accent, 0.71428573f) : juce::Colour (0xf0040810);
        g.setGradientFill (juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false));
        g.fillPath (shape);
        g.setColour (on ? scaledChannels (in.accent, 0.6666667f) : juce::Colour (0xff475569));
        g.strokePath (shape, juce::PathStrokeType (0.8f));
        g.setColour (on ? juce::Colours::white : juce::Colour (0xff94a3b8));
        drawTextIn (g, juce::String (scaleValues[i]) + "%", r, juce::Justification::centred);
        if (i < 5)
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
            g.fillRect (r.getRight(), cy + 2.0f, 1.0f, 24.0f * s - 4.0f);
        }
    }
}

// Called only when the content is taller than the view, so contentH is above 0 in the division
// below.
void drawScrollBar (const Inputs& in, juce::Graphics& g, const Layout& l, float s, float contentH)
{
    const auto& clip = l.clip;
    const float viewH = clip.getHeight();
    const juce::Rectangle<float> track (l.card.getRight() - 6.0f * s, clip.getY(), 3.0f * s, viewH);
    g.setColour (juce::Colour (0x15ffffff));
    g.fillRoundedRectangle (track, 1.5f);
    // The thumb takes the visible share of the track, but at least 20 px (scaled) so it can still
    // be seen. A view of 300 over content of 600 gives 150.
    const float thumbH = juce::jmax (viewH / contentH * viewH, 20.0f * s);
    const float range = contentH - viewH;
    // The scroll fraction is spread over the track left free by the thumb: with those numbers, a
    // scroll of 150 out of 300 puts the thumb 75 below the top.
    const float thumbY = clip.getY() + (range > 0.0f ? l.scroll / range : 0.0f) * (viewH - thumbH);
    g.setColour (in.accent.withAlpha ((juce::uint8) 0x80));
    g.fillRoundedRectangle (track.getX(), thumbY, track.getWidth(), thumbH, 1.5f);
}
} // namespace

void Walk::text (const juce::String& t, const juce::Font& font, juce::Colour colour, juce::Rectangle<float> box,
                 juce::Justification j) const
{
    // A null g is the measuring pass. Text never moves y, so skipping it cannot change a height.
    if (g == nullptr)
        return;
    g->setFont (font);
    g->setColour (colour);
    drawTextIn (*g, t, box, j);
}

void Walk::heading (const juce::String& t)
{
    text (t, uikit::uiFontSemiBold (13.0f), in.accent, { x, y, width, 16.0f * s });
    // Advances whether or not anything was painted; measuring and painting must take the same
    // steps or the scroll range would not match the content.
    y += 16.0f * s + 18.0f * s;
}

void Walk::separator()
{
    if (g != nullptr)
    {
        g->setColour (in.accent.withAlpha (0.2f));
        g->fillRect (x, y, width, 1.0f);
        g->fillRect (x, y + 3.0f, width, 1.0f);
    }
    // The 4 covers the two lines, which are drawn in unscaled pixels; only the gap after them
    // follows the scale.
    y += 4.0f + 10.0f * s;
}

// Tells whether a point is on a control, using the boxes build recorded. The header and the added
// options section do not count here. The saved-theme box counts only when there is a saved theme.
bool hitsControl (const Layout& l, juce::Point<float> p, bool anySavedTheme)
{
    const auto anyOf = [&p] (const auto& boxes) { return anyRectContains (boxes, p); };
    if (anyRectContains ({ l.close, l.saveButton, l.okButton, l.hexBox, l.eyedropper }, p))
        return true;
    return (anySavedTheme && l.savedBox.contains (p)) || anyOf (l.tabs) || anyOf (l.scaleButtons) || anyOf (l.themeTiles)
           || anyOf (l.slots) || anyOf (l.bars) || anyOf (l.sliders) || anyOf (l.shading) || anyOf (l.mpeShading)
           || anyOf (l.switches);
}

// The slot numbers are those of the custom colour slots, so their order must stay. In slots 12 and
// 13 a stored 0 means no colour of its own, and the header or background colour stands in. An
// unknown slot gives transparent black.
juce::Colour slotColour (const prefs::Theme& t, int slot)
{
    switch (slot)
    {
        case 0: return juce::Colour (t.background);
        case 1: return juce::Colour (t.headerBg);
        case 2: return juce::Colour (t.accent);
        case 3: return juce::Colour (t.accent2);
        case 4: return juce::Colour (t.noteDefault);
        case 5: return juce::Colour (t.gridLine);
        case 6: return juce::Colour (t.playheadColor);
        case 7: return juce::Colour (t.playColor);
        case 8: return t.buttonBackground();
        case 9: return t.noteFillColour();
        case 10: return t.navBarColour();
        case 11: return t.laneColour();
        case 12: return t.rulerBg != 0 ? juce::Colour (t.rulerBg) : juce::Colour (t.headerBg);
        case 13: return t.toolbarBg != 0 ? juce::Colour (t.toolbarBg) : juce::Colour (t.background);
        case 14: return t.topBarBackground();
        default: return juce::Colours::transparentBlack;
    }
}

bool showsThemeTile (const prefs::Theme& theme, bool current)
{
    // Three themes, matched by exact name, get no tile unless one of them is current; then it is
    // shown so the selection stays visible.
    return current || ! (theme.name == "Ember" || theme.name == "Slate" || theme.name == "Neon");
}

// Lays the card out and, when g is given, paints it in the same pass, so the hit boxes agree with
// the picture. The order matters: content heights decide the card, the card decides the view and
// scroll limit, and the scroll decides where the content walk starts.
Layout build (const Inputs& in, juce::Graphics* g)
{
    Layout l;
    const float s = in.scale, RW = in.rollWidth, RH = in.rollHeight;
    const float W0 = 480.0f * s, W = W0 - 40.0f * s;
    const float th = juce::jmax (uikit::uiCondensedFontSemiBold (10.5f).getHeight() + 8.0f * s, 22.0f * s);
    // Everything above the content: top gap, header, tab strip and the gap below it. With a strip
    // of 22 at scale 1 that is 78.
    const float chrome = 4.0f * s + 44.0f * s + th + 8.0f * s;
    const int tab = juce::jlimit (0, 2, in.tab);
    // The THEMES height is needed on every tab to place the card. A height passed in saves a
    // second walk, but on the THEMES tab itself it is always measured afresh.
    const float themesH = tab != 0 && in.themesHeight > 0.0f ? in.themesHeight * s : measureTab (in, 0, W);
    const float tabH = tab == 0 ? themesH : measureTab (in, tab, W);
    // Heights go out divided by the scale, the unit in which themesHeight comes in, so they stay
    // usable after a scale change.
    l.contentHeight[0] = themesH / s;
    l.contentHeight[(size_t) tab] = tabH / s;

    const float wanted = tabH + chrome + 8.0f * s + 44.0f * s;
    // Centred by the THEMES height rather than the current tab's, so the top edge stays put when
    // tabs change. For a roll 800 high, scale 1, themes content 600 and a strip of 22, 730 is
    // capped at 580 and y0 is 110.
    const float y0 = RH * 0.5f - juce::jmin (themesH + chrome + 8.0f * s + 44.0f * s, juce::jmin (RH * 0.85f, 580.0f * s)) * 0.5f;
    // Keeps the whole header inside the roll, so the card can always be grabbed again. The inner
    // jmax stops the limits from crossing in a very low roll.
    const float y = juce::jlimit (4.0f * s, juce::jmax (RH - 44.0f * s, 4.0f * s), juce::jmax (y0, 12.0f * s) + in.offset.y);
    const float avail = juce::jmax (RH * 0.925f - y, th + 44.0f * s + 44.0f * s);
    // The card takes the height it wants, from 200 up to the room available, both scaled. With 630
    // available, a wish of 730 gives 630 and one of 120 gives 200. The jmin keeps the limits in
    // order when there is less than 200.
    const float cardH = juce::jlimit (juce::jmin (avail, 200.0f * s), avail, wanted);
    // Leaves at least 60 px (scaled) of the card in view at either side: at scale 1 the lowest
    // centre is -180, which puts the right edge at 60.
    const float centre = juce::jlimit (240.0f * s - 480.0f * s + 60.0f * s, RW - 60.0f * s + 240.0f * s, RW * 0.5f + in.offset.x);
    const float x = centre - 240.0f * s;
    l.card = { x, y, W0, cardH };
    l.header = { x, y, W0, 44.0f * s };
    l.close = { x + W0 - 36.0f * s, y + 9.0f * s, 26.0f * s, 26.0f * s };
    const float ty = y + 48.0f * s, tabW = (W0 - 40.0f * s - 6.0f * s) / 3.0f;
    for (int i = 0; i < 3; ++i)
        l.tabs[(size_t) i] = { x + 20.0f * s + (float) i * (tabW + 3.0f * s), ty, tabW, th };
    const float contentTop = ty + th + 8.0f * s;
    // What is left between the tabs and the footer, never negative. A card at its wanted height
    // has 4 px to spare, so it does not scroll.
    const float viewH = juce::jmax (0.0f, (l.card.getBottom() - 44.0f * s) - 4.0f * s - contentTop);
    l.clip = { x, contentTop, W0, viewH };
    l.maxScroll = juce::jmax (0.0f, tabH - viewH);
    // The requested scroll may be out of date after a tab or size change, so the clamped value is
    // the one to use from here on. A value that is not finite counts as 0.
    l.scroll = juce::jlimit (0.0f, l.maxScroll, std::isfinite (in.scroll) ? in.scroll : 0.0f);
    const float cy = l.card.getBottom() - 44.0f * s + 10.0f * s;
    // Six buttons of 42 make 252, so the row ends flush with the right edge of the content.
    for (int i = 0; i < 6; ++i)
        l.scaleButtons[(size_t) i] = { x + 20.0f * s + W - 252.0f * s + (float) i * 42.0f * s, cy, 42.0f * s, 24.0f * s };

    if (g != nullptr)
    {
        auto& gr = *g;
        gr.setGradientFill (juce::ColourGradient (juce::Colour (0xf2141418), 0.0f, y, juce::Colour (0xf20a0a0e), 0.0f, l.card.getBottom(), false));
        gr.fillRoundedRectangle (l.card, 4.0f);
        gr.setColour (juce::Colour (0xff334155));
        gr.drawRoundedRectangle (l.card.reduced (0.5f), 4.0f, 1.0f);
        gr.setColour (juce::Colour (0x12ffffff));
        gr.fillRect (x + 4.0f, y, W0 - 8.0f, 1.0f);
        gr.setFont (uikit::uiFontSemiBold (20.0f));
        gr.setColour (juce::Colours::white);
        drawTextIn (gr, "Design", { x + 20.0f * s, y, W0 - 40.0f * s, 44.0f * s }, juce::Justification::centredLeft);
        // The cross is drawn, not set in type: the UI fonts have no multiplication-x glyph.
        gr.setColour (juce::Colour (0x99ffffff));
        const auto cross = juce::Rectangle<float> (9.0f * s, 9.0f * s).withCentre (l.close.getCentre());
        gr.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 1.6f * s);
        gr.drawLine ({ cross.getTopRight(), cross.getBottomLeft() }, 1.6f * s);
        // The same colour as the selected tab, so tab and content read as one surface.
        gr.setColour (juce::Colour (0xff10141f));
        gr.fillRect (juce::Rectangle<float> (x + 1.0f, ty + th, W0 - 2.0f, l.card.getBottom() - 44.0f * s - ty - th));
        drawTabs (in, gr, l, s, th, ty);
    }
    // Starting higher by the scroll moves the painted rows and their recorded boxes together.
    Walk content { in, g, l, s, x + 20.0f * s, W, contentTop - l.scroll, l.clip };
    if (g != nullptr)
    {
        // Rows scrolled partly out of view must not paint over the tabs or footer. The clip is
        // lifted again before the footer, which lies outside it.
        g->saveState();
        g->reduceClipRegion (l.clip.getSmallestIntegerContainer());
    }
    // Runs without a Graphics too, because this walk fills in the tab's hit boxes.
    walkTab (content, tab);
    if (g != nullptr)
    {
        g->restoreState();
        if (tabH > viewH)
            drawScrollBar (in, *g, l, s, tabH);
        drawFooter (in, *g, l, s);
    }
    return l;
}
} // namespace glimmerkey::pianoroll::designpanel
