/*
 * Paints the rubber band, the dashed box around the selected notes and the dashed box around the
 * selected pitch points. Each painter clips to the note grid inside a saved graphics state and
 * returns the area it covered, or an empty rectangle when it drew nothing. shownSelectionBox
 * decides whether the note box appears; selectionButtons::shown asks it too, so the buttons are
 * hit-tested against the box that was painted. The note box painter also places and draws the warp
 * pill and the buttons, in that order.
 */
#include "pianoroll/notes/SelectionBoxPainting.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/notes/SelectionBoxes.h"
#include "pianoroll/notes/SelectionButtons.h"
#include "pianoroll/notes/WarpHint.h"
#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll::selectionBoxPainting
{
namespace
{
constexpr float boxDash = 5.0f, boxDashEvery = 10.0f;

/** Dashes counted from the edge's own start, so they keep their place when the box is clipped. */
void dashedBoxEdge (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, const juce::Rectangle<float>& clip)
{
    const float length = from.getDistanceFrom (to);
    // An edge without length has no direction, and the division below would be by zero.
    if (length <= 0.0f)
        return;
    const auto step = (to - from) / length;
    // A 23 px edge gets dashes at 0 to 5, 10 to 15 and 20 to 23: jmin cuts the last one at the
    // corner.
    for (float d = 0.0f; d < length; d += boxDashEvery)
    {
        const auto a = from + step * d, b = from + step * juce::jmin (length, d + boxDash);
        // This only skips dashes with both ends outside; the callers' clip region does the exact
        // cutting of a dash that crosses the grid's edge.
        if (clip.contains (a) || clip.contains (b))
            g.drawLine ({ a, b }, 1.0f);
    }
}
// Opposite edges run in the same direction, so their dashes stay level with each other.
void dashedBox (juce::Graphics& g, const juce::Rectangle<float>& box, const juce::Rectangle<float>& clip)
{
    dashedBoxEdge (g, box.getTopLeft(), box.getTopRight(), clip);
    dashedBoxEdge (g, box.getBottomLeft(), box.getBottomRight(), clip);
    dashedBoxEdge (g, box.getTopLeft(), box.getBottomLeft(), clip);
    dashedBoxEdge (g, box.getTopRight(), box.getBottomRight(), clip);
}

/** The eight handles (corners and edge middles) that lie near the grid: white squares with an
    outline. */
void boxHandles (juce::Graphics& g, const juce::Rectangle<float>& box, const juce::Rectangle<float>& grid, float size, juce::Colour outline)
{
    const float l = box.getX(), r = box.getRight(), t = box.getY(), b = box.getBottom();
    const float cx = box.getCentreX(), cy = box.getCentreY();
    // These places must match the handles that selectionBoxHandleAt and pointSelectionBoxHandleAt
    // test, or a square would show where it cannot be grabbed.
    for (const auto p : { juce::Point<float> { l, t }, { cx, t }, { r, t }, { r, cy }, { r, b }, { cx, b }, { l, b }, { l, cy } })
    {
        // An 8 px square is kept while its centre is at most 4 px outside the grid, so that it is
        // cut at the edge instead of vanishing whole.
        if (! grid.expanded (size * 0.5f).contains (p))
            continue;
        const auto square = juce::Rectangle<float> (size, size).withCentre (p);
        g.setColour (juce::Colours::white);
        g.fillRect (square);
        g.setColour (outline);
        g.drawRect (square, 1.0f);
    }
}
} // namespace

juce::Rectangle<int> drawHighlightRect (const RollPaintContext& c)
{
    const auto& band = c.state.overlays.band;
    if (! band.active)
        return {};
    const auto grid = c.geometry.noteGridArea();
    // The drag may run in any direction: x0 = 120 and x1 = 80 still give 80 to 120.
    const auto area = juce::Rectangle<float>::leftTopRightBottom (juce::jmin (band.x0, band.x1), juce::jmin (band.y0, band.y1),
                                                                  juce::jmax (band.x0, band.x1), juce::jmax (band.y0, band.y1));
    juce::Graphics::ScopedSaveState save (c.g);
    c.g.reduceClipRegion (grid.toNearestInt());
    const auto colour = band.selectsPoints ? juce::Colour (0x21FBBF24) : juce::Colour (0x2052A0FF);
    c.g.setColour (colour);
    c.g.fillRect (area);
    // The cast picks the 0 to 255 overload of withAlpha; a float would be read as 0 to 1.
    c.g.setColour (colour.withAlpha ((juce::uint8) (band.selectsPoints ? 0xAB : 0xAA)));
    c.g.drawRect (area, 1.5f);
    return area.getIntersection (grid).getSmallestIntegerContainer().expanded (2);
}

juce::Rectangle<float> shownSelectionBox (const RollState& state, const RollGeometry& geometry, const RollNotes& notes)
{
    const auto& selection = state.selection;
    const int tool = state.tool.tool;
    // A primary note counts as a selection even when the set of notes is empty.
    if (state.panels.freeTransformOpen || state.overlays.band.active || (selection.notes.empty() && selection.primaryId < 0))
        return {};
    if (! (tool == toolSelect || tool == toolStamp || (tool == toolPencil && selection.wholeNoteSelection)))
        return {};
    return selectionBoxes::selectionBox (geometry, notes, selection);
}

juce::Rectangle<int> drawSelectionBoundingBox (const RollPaintContext& c)
{
    const auto& state = c.state;
    const auto box = shownSelectionBox (state, c.geometry, c.notes);
    // In effect the width alone decides, as it does in selectionButtons::place.
    if (box.isEmpty() && box.getWidth() <= 0.0f)
        return {};
    const auto grid = c.geometry.noteGridArea();
    // The box and its handles belong to the notes: a box reaching past the grid is cut at its
    // edge rather than painted over the ruler or the keys.
    juce::Graphics::ScopedSaveState save (c.g);
    c.g.reduceClipRegion (grid.toNearestInt());
    c.g.setColour (juce::Colour (0xCC52A0FF));
    dashedBox (c.g, box, grid);
    boxHandles (c.g, box, grid, 8.0f, juce::Colour (0xFFFBBF24));
    const auto hint = warpHint::place (c.geometry, state, c.preferences, box);
    warpHint::draw (c, hint);
    // The pill has to be placed first, because the buttons move out of its way.
    const auto buttons = selectionButtons::place (c.geometry, box, hint.pill);
    selectionButtons::draw (c, buttons);
    // The 8 px handles reach 4 px past the box, which the 6 px margin covers. An empty pill or
    // button leaves the union unchanged.
    return box.expanded (6.0f)
        .getIntersection (grid.expanded (4.0f))
        .getUnion (hint.pill)
        .getUnion (buttons.lfo)
        .getUnion (buttons.chop)
        .getSmallestIntegerContainer();
}

juce::Rectangle<int> drawPointSelectionBoundingBox (const RollPaintContext& c)
{
    const auto& state = c.state;
    const auto& selection = state.selection;
    // Selected whole notes take precedence, so the two boxes are not drawn over each other.
    if (state.panels.freeTransformOpen || (selection.wholeNoteSelection && ! selection.notes.empty()))
        return {};
    // The margin follows the row height: rows of 20 px and a width factor of 0.5 give 20 * 0.5 *
    // 0.5 + 4 = 9 px.
    const auto box = selectionBoxes::pointSelectionBox (c.geometry, c.notes, selection, state.tool.tool,
                                                        selectionBoxes::pointBoxMargin (c.geometry, state.look.noteWidthFactor));
    if (box.isEmpty())
        return {};
    const auto grid = c.geometry.noteGridArea();
    const juce::Colour amber (0xFFFBBF24);
    juce::Graphics::ScopedSaveState save (c.g);
    c.g.reduceClipRegion (grid.toNearestInt());
    c.g.setColour (juce::Colour (0x0FFBBF24));
    c.g.fillRect (box);
    c.g.setColour (juce::Colour (0xCCFBBF24));
    dashedBox (c.g, box, grid);
    boxHandles (c.g, box, grid, 7.0f, amber);
    const juce::Point<float> centre = box.getCentre();
    const float cx = centre.x, cy = centre.y;
    // The centre mark is painted from the largest part to the smallest, disc, cross, then dot, so
    // each stays visible on the one before.
    if (grid.contains (centre))
    {
        c.g.setColour (juce::Colour (0x40FBBF24));
        c.g.fillEllipse (juce::Rectangle<float> (14.0f, 14.0f).withCentre (centre));
        c.g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xE6));
        c.g.drawLine (cx - 5.0f, cy, cx + 5.0f, cy, 1.5f);
        c.g.drawLine (cx, cy - 5.0f, cx, cy + 5.0f, 1.5f);
        c.g.setColour (amber);
        c.g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (centre));
    }
    return box.expanded (5.0f).getIntersection (grid.expanded (4.0f)).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll::selectionBoxPainting
