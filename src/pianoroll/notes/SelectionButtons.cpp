/*
 * Places, paints and answers the pointer for the two buttons beside the selection's box. place
 * works out their rectangles from the grid, the box and the warp pill; the box painter hands its
 * result to draw, while press and hover get theirs through shown, which works it out afresh from
 * the current state. Both routes must feed place the same box and pill, or clicks would miss the
 * painted buttons. A button is known by its index throughout, with -1 for none.
 */
#include "pianoroll/notes/SelectionButtons.h"

#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/notes/NotesState.h"
#include "pianoroll/notes/SelectionBoxPainting.h"
#include "pianoroll/notes/WarpHint.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::selectionButtons
{
namespace
{
// The gap separates the buttons from each other and from the warp pill; the box itself is kept 6
// px away.
constexpr float buttonHeight = 20.0f, gap = 4.0f, away = 6.0f;
// The order fixes the indices that buttonAt, drawGlyph, draw, press and hover rely on: 0 is LFO, 1
// is Chop.
const char* const labels[] = { "LFO", "Chop" };

juce::Font buttonFont() { return uikit::uiCondensedFontSemiBold (11.0f); }

/** Room for the glyph left of the label. */
constexpr float glyphWidth = 14.0f;

float widthOf (const char* label)
{
    // Must agree with the insets in draw: a 30 px label makes a 60 px button, and after 21 px on
    // the left and 7 px on the right the text has 32 px, 2 more than it needs.
    return buttonFont().getStringWidthFloat (label) + glyphWidth + 16.0f;
}

int buttonAt (const Boxes& b, juce::Point<float> p)
{
    if (! b.lfo.isEmpty() && b.lfo.contains (p))
        return 0;
    if (! b.chop.isEmpty() && b.chop.contains (p))
        return 1;
    return -1;
}

void drawGlyph (juce::Graphics& g, int button, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);
    if (button == 0)
    {
        // One cycle of a sine.
        juce::Path wave;
        for (int i = 0; i <= 16; ++i)
        {
            const float t = (float) i / 16.0f;
            const float x = area.getX() + t * area.getWidth();
            // Screen y grows downwards, so the sine is subtracted to make the wave rise first. In
            // a 12 px high area it swings 4.2 px either way.
            const float y = area.getCentreY() - std::sin (t * juce::MathConstants<float>::twoPi) * area.getHeight() * 0.35f;
            if (i == 0)
                wave.startNewSubPath (x, y);
            else
                wave.lineTo (x, y);
        }
        g.strokePath (wave, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }
    // A bar cut in three slices.
    const float w = area.getWidth() / 3.0f;
    // In a 12 px wide area each third is 4 px: a 2.5 px slice with 0.75 px free on both sides, so
    // neighbours stand 1.5 px apart.
    for (int i = 0; i < 3; ++i)
        g.fillRoundedRectangle (juce::Rectangle<float> (area.getX() + (float) i * w + 0.75f, area.getCentreY() - 3.5f, w - 1.5f, 7.0f), 1.0f);
}
} // namespace

// Returns both buttons or neither; empty rectangles are neither drawn nor hit.
Boxes place (const RollGeometry& geometry, juce::Rectangle<float> box, juce::Rectangle<float> warpPill)
{
    if (box.getWidth() <= 0.0f)
        return {};
    const auto grid = geometry.noteGridArea();
    const float lw = widthOf (labels[0]), cw = widthOf (labels[1]), total = lw + gap + cw;
    // Under the box, from its left edge (above it when the grid's foot is too near), and below a
    // warp hint that sits there too.
    float y = box.getBottom() + away;
    if (! warpPill.isEmpty() && warpPill.getY() >= box.getBottom())
        y = warpPill.getBottom() + gap;
    // With the grid's foot at 400 and a box from 300 to 380, y = 386 would end at 406, past 398,
    // so the buttons go above the box at 300 - 6 - 20 = 274.
    if (y + buttonHeight > grid.getBottom() - 2.0f)
    {
        y = box.getY() - away - buttonHeight;
        if (! warpPill.isEmpty() && warpPill.getBottom() <= box.getY())
            y = warpPill.getY() - gap - buttonHeight;
    }
    // Checked again because the place above the box may not fit either. The width test also keeps
    // the lower limit of the jlimit below from passing its upper one.
    if (y < grid.getY() + 2.0f || y + buttonHeight > grid.getBottom() - 2.0f || grid.getWidth() < total + 8.0f)
        return {};
    // A box that starts left of the grid still gets its buttons 4 px inside the edge.
    const float x = juce::jlimit (grid.getX() + 4.0f, grid.getRight() - total - 4.0f, box.getX());
    Boxes b;
    b.lfo = { x, y, lw, buttonHeight };
    b.chop = { x + lw + gap, y, cw, buttonHeight };
    return b;
}

Boxes shown (const RollContext& context)
{
    const auto* preferences = context.services.preferences;
    const auto geo = context.surface.geometry();
    const auto box = selectionBoxPainting::shownSelectionBox (context.state, geo, context.model.notes());
    // Without preferences no pill can be placed, and the buttons are laid out as if there were
    // none.
    const auto warp = preferences != nullptr ? warpHint::place (geo, context.state, *preferences, box).pill : juce::Rectangle<float>();
    return place (geo, box, warp);
}

void draw (const RollPaintContext& c, const Boxes& boxes)
{
    auto& g = c.g;
    const auto accent = c.themes.accent();
    const auto& hover = c.state.hover;
    // The highlight comes from the pointer position in the hover state, not from the index that
    // hover keeps in NotesState.
    const int over = hover.mouseInside ? buttonAt (boxes, hover.mouse) : -1;
    for (int i = 0; i < 2; ++i)
    {
        const auto r = i == 0 ? boxes.lfo : boxes.chop;
        if (r.isEmpty())
            continue;
        const bool hovered = over == i;
        g.setColour (juce::Colour (hovered ? 0xF21A2436 : 0xEA0F1523));
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (accent.withAlpha ((juce::uint8) (hovered ? 0xD9 : 0x73)));
        g.drawRoundedRectangle (r.reduced (0.4f), 5.0f, hovered ? 1.2f : 0.8f);
        const auto text = juce::Colour (hovered ? 0xFFFFFFFF : 0xFFDBE4F0);
        drawGlyph (g, i, juce::Rectangle<float> (r.getX() + 7.0f, r.getY() + 4.0f, glyphWidth - 2.0f, r.getHeight() - 8.0f),
                   hovered ? accent : accent.withAlpha (0.85f));
        g.setColour (text);
        g.setFont (buttonFont());
        g.drawText (labels[i], r.withTrimmedLeft (7.0f + glyphWidth).withTrimmedRight (7.0f), juce::Justification::centredLeft, false);
    }
}

bool press (const RollContext& context, const RollPress& press)
{
    // Returning false leaves these presses unhandled here, even over a button.
    if (press.mods.isPopupMenu() || press.mods.isMiddleButtonDown())
        return false;
    const int button = buttonAt (shown (context), press.point());
    if (button < 0)
        return false;
    context.registries.commands.perform (context, button == 0 ? "lfoDialog" : "chopDialog");
    context.host.repaintRoll();
    return true;
}

bool hover (const RollContext& context, const RollPress& pointer)
{
    auto& state = context.registries.folderStates.get<NotesState>();
    const int button = buttonAt (shown (context), pointer.point());
    // Repaints only when the index changes. This comes before the early return so that leaving a
    // button, a change to -1, also repaints and clears its highlight.
    if (button != state.selectionButtonHovered)
    {
        state.selectionButtonHovered = button;
        context.host.repaintRoll();
    }
    if (button < 0)
        return false;
    // The hint and the cursor are set on every move over a button, not just on entering it.
    context.state.hover.controlHint = button == 0 ? "LFO  |  Add an LFO to this selection" : "Chop  |  Slice this selection";
    context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    return true;
}
} // namespace glimmerkey::pianoroll::selectionButtons
