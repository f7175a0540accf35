/*
 * Places, registers and paints a column of two or three round buttons from one box calculation,
 * headerSideButtonBoxes. Layout and painting both call it, so a button is hit where it is drawn.
 * An empty link box is the sign that no link button exists, and both callers test for it.
 */
#include "pianoroll/paint/HeaderSideButtons.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/panels/HeaderButtons.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

namespace glimmerkey::pianoroll
{
HeaderSideButtonBoxes headerSideButtonBoxes (const RollGeometry& geometry)
{
    HeaderSideButtonBoxes out;
    const float s = geometry.uiScale(), b = 24.0f * s, step = 28.0f * s;
    const bool link = geometry.insidePluginHost();
    // Worked upward from the pills at scale 1 with modePillsY 300: help takes 276 to 300, link 248
    // to 272 and states 220 to 244. Without the link, states moves down to 248, so no gap is left.
    const float x = geometry.noteGridArea().getRight() - b - 8.0f * s;
    const float y0 = geometry.modePillsY() - b - step - (link ? step : 0.0f);
    out.states = { x, y0, b, b };
    if (link)
        out.link = { x, y0 + step, b, b };
    out.help = { x, y0 + step + (link ? step : 0.0f), b, b };
    return out;
}

void layoutHeaderSideButtons (const RollState&, const RollGeometry& geometry, RollLayout& layout)
{
    if (! geometry.hasGrid())
        return;
    const auto b = headerSideButtonBoxes (geometry);
    layout.addTarget ("statesButton", b.states);
    if (! b.link.isEmpty())
        layout.addTarget ("linkButton", b.link);
    layout.addTarget ("helpButton", b.help);
}

juce::Rectangle<int> drawHeaderSideButtons (const RollPaintContext& c)
{
    if (c.state.panels.quickStartShown || ! c.geometry.hasGrid())
        return {};
    auto& g = c.g;
    const float s = c.geometry.uiScale();
    const auto b = headerSideButtonBoxes (c.geometry);
    auto colour = c.themes.accent();
    if (c.themes.isLight() && brightnessOf (colour) > 0.7f)
        colour = juce::Colour (0xff1b2432);
    // The round buttons are faint over the grid: on a light theme their glyphs take dark ink
    // whatever the skin's button colour, or they vanish into the light circle.
    const auto glyph = c.themes.isLight() ? juce::Colour (0xff1e293b) : headerGlyphColour (c.themes);

    // The help card covers the states button; the card draws its own.
    if (! c.state.panels.helpShown)
        drawStatesButton (g, b.states, s, c.themes, c.state.panels.statesPanelOpen);
    // The link box lies between these two in the same column, so the union already covers it. The
    // states box counts even when the help card hides its button.
    auto drawn = b.states.getUnion (b.help);
    if (! b.link.isEmpty())
    {
        const bool open = c.state.panels.linkPanelOpen;
        drawRoundHeaderButton (g, b.link, s, colour, open);
        // Makes the glyph's 24-unit box 14 px wide at scale 1, inside the 24 px button.
        const float k = s * 14.0f / 24.0f;
        uikit::drawLinkGlyph (g, juce::Rectangle<float> (24.0f * k, 24.0f * k).withCentre (b.link.getCentre()),
                              open ? c.themes.playColour() : glyph);
        const int others = c.state.timer.otherInstances;
        if (others > 0)
        {
            // The badge sticks out 6 px past the button's right edge at scale 1, outside the
            // column, so its box has to be added to the returned area below.
            const juce::Rectangle<float> badge (b.link.getRight() - 7.0f * s - s, b.link.getY() - s, 14.0f * s, 14.0f * s);
            g.setColour (colour);
            g.fillEllipse (badge);
            g.setColour (juce::Colours::white);
            g.setFont (uikit::uiFontSemiBold (8.0f));
            drawTextIn (g, juce::String (others), badge, juce::Justification::centred, false);
            drawn = drawn.getUnion (badge);
        }
    }
    drawRoundHeaderButton (g, b.help, s, colour, false);
    g.setColour (glyph);
    g.setFont (uikit::uiCondensedFontSemiBold (16.0f));
    drawTextIn (g, "?", b.help, juce::Justification::centred, false);
    return drawn.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
