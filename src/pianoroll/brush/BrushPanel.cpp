/*
 * Computes where the brush panel and its controls lie and answers presses and pointer moves on
 * them. The layout is a pure function of roll state, geometry, brush state and preferences;
 * painting, pressing, dragging and hovering each ask for it again instead of storing it. A press
 * either changes a preference at once or sets a drag flag in BrushState, which the drag and
 * release handlers then act on. Callers must check that preferences exist before using the
 * RollContext form of layOut.
 */
#include "pianoroll/brush/BrushPanel.h"

#include "pianoroll/brush/BrushState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"

#include <cmath>

namespace glimmerkey::pianoroll::brushpanel
{
bool isShown (const RollState& state)
{
    return state.tool.tool == toolBrush && ! isOverlayOpen (state) && ! state.panels.helpShown;
}

BrushPanelLayout layOut (const RollState& state, const RollGeometry& geometry, const BrushState& brush,
                         const prefs::Preferences& preferences)
{
    BrushPanelLayout l;
    // The default layout has an empty panel, so shown() is false and callers need no separate test
    // for visibility.
    if (! isShown (state) || geometry.width() <= 0 || geometry.height() <= 0)
        return l;
    const float s = juce::jmax (1.0f, geometry.uiScale());
    const float w = 236.0f * s, g = 20.0f * s, h = 129.0f * s + 93.0f;
    l.scale = s;
    l.rowHeight = g;
    const float gridTop = geometry.noteGridArea().getY();
    const float rollW = (float) geometry.width(), rollH = (float) geometry.height();
    float x = rollW - 52.0f * s - w + brush.panelOffsetX;
    float y = gridTop + 6.0f + brush.panelOffsetY;
    // The right limit keeps the panel clear of the strip at the roll's right edge; with a 1000 px
    // roll at scale 1 that is 1000 - 52 - 236 = 712. The limit of 0 is applied last, so in a roll
    // too narrow for the panel the left edge stays visible.
    x = juce::jmax (0.0f, juce::jmin (x, rollW - std::ceil (52.0f * geometry.uiScale()) - w));
    // The title strip cannot go above the grid, and the panel's top stays at least 60 px above the
    // roll's bottom so it can be dragged back. In a very low roll the grid's top wins over that
    // bottom limit.
    y = juce::jmin (juce::jmax (y, gridTop), juce::jmax (rollH - 60.0f, gridTop));
    l.panel = { x, y, w, h };
    l.title = { x, y, w, 18.0f };

    const float cx = x + 14.0f, cw = w - 28.0f;
    float top = y + 14.0f;
    l.heading = { cx, top, cw, g };
    top += g + 6.0f;
    l.simplifyRow = { cx, top, cw, g };
    top += g + 4.0f;
    l.sliderTrack = { cx, top, cw, 6.0f };
    // The press area is taller than the 6 px track: 5 px more above and 7 px below, ending 1 px
    // before the labels.
    l.sliderPress = { cx, top - 5.0f, cw, 18.0f };
    l.labels = { cx, top + 14.0f, cw, 12.0f };
    top = l.labels.getBottom() + 10.0f;
    l.snapRow = { cx, top, cw, g };
    l.snapBox = { cx, top + (g - 13.0f) / 2.0f, 13.0f, 13.0f };
    top += g + 12.0f;
    l.colourRow = { cx, top, cw, g };
    const float labelW = 52.0f * s, r = cw - labelW, rowStart = cx + labelW;
    const float chipW = (r - 6.0f) / 2.0f;
    l.autoChip = { rowStart, top + 2.0f, chipW, g - 4.0f };
    // Takes what the Auto chip and the 6 px gap leave, so the row ends exactly at the content's
    // right edge.
    l.colourChip = { l.autoChip.getRight() + 6.0f, top + 2.0f, r - chipW - 6.0f, g - 4.0f };
    top += g + 6.0f;
    l.recentRow = { cx, top, cw, g };
    // Slots are square, limited by the row's width and height. At scale 1, r is 156: q is the
    // smaller of 22.7 and 16, and the step is (156 - 16) / 5 = 28, so the sixth slot runs from 140
    // to 156.
    const float q = juce::jmin ((r - 20.0f) / 6.0f, g - 4.0f);
    for (int j = 0; j < 6; ++j)
        l.recentSlots[(size_t) j] = { rowStart + (float) j * (r - q) / 5.0f, top + (g - q) / 2.0f, q, q };
    l.recentCount = juce::jmin (6, (int) preferences.brushRecentColours.size());
    top += g + 12.0f;
    l.separator = { cx, top, cw, 1.0f };
    l.hints = { cx, top + 9.0f, cw, 28.0f * s };
    return l;
}

BrushPanelLayout layOut (const RollContext& context)
{
    return layOut (context.state, context.surface.geometry(), context.registries.folderStates.get<BrushState>(),
                   *context.services.preferences);
}

float simplifyAt (const BrushPanelLayout& layout, float x) noexcept
{
    const float width = juce::jmax (1.0f, layout.sliderTrack.getWidth());
    const float u = juce::jlimit (0.0f, 1.0f, (x - layout.sliderTrack.getX()) / width);
    // The middle of the track gives 0.05 + 0.95 * 0.5 = 0.525. A position that is not finite falls
    // back to the lowest value, so NaN never reaches the preference.
    return 0.05f + 0.95f * (std::isfinite (u) ? u : 0.0f);
}

bool press (const RollContext& context, const RollPress& press)
{
    if (context.services.preferences == nullptr)
        return false;
    const auto l = layOut (context);
    const auto at = press.point();
    if (! l.shown() || ! l.panel.contains (at))
        return false;
    auto& brush = context.registries.folderStates.get<BrushState>();
    prefs::PreferenceAccessors prefs (*context.services.preferences);
    // Controls are tested in order and the first hit wins.
    const auto hit = [&] (juce::Rectangle<float> r) { return ! r.isEmpty() && r.contains (at); };

    if (hit (l.sliderPress))
    {
        prefs.setBrushSimplify (simplifyAt (l, press.x), false);
        // From here dragBrushPanel follows the pointer, and releaseBrushPanel saves the value and
        // clears the flag.
        brush.simplifyDragging = true;
    }
    else if (hit (l.snapRow))
        prefs.setBrushSnapStart2 (! prefs.brushSnapStart2());
    else if (hit (l.autoChip))
        prefs.setBrushColour (0);
    else if (hit (l.colourChip))
    {
        // The roll's own picker, on the brush colour: its Apply sets the brush colour.
        if (brush.openColourPicker)
            brush.openColourPicker (context);
        return true;
    }
    else
    {
        bool onRecent = false;
        for (int j = 0; j < 6 && ! onRecent; ++j)
            if (hit (l.recentSlots[(size_t) j]))
            {
                // Set for an empty slot too: such a press changes no colour, but it must not fall
                // through to the title drag.
                onRecent = true;
                const auto& recent = prefs.brushRecentColours();
                if (j < (int) recent.size())
                    prefs.setBrushColour (recent[(size_t) j]);
            }
        if (! onRecent && hit (l.title))
        {
            brush.panelDragging = true;
            // The drag adds up differences between pointer positions, so it needs this starting
            // point; a stale one would make the panel jump.
            brush.panelDragLast = at;
        }
        else if (! onRecent)
            return true; // swallowed: nothing under the panel sees it
    }
    context.host.repaintRoll();
    return true;
}

bool hover (const RollContext& context, const RollPress& move)
{
    auto& brush = context.registries.folderStates.get<BrushState>();
    if (context.services.preferences == nullptr)
        return false;
    const auto l = layOut (context);
    // The panel's swatches light under the pointer: its rectangle (with its border) repaints
    // while the pointer is on it and once as it leaves.
    const auto area = l.panel.expanded (2.0f).getSmallestIntegerContainer();
    if (l.shown() && l.panel.contains (move.point()))
    {
        const juce::Rectangle<float> controls[] = { l.sliderPress, l.snapRow, l.autoChip, l.colourChip,
                                                    l.recentSlots[0], l.recentSlots[1], l.recentSlots[2],
                                                    l.recentSlots[3], l.recentSlots[4], l.recentSlots[5] };
        bool onControl = false;
        for (const auto& r : controls)
            onControl = onControl || (! r.isEmpty() && r.contains (move.point()));
        context.host.setRollCursor (onControl ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        context.host.repaintRollArea (area);
        brush.panelHovered = true;
        // Kept for the moment the pointer leaves: the panel may have moved or closed by then, and
        // the new layout alone would not tell where the highlight was painted.
        brush.hoveredArea = area;
        return true;
    }
    if (brush.panelHovered)
    {
        brush.panelHovered = false;
        context.host.repaintRollArea (brush.hoveredArea.getUnion (area));
    }
    return false;
}
} // namespace glimmerkey::pianoroll::brushpanel
