#include "model/CurveEvaluation.h"
#include "model/NoteData.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/CurveCrowdColumns.h"
#include "pianoroll/lanes/CurveTurns.h"
#include "pianoroll/lanes/ExpressionPanelWidgets.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/paint/HoldRing.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** Calls `shown (lfo, l0, l1)` for each LFO of the lane's kind whose dashed underlay shows (not
    while playing, generated, at least 2 px wide between x positions l0 and l1): one rule for the
    curves drawn one by one and the crowd's columns. */
template <typename Shown>
void forEachShownUnderlay (const RollPaintContext& c, const model::NoteData& note, int kind, float x0, float x1, Shown&& shown)
{
    if (c.state.transport.playing.load())
        return;
    for (const auto& lfo : note.expressionLfos)
    {
        if (lfo.type != kind || lfo.generatedPoints.empty())
            continue;
        const float l0 = x0 + (x1 - x0) * (float) lfo.startTime, l1 = x0 + (x1 - x0) * (float) lfo.endTime;
        if (l1 - l0 >= 2.0f)
            shown (lfo, l0, l1);
    }
}

/** A crowd: more selected curves in view than one for every this many of the lane's columns. */
constexpr int crowdColumnsPerCurve = 4;

void drawValueGrid (const RollPaintContext& c, juce::Rectangle<float> E, juce::Colour strong)
{
    auto& g = c.g;
    const float bottom = E.getBottom();
    const int step = E.getHeight() >= 300 ? 5 : E.getHeight() >= 180 ? 10 : 25;
    const int labelStep = step <= 10 ? 10 : 25;
    g.setFont (uikit::uiFont (9.0f));
    for (int m = 0; m <= 100; m += step)
    {
        const float y = bottom - E.getHeight() * (float) juce::jlimit (0.0, 1.0, (m / 100.0 + 0.1) / 1.1);
        g.setColour (strong.withAlpha (m % 25 == 0 ? 0.5f : 0.2f));
        g.fillRect (E.getX(), (float) (int) y, E.getWidth(), 1.0f);
        if (m % labelStep == 0)
        {
            g.setColour (juce::Colour (0xff8a99ad));
            g.drawText (juce::String (m) + "%", 2, (int) (y - 6), (int) E.getX() - 4, 12, juce::Justification::centredRight, true);
        }
    }
    const auto raised = c.themes.surfaceRaised();
    g.setColour (raised.withAlpha (0.7f));
    g.fillRect (E.getX(), (float) (int) (bottom - 0.54545456f * E.getHeight()), E.getWidth(), 1.0f);
    const float z = bottom - 0.09090909f * E.getHeight();
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillRect (E.getX(), z, E.getWidth(), bottom - z);
    g.setColour (raised.withAlpha (0.8f));
    g.fillRect (E.getX(), (float) (int) z, E.getWidth(), 1.0f);
}

void drawNotePoints (const RollPaintContext& c, const LanesState& lanes, const model::NoteData& note,
                 const std::vector<model::AutomationPoint>& points, juce::Rectangle<float> E, float x0, float x1, juce::Colour colour)
{
    auto& g = c.g;
    const bool lightBg = juce::Colour (c.themes.currentTheme().background).getBrightness() > 0.5f;
    const float w = x1 - x0;
    for (int j = 0; j < (int) points.size(); ++j)
    {
        const auto& p = points[(size_t) j];
        const float x = x0 + w * (float) p.time, y = expressionValueToY (p.value, E);
        const bool hovered = lanes.hoveredExprNote == note.id && lanes.hoveredExprIndex == j;
        const bool selected = lanes.exprSelection.holds (note.id, j);
        const bool group = lanes.dragOwner == note.id
                           && (lanes.dragIsBend ? (j == lanes.dragIndex || j == lanes.dragIndex + 1) : std::abs (j - lanes.dragIndex) < 2);
        const float r = hovered ? 3.0f : 2.25f;
        const bool hasHandles = p.handleInX != 0 || p.handleInY != 0 || p.handleOutX != 0 || p.handleOutY != 0;
        if (hasHandles && (hovered || selected || group))
        {
            const double hs[2][2] = { { p.handleInX, p.handleInY }, { p.handleOutX, p.handleOutY } };
            for (const auto& h : hs)
            {
                if (h[0] == 0 && h[1] == 0)
                    continue;
                const juce::Point<float> end (x + (float) h[0] * w, y - E.getHeight() * (float) h[1] / 1.1f);
                juce::Path line;
                line.startNewSubPath (x, y);
                line.lineTo (end);
                g.setColour (colour.withAlpha ((juce::uint8) 128));
                if (p.broken)
                    lanepaint::strokeDashed (g, line);
                else
                    g.strokePath (line, juce::PathStrokeType (1.0f));
                const auto tip = uikit::diamondPath (end, 3.8f);
                g.setColour (colour.withAlpha ((juce::uint8) 204));
                g.fillPath (tip);
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 217));
                g.strokePath (tip, juce::PathStrokeType (1.0f));
            }
        }
        g.setColour (selected ? juce::Colour (0xfffbbf24) : colour.withAlpha (1.0f));
        g.fillEllipse (x - r, y - r, 2 * r, 2 * r);
        if (selected)
        {
            g.setColour (juce::Colour (0xe6fbbf24));
            g.drawEllipse (x - r, y - r, 2 * r, 2 * r, 2.0f);
        }
        else
        {
            g.setColour (juce::Colour (lightBg ? 0xcc111111 : 0xccf1f5f9));
            g.drawEllipse (x - r, y - r, 2 * r, 2 * r, 1.0f);
        }
        if (hovered)
        {
            g.setColour (juce::Colour (lightBg ? 0xe6111111 : 0xe6f1f5f9));
            g.setFont (uikit::uiFont (10.0f));
            g.drawText (juce::String ((int) std::lround (p.value * 127.0)), (int) (x - 15), (int) (y - 16), 30, 12,
                        juce::Justification::centred, true);
        }
    }
}

/** One selected curve drawn on its own: its area, its line, the dashed curve under its LFOs, its
    points when primary, and its start and end lines. */
void drawOneCurve (const RollPaintContext& c, const LanesState& lanes, const model::NoteData& note, int kind, bool primary,
                   juce::Rectangle<float> E, juce::Colour colour)
{
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto& points = note.expressionCurve (kind);
    const float x0 = geo.beatToX (note.startBeat), x1 = geo.beatToX (note.endBeat());
    const float bottom = E.getBottom();
    const float strength = primary ? 1.0f : 0.4f;
    // Sample only the visible part: the cost follows the lane's width, not the zoom.
    const float a = juce::jmax (x0, E.getX() - 2.0f), b = juce::jmin (x1, E.getRight() + 2.0f);
    const int n = juce::jmax (2, (int) ((b - a) / 2.0f));
    juce::Path curve, area;
    area.startNewSubPath (a, bottom);
    for (int i = 0; i <= n; ++i)
    {
        const float x = a + (b - a) * (float) i / (float) n;
        const double beat = geo.xToBeat (x);
        const float y = expressionValueToY (note.expressionAt (kind, beat), E);
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
        area.lineTo (x, y);
    }
    area.lineTo (b, bottom);
    area.closeSubPath();
    g.setColour (colour.withAlpha (0.12f * strength));
    g.fillPath (area);
    g.setColour (colour.withAlpha (0.8f * strength));
    g.strokePath (curve, juce::PathStrokeType (1.5f));

    forEachShownUnderlay (c, note, kind, x0, x1, [&] (const model::ExpressionLfo& lfo, float l0, float l1) {
        const int m = juce::jmax (2, (int) ((l1 - l0) / 2.0f));
        juce::Path under;
        for (int j = 0; j <= m; ++j)
        {
            const double t = lfo.startTime + (lfo.endTime - lfo.startTime) * j / m;
            const float x = x0 + (x1 - x0) * (float) t;
            const float y = expressionValueToY (model::evaluateExpressionCurve (points, t), E);
            if (j == 0)
                under.startNewSubPath (x, y);
            else
                under.lineTo (x, y);
        }
        g.setColour (colour.withAlpha (0.45f * strength));
        lanepaint::strokeDashed (g, under);
    });
    if (primary)
        drawNotePoints (c, lanes, note, points, E, x0, x1, colour);
    g.setColour (colour.withAlpha (0.3f * strength));
    g.fillRect ((float) (int) x0, E.getY(), 1.0f, E.getHeight());
    g.fillRect ((float) (int) x1, E.getY(), 1.0f, E.getHeight());
}

using curveturns::firstAfter;
using curveturns::straightBetween;

/** A selected curve's range of values over note times `from`..`to` added to the crowd's columns,
    as the straight stretches between its points (and its LFOs' points where they play) and a few
    along each bent one: a curve costs what its points do, however many columns it crosses. */
void addRangeToCrowd (const model::NoteData& note, int kind, double from, double to, float x0, float x1, juce::Rectangle<float> E,
                      CurveCrowdColumns& crowd)
{
    const auto& points = note.expressionCurve (kind);
    const auto xAt = [&] (double t) { return x0 + (x1 - x0) * (float) t; };
    const auto yAt = [&] (double t) { return expressionValueToY (note.expressionAt (kind, note.startBeat + t * note.lengthBeats), E); };
    // A bent stretch in steps about 2 px wide, as the lane samples a curve, but a few at most.
    const auto addStretch = [&] (double t, float yt, double u, float yu, bool straight) {
        const int steps = straight ? 1 : juce::jlimit (1, 8, (int) std::ceil ((xAt (u) - xAt (t)) / 2.0f));
        float y = yt;
        for (int k = 1; k <= steps; ++k)
        {
            const double v = k == steps ? u : t + (u - t) * k / steps;
            const float yv = k == steps ? yu : yAt (v);
            crowd.addToRange (xAt (t + (u - t) * (k - 1) / steps), y, xAt (v), yv);
            y = yv;
        }
    };
    if (! curveturns::anyLfo (note, kind))
    {
        // Its own points alone: their values are where they stand, and only the ends cut at
        // the lane's sides need the curve's value.
        const auto valueY = [&] (const model::AutomationPoint& p) { return expressionValueToY (juce::jlimit (0.0, 1.0, p.value), E); };
        auto p = firstAfter (points, from);
        double t = from;
        float y = p != points.end() && p == points.begin() ? valueY (*p) : yAt (t);
        for (; t < to; ++p)
        {
            const bool inside = p != points.end() && p->time < to;
            const double u = inside ? p->time : to;
            const float yu = inside ? valueY (*p) : (p == points.end() && ! points.empty() ? valueY (points.back()) : yAt (u));
            const bool straight = p == points.begin() || p == points.end() || straightBetween (*(p - 1), *p);
            addStretch (t, y, u, yu, straight); // two points at one time: a jump, across its column
            t = u;
            y = yu;
            if (! inside)
                break;
        }
        return;
    }
    double t = from;
    float y = yAt (t);
    for (int pieces = 0; t < to && pieces < 100000; ++pieces)
    {
        const double u = curveturns::nextTurn (note, kind, t, to);
        if (! (u > t))
            break;
        const float yu = yAt (u);
        addStretch (t, y, u, yu, curveturns::straightAt (note, kind, 0.5 * (t + u)));
        t = u;
        y = yu;
    }
}

/** A selected (not primary) curve's layers added to the crowd's columns: the columns whose middle
    it covers, its line at each column's edges through the samples the curve drawn on its own
    takes (so its peaks are cut as they were). Only the columns with room take it, and a curve
    some column had no room for goes into the columns' range of values instead. */
void addToCrowd (const RollPaintContext& c, const model::NoteData& note, int kind, juce::Rectangle<float> E, CurveCrowdColumns& crowd)
{
    const auto& geo = c.geometry;
    const float x0 = geo.beatToX (note.startBeat), x1 = geo.beatToX (note.endBeat());
    const float a = juce::jmax (x0, E.getX() - 2.0f), b = juce::jmin (x1, E.getRight() + 2.0f);
    if (! (b > a))
        return;
    const int n = juce::jmax (2, (int) ((b - a) / 2.0f));
    const auto sampleX = [&] (int i) { return a + (b - a) * (float) i / (float) n; };
    const auto sampleY = [&] (int i) { return expressionValueToY (note.expressionAt (kind, geo.xToBeat (sampleX (i))), E); };
    // The two samples around an x: the first at or right of it and the one before, found from
    // its place instead of walked to, since the columns a curve is stacked in may lie far apart.
    int next = 0;
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
    const auto lineAt = [&] (float x) {
        x = juce::jlimit (a, b, x);
        int k = juce::jlimit (1, n, (int) std::ceil ((x - a) / (b - a) * (float) n));
        while (k > 1 && sampleX (k - 1) >= x)
            --k;
        while (k < n && sampleX (k) < x)
            ++k;
        if (k != next)
        {
            if (next > 0 && k == next + 1)
            {
                xa = xb;
                ya = yb;
            }
            else
            {
                xa = sampleX (k - 1);
                ya = sampleY (k - 1);
            }
            next = k;
            xb = sampleX (k);
            yb = sampleY (k);
        }
        return xb > xa ? ya + (yb - ya) * (x - xa) / (xb - xa) : yb;
    };
    // Adds `layer (x, left, right)` of `yAt` across the columns from..to that `room` finds room
    // in; true when some column had none.
    const auto stackWhereRoom = [&] (int from, int to, auto&& room, auto&& yAt, auto&& layer) {
        bool refused = false;
        for (int x = from; x < to;)
        {
            const int open = room (x);
            refused = refused || open > x;
            if (open >= to)
                break;
            x = open;
            float left = yAt ((float) x);
            for (; x < to && room (x) == x; ++x)
            {
                const float right = yAt ((float) x + 1.0f);
                layer (x, left, right);
                left = right;
            }
        }
        return refused;
    };
    const int first = juce::jmax ((int) std::ceil (a - 0.5f), (int) E.getX());
    const int last = juce::jmin ((int) std::ceil (b - 0.5f), (int) E.getRight());
    crowd.addCrossing (first, last);
    const bool refused = stackWhereRoom (
        first, last, [&] (int x) { return crowd.nextColumnWithRoom (x); }, lineAt,
        [&] (int x, float left, float right) { crowd.addCurve (x, left, right); });
    if (refused)
        addRangeToCrowd (note, kind, (double) ((a - x0) / (x1 - x0)), (double) ((b - x0) / (x1 - x0)), x0, x1, E, crowd);
    forEachShownUnderlay (c, note, kind, x0, x1, [&] (const model::ExpressionLfo&, float l0, float l1) {
        const auto& points = note.expressionCurve (kind);
        const auto underAt = [&] (float x) {
            return expressionValueToY (model::evaluateExpressionCurve (points, (juce::jlimit (l0, l1, x) - x0) / (x1 - x0)), E);
        };
        const int from = juce::jmax ((int) std::ceil (l0 - 0.5f), (int) E.getX());
        const int to = juce::jmin ((int) std::ceil (l1 - 0.5f), (int) E.getRight());
        stackWhereRoom (
            from, to, [&] (int x) { return crowd.nextUnderlayColumnWithRoom (x); }, underAt,
            [&] (int x, float u, float v) { crowd.addUnderlay (x, u, v); });
    });
    crowd.addEdge ((int) x0);
    crowd.addEdge ((int) x1);
}
} // namespace

void drawExpressionCurveLane (const RollPaintContext& c, LanesState& lanes, int tab)
{
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto E = geo.expressionLaneArea().toFloat();
    const auto& theme = c.themes.currentTheme();
    const float keys = E.getX();
    lanewidgets::drawLaneBackground (g, { 0.0f, E.getY(), E.getRight(), E.getHeight() }, theme, keys);
    const juce::Colour bg (theme.background);
    const auto strong = theme.isLight() ? bg.darker (0.12f) : bg.brighter (0.1f);
    drawValueGrid (c, E, strong);
    lanepaint::drawTimeGrid (c, E, strong.withAlpha (0.5f), 0.12f);

    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (E.toNearestInt());
    const int kind = tab - 1;
    const auto colour = lanepaint::curveColour (tab);
    const auto& selection = c.state.selection;

    // Only the notes overlapping the lane's beats (a pixel's worth either side), in the notes' own
    // order so curves overlap as before; of those, the selected curves a pixel wide or more.
    const double pixel = 1.0 / juce::jmax (1.0e-9, (double) geo.pixelsPerBeat());
    lanes.stemIndex.refresh (c.notes, c.notesVersion);
    lanes.stemIndex.query (c.notes, geo.xToBeat (E.getX()) - pixel, geo.xToBeat (E.getRight()) + pixel, lanes.curvesInView);
    auto& shown = lanes.curvesInView;
    shown.erase (std::remove_if (shown.begin(), shown.end(),
                                 [&] (const model::NoteData* note) {
                                     const float x0 = geo.beatToX (note->startBeat), x1 = geo.beatToX (note->endBeat());
                                     return x1 - x0 < 1.0f || x1 < E.getX() || x0 > E.getRight() || note->expressionCurve (kind).empty()
                                            || ! selection.isSelected (note->id);
                                 }),
                 shown.end());
    // Each curve drawn on its own builds an edge table as tall as its area: past one curve for
    // every few pixel columns, the columns' picture costs less than the paths and shows the same
    // stacked layers. The primary curve is drawn on its own either way, over the crowd.
    const bool crowded = (float) shown.size() > E.getWidth() / (float) crowdColumnsPerCurve;
    if (! crowded)
        for (const auto* note : shown)
            drawOneCurve (c, lanes, *note, kind, note->id == selection.primaryId, E, colour);
    else
    {
        auto& crowd = lanes.curveColumns;
        crowd.reset (E.toNearestInt());
        const model::NoteData* primary = nullptr;
        for (const auto* note : shown)
        {
            if (note->id == selection.primaryId)
                primary = note;
            else
                addToCrowd (c, *note, kind, E, crowd);
        }
        constexpr float strength = 0.4f;
        const auto alphaOf = [&] (float a) { return colour.withAlpha (a * strength).getFloatAlpha(); };
        const auto& picture = crowd.compose (colour, { alphaOf (0.12f), alphaOf (0.8f), alphaOf (0.45f), alphaOf (0.3f) },
                                             lanewidgets::laneBackgroundAt (theme, 0.5f));
        g.setOpacity (1.0f);
        g.drawImageAt (picture, crowd.area().getX(), crowd.area().getY());
        if (primary != nullptr)
            drawOneCurve (c, lanes, *primary, kind, true, E, colour);
    }
    if (lanes.exprMarquee.active)
    {
        const auto r = lanes.exprMarquee.area();
        g.setColour (juce::Colour (0x30fbbf24));
        g.fillRect (r);
        g.setColour (juce::Colour (0x90fbbf24));
        g.drawRect (r, 1.0f);
    }
    const auto& range = lanes.noteTimeRange;
    if (range.on)
        if (const auto* note = c.notes.findById (range.noteId))
        {
            const float x0 = geo.beatToX (note->startBeat), x1 = geo.beatToX (note->endBeat());
            const float l = juce::jmax (E.getX(), x0 + (x1 - x0) * (float) juce::jmin (range.f0, range.f1));
            const float r = juce::jmin (E.getRight(), x0 + (x1 - x0) * (float) juce::jmax (range.f0, range.f1));
            if (r > l)
            {
                g.setColour (juce::Colour (0x18ff3333));
                g.fillRect (l, E.getY(), r - l, E.getHeight());
                g.setColour (juce::Colour (0x66ff3333));
                g.fillRect ((float) (int) l, E.getY(), 1.0f, E.getHeight());
                g.fillRect ((float) (int) r, E.getY(), 1.0f, E.getHeight());
            }
        }
    if (selection.notes.empty() && selection.primaryId < 0)
    {
        g.setColour (juce::Colour (juce::Colour (theme.background).getBrightness() > 0.5f ? 0x80555555 : 0x80b0bec5));
        g.setFont (uikit::uiFont (12.0f));
        g.drawText ("Select a note to edit expression", E.toNearestInt(), juce::Justification::centred, true);
    }
    HoldRing::draw (c, HoldRing::layerExpression);
}
} // namespace glimmerkey::pianoroll
