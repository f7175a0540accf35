#include "pianoroll/lanes/GridLanePainter.h"

#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/GridLaneGeometry.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/core/RollPaintContext.h"

#include <cmath>
#include <vector>

namespace glimmerkey::pianoroll
{
namespace
{
/** The panel's tab showing the same curve, for its colour: 1 pressure, 2 slide, 3 pan. */
int panelTabOfKind (int kind) noexcept
{
    return kind + 1;
}

/** The primary note's lane: its curve added to `curve` (sampled about every 2 px of what is
    visible) and where its visible points lie added to `dots`. */
void addPrimaryLane (const RollPaintContext& c, const model::NoteData& note, int kind, juce::Rectangle<float> band,
                     juce::Path& curve, std::vector<juce::Point<float>>& dots)
{
    const auto& geo = c.geometry;
    const auto& points = note.expressionCurve (kind);
    if (points.empty())
        return;
    const float base = gridlanes::baselineY (geo, note);
    const float height = 5.0f * geo.rowHeight();
    const auto grid = geo.noteGridArea();
    const float a = juce::jmax (band.getX(), grid.getX() - 2.0f), b = juce::jmin (band.getRight(), grid.getRight() + 2.0f);
    if (b - a < 1.0f)
        return;
    const int n = juce::jlimit (2, 2048, (int) ((b - a) / 2.0f));
    for (int i = 0; i <= n; ++i)
    {
        const float x = a + (b - a) * (float) i / (float) n;
        const float y = base - (float) note.expressionAt (kind, geo.xToBeat (x)) * height;
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }
    for (int i = 0; i < (int) points.size(); ++i)
    {
        const auto at = gridlanes::pointPosition (geo, note, kind, i);
        if (at.x >= a - 4.0f && at.x <= b + 4.0f)
            dots.push_back (at);
    }
}

/** A faded lane's curve as the rows it crosses in each pixel column, about 1 px thick: hundreds of
    notes' curves overlap in the grid, and one stroked path through all of them costs the renderer
    tens of milliseconds where these spans cost a few. */
void addFadedColumns (const RollPaintContext& c, const model::NoteData& note, int kind, juce::Rectangle<float> band,
                      juce::RectangleList<int>& spans, std::vector<juce::Point<float>>& dots)
{
    const auto& geo = c.geometry;
    const auto& points = note.expressionCurve (kind);
    if (points.empty())
        return;
    const float base = gridlanes::baselineY (geo, note);
    const float height = 5.0f * geo.rowHeight();
    const auto grid = geo.noteGridArea();
    const int a = (int) std::floor (juce::jmax (band.getX(), grid.getX())), b = (int) std::ceil (juce::jmin (band.getRight(), grid.getRight()));
    if (b <= a)
        return;
    const auto yAt = [&] (float x) { return base - (float) note.expressionAt (kind, geo.xToBeat (x)) * height; };
    float previous = yAt ((float) a);
    for (int x = a; x < b; ++x)
    {
        const float next = yAt ((float) x + 1.0f);
        const float top = juce::jmin (previous, next) - 0.5f, bottom = juce::jmax (previous, next) + 0.5f;
        spans.addWithoutMerging ({ x, (int) std::lround (top), 1, juce::jmax (1, (int) std::lround (bottom - top)) });
        previous = next;
    }
    for (int i = 0; i < (int) points.size(); ++i)
    {
        const auto at = gridlanes::pointPosition (geo, note, kind, i);
        if (at.x >= (float) a - 4.0f && at.x <= (float) b + 4.0f)
            dots.push_back (at);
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

    // The other notes' lanes, faded: their curves as pixel spans, their points stamped from one
    // small image.
    const lanepaint::DotStamp fadedDot (2.5f, colour.withAlpha (0.4f), juce::Colours::white.withAlpha (0.34f), 1.0f);
    juce::RectangleList<int> faded;
    std::vector<juce::Point<float>> fadedDots;
    juce::RectangleList<int> baselines;
    juce::Rectangle<float> drawn;
    const model::NoteData* primary = nullptr;
    for (const auto& note : c.notes)
    {
        if (note.ghosted)
            continue;
        const auto band = gridlanes::band (geo, note);
        if (! band.intersects (grid))
            continue;
        drawn = drawn.isEmpty() ? band : drawn.getUnion (band);
        if (note.id == primaryId)
        {
            primary = &note; // on top of the others
            continue;
        }
        baselines.addWithoutMerging (juce::Rectangle<int> ((int) band.getX(), (int) gridlanes::baselineY (geo, note), juce::jmax (1, (int) band.getWidth()), 1));
        addFadedColumns (c, note, kind, band, faded, fadedDots);
    }
    g.setColour (colour.withAlpha (0.12f));
    g.fillRectList (baselines);
    g.setColour (colour.withAlpha (0.36f));
    g.fillRectList (faded);
    for (const auto& p : fadedDots)
        fadedDot.draw (g, p);
    if (primary != nullptr)
    {
        const auto band = gridlanes::band (geo, *primary);
        const float base = gridlanes::baselineY (geo, *primary);
        const float top = base - 5.0f * geo.rowHeight();
        g.setColour (colour.withAlpha (0.07f));
        g.fillRect (band.withBottom (base));
        g.setColour (colour.withAlpha (0.35f));
        g.fillRect (band.getX(), (float) (int) top, band.getWidth(), 1.0f);
        g.setColour (colour.withAlpha (0.3f));
        g.fillRect (band.getX(), (float) (int) base, band.getWidth(), 1.0f);
        juce::Path curve;
        std::vector<juce::Point<float>> dots;
        addPrimaryLane (c, *primary, kind, band, curve, dots);
        g.setColour (colour.withAlpha (0.9f));
        g.strokePath (curve, juce::PathStrokeType (1.75f));
        const lanepaint::DotStamp dot (3.5f, colour, juce::Colours::white.withAlpha (0.85f), 1.0f);
        for (const auto& p : dots)
            dot.draw (g, p);
    }
    return drawn.getIntersection (grid).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
