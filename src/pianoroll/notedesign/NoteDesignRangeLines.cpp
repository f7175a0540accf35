/*
 * Places, hit-tests and draws the two horizontal lines for the ends of the global pitch range, and
 * turns a drag height back into a pitch. hitEdge and draw both take their heights from lineY, so
 * the zone that can be grabbed stays on the drawn line, and valueAt undoes lineY for the drag.
 * Nothing is stored here: everything comes from the arguments. Edges count 1 for low and 2 for
 * high, unlike the text field's 0 and 1. draw does not ask shown itself, so its caller has to.
 */
#include "pianoroll/notedesign/NoteDesignRangeLines.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLookState.h"
#include "pianoroll/notedesign/NoteDesignLayout.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::designrange
{
bool shown (const NoteDesignPicker& picker, const DesignedNoteLook& note, const RollLookState& look) noexcept
{
    return picker.open && ! picker.brushMode && look.exprPitchGlobal && note.source == 3;
}

// Pitch 60 is drawn at the height of 59.5, and valueAt adds the half back to reach 60 again.
float lineY (const RollGeometry& geometry, double pitch) noexcept
{
    // The inverse of valueAt: a drag to the line keeps its value.
    return geometry.pitchToY (pitch - 0.5);
}

int hitEdge (const NoteDesignPicker& picker, const DesignedNoteLook& note, const RollLookState& look,
             const RollGeometry& geometry, juce::Point<float> p) noexcept
{
    if (! shown (picker, note, look))
        return 0;
    const auto grid = geometry.noteGridArea();
    if (p.x < grid.getX() || p.x > grid.getRight())
        return 0;
    // The reach grows with the interface: 6 px at scale 1, 9 px at 1.5.
    const float reach = 6.0f * geometry.uiScale();
    const float dMin = std::abs (p.y - lineY (geometry, look.exprPitchMin));
    const float dMax = std::abs (p.y - lineY (geometry, look.exprPitchMax));
    // On equal distances the low line wins, so when both ends share a pitch the low one is
    // grabbed.
    if (dMin <= reach && dMin <= dMax)
        return 1;
    // Reached when the low line is out of reach or farther away than the high one, so only the
    // high line's distance is left to test.
    return dMax <= reach ? 2 : 0;
}

double valueAt (const RollGeometry& geometry, float y, bool fine) noexcept
{
    double v = geometry.yToPitch (y) + 0.5;
    // Limiting alone would let a NaN through, because its comparisons are all false.
    if (! std::isfinite (v))
        v = 0.0;
    // Rounding follows the added half: a raw pitch of 63.2 becomes 63.7, which gives 64, or stays
    // 63.7 when fine.
    if (! fine)
        v = std::round (v);
    return juce::jlimit (0.0, 127.0, v);
}

void draw (juce::Graphics& g, const RollGeometry& geometry, const RollLookState& look, const EdgeLook& edges)
{
    const float s = geometry.uiScale();
    const auto grid = geometry.noteGridArea();
    const float bottom = (float) geometry.height();
    // Keeps the clip height from going negative when the component ends above the grid's top.
    const float top = juce::jmin (grid.getY(), bottom);
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (juce::Rectangle<float> (grid.getX(), top, grid.getWidth(), bottom - top).getSmallestIntegerContainer());
    const auto font = uikit::uiFontSemiBold (10.0f);
    g.setFont (font);
    for (int edge = 1; edge <= 2; ++edge)
    {
        const double pitch = edge == 1 ? look.exprPitchMin : look.exprPitchMax;
        const float y = lineY (geometry, pitch);
        // A label reaches at least 18 px from its line, so a line just outside the grid may still
        // have part of its label inside; the 20 px margin keeps it drawn.
        if (y < grid.getY() - 20.0f || y > bottom + 20.0f)
            continue;
        const bool lit = edge == edges.highlighted;
        const float dashes[] = { 6.0f * s, 4.0f * s };
        g.setColour (edges.play.withAlpha (lit ? 0.95f : 0.65f));
        g.drawDashedLine (juce::Line<float> (grid.getX(), y, grid.getRight(), y), dashes, 2, (lit ? 2.0f : 1.2f) * s);

        const auto text = juce::String (edge == 1 ? "MIN  " : "MAX  ") + edges.label (pitch);
        const float w = font.getStringWidthFloat (text) + 14.0f;
        const float h = juce::jmax (font.getHeight() + 4.0f, 16.0f);
        // The high end's label sits above its line and the low end's below, so they do not overlap
        // when both ends share a pitch.
        const juce::Rectangle<float> box (grid.getX() + 6.0f, edge == 2 ? y - h - 2.0f : y + 2.0f, w, h);
        g.setColour (juce::Colour (0xee0e1220));
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (edges.play.withAlpha (lit ? 1.0f : 0.8f));
        g.drawRoundedRectangle (box.reduced (0.5f), 3.0f, 1.0f);
        g.setColour (juce::Colours::white);
        g.drawText (text, box, juce::Justification::centred, false);
    }
}
} // namespace glimmerkey::pianoroll::designrange
