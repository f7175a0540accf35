#include "pianoroll/lanes/GridLanePainter.h"

#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/GridLaneGeometry.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/paint/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
namespace
{
/** The panel's tab showing the same curve, for its colour: 1 pressure, 2 slide, 3 pan. */
int panelTabOfKind (int kind) noexcept
{
    return kind + 1;
}

void drawOneLane (const RollPaintContext& c, const model::NoteData& note, int kind, juce::Rectangle<float> band,
                  juce::Colour colour, bool primary)
{
    auto& g = c.g;
    const auto& geo = c.geometry;
    const float strength = primary ? 1.0f : 0.4f;
    const float base = gridlanes::baselineY (geo, note);
    const float top = base - 5.0f * geo.rowHeight();
    if (primary)
    {
        g.setColour (colour.withAlpha (0.07f));
        g.fillRect (band.withBottom (base));
        g.setColour (colour.withAlpha (0.35f));
        g.fillRect (band.getX(), (float) (int) top, band.getWidth(), 1.0f);
    }
    g.setColour (colour.withAlpha (0.3f * strength));
    g.fillRect (band.getX(), (float) (int) base, band.getWidth(), 1.0f);

    const auto& points = note.expressionCurve (kind);
    if (points.empty())
        return;
    // Sample the visible stretch only, about every 2 px: the cost follows the window, not the zoom.
    const auto grid = geo.noteGridArea();
    const float a = juce::jmax (band.getX(), grid.getX() - 2.0f), b = juce::jmin (band.getRight(), grid.getRight() + 2.0f);
    if (b - a < 1.0f)
        return;
    const int n = juce::jlimit (2, 2048, (int) ((b - a) / 2.0f));
    juce::Path curve;
    for (int i = 0; i <= n; ++i)
    {
        const float x = a + (b - a) * (float) i / (float) n;
        const float y = base - (float) note.expressionAt (kind, geo.xToBeat (x)) * (base - top);
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }
    g.setColour (colour.withAlpha (0.9f * strength));
    g.strokePath (curve, juce::PathStrokeType (primary ? 1.75f : 1.25f));

    const float r = primary ? 3.5f : 2.5f;
    for (int i = 0; i < (int) points.size(); ++i)
    {
        const auto at = gridlanes::pointPosition (geo, note, kind, i);
        if (at.x < a - r || at.x > b + r)
            continue;
        g.setColour (colour.withAlpha (strength));
        g.fillEllipse (at.x - r, at.y - r, 2.0f * r, 2.0f * r);
        g.setColour (juce::Colours::white.withAlpha (0.85f * strength));
        g.drawEllipse (at.x - r, at.y - r, 2.0f * r, 2.0f * r, 1.0f);
    }
}
} // namespace

juce::Rectangle<int> drawGridLanes (const RollPaintContext& c)
{
    const int kind = gridlanes::curveKindOfLane (c.state.tool.expressionLaneInEdit);
    if (kind < 0)
        return {};
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto grid = geo.noteGridArea();
    const auto colour = lanepaint::curveColour (panelTabOfKind (kind));
    const int primaryId = c.state.selection.primaryId;
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (grid.getSmallestIntegerContainer());
    juce::Rectangle<float> drawn;
    const model::NoteData* primary = nullptr;
    for (const auto& note : c.notes)
    {
        if (note.ghosted)
            continue;
        const auto band = gridlanes::band (geo, note);
        if (! band.intersects (grid))
            continue;
        if (note.id == primaryId)
        {
            primary = &note; // on top of the others
            continue;
        }
        drawOneLane (c, note, kind, band, colour, false);
        drawn = drawn.isEmpty() ? band : drawn.getUnion (band);
    }
    if (primary != nullptr)
    {
        const auto band = gridlanes::band (geo, *primary);
        drawOneLane (c, *primary, kind, band, colour, true);
        drawn = drawn.isEmpty() ? band : drawn.getUnion (band);
    }
    return drawn.getIntersection (grid).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
