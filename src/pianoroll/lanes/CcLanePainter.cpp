/*
 * Paints one automation lane of the expression area from back to front: background, time grid and
 * value lines, then, clipped to the lane, the curve, the LFO underlays, the dashed extensions, the
 * points, the marquee and the hold ring. Curve and points are both limited by the pixels on show
 * rather than by the number of points, through sampling, a column-wise painter for dense data and
 * a stride over the dots. The binary searches need the lane's points sorted by time. Heights share
 * one scale on which the lane spans 1.1 value units, with value 0 a little above the bottom.
 */
#include "model/CCAutomationLane.h"
#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/ExpressionPanelWidgets.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/lanes/LaneValueMapping.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/paint/HoldRing.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
using Points = std::vector<model::AutomationPoint>;

/** The first point at or after `beat` (binary search by time). */
std::size_t firstAtOrAfter (const Points& points, double beat)
{
    // Gives the size of the list when every point lies before the beat, so the result must be
    // checked before it is used as an index.
    return (std::size_t) (std::lower_bound (points.begin(), points.end(), beat,
                                            [] (const model::AutomationPoint& p, double b) { return p.time < b; })
                          - points.begin());
}

// Draws the value scale. The lane covers -10% to 100%, so a value v sits at (v + 0.1) / 1.1 of the
// height: in a lane 110 px high, 25% is 35 px above the bottom, 50% is 60 px and 100% is the top
// edge.
void drawValueLines (const RollPaintContext& c, juce::Rectangle<float> E)
{
    auto& g = c.g;
    const auto raised = c.themes.surfaceRaised();
    const float bottom = E.getBottom();
    static const char* const labels[] = { "25%", "50%", "75%", "100%" };
    g.setFont (uikit::uiFont (9.0f));
    for (int i = 0; i < 4; ++i)
    {
        const double p = 25.0 * (i + 1);
        const float y = bottom - E.getHeight() * (float) juce::jlimit (0.0, 1.0, (p / 100.0 + 0.1) / 1.1);
        g.setColour (raised.withAlpha (0.4f));
        // Cut to a whole pixel row, so the one-pixel line is not smeared over two rows.
        g.fillRect (E.getX(), (float) (int) y, E.getWidth(), 1.0f);
        g.setColour (juce::Colour (0xff8a99ad));
        // The labels stand left of the lane, which is why this runs before the caller clips to it.
        g.drawText (labels[i], 2, (int) (y - 6), (int) E.getX() - 4, 12, juce::Justification::centredRight, true);
    }
    g.setColour (raised.withAlpha (0.6f));
    // The 50% line once more and stronger: 0.6 / 1.1 = 0.545.
    g.fillRect (E.getX(), (float) (int) (bottom - 0.54545456f * E.getHeight()), E.getWidth(), 1.0f);
    // Value 0 lies at 0.1 / 1.1 = 0.0909 of the height; the strip below it is darkened.
    const float z = bottom - 0.09090909f * E.getHeight();
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x40));
    g.fillRect (E.getX(), z, E.getWidth(), bottom - z);
    g.setColour (raised.withAlpha ((juce::uint8) 204));
    g.fillRect (E.getX(), (float) (int) z, E.getWidth(), 1.0f);
}

/** A dense curve through its samples, one pixel column at a time: the soft fill from the curve
    down to the value-0 line and the line itself as the run of rows the curve crosses in the
    column, 1.5 px thick like the stroke. */
template <typename SampleAt>
void drawDenseCurve (juce::Graphics& g, int n, const SampleAt& sampleAt, float z, juce::Colour colour)
{
    juce::RectangleList<int> fill, line;
    auto previous = sampleAt (0);
    for (int k = 1; k <= n; ++k)
    {
        const auto next = sampleAt (k);
        // Columns run from x0 up to but not including x1, so the next pair of samples starts where
        // this one stops: samples at 10.4 and 12.4 paint columns 10 and 11. The max gives a pair
        // within one column that column at least.
        const int x0 = (int) std::floor (previous.x), x1 = juce::jmax (x0 + 1, (int) std::floor (next.x));
        for (int x = x0; x < x1; ++x)
        {
            // The curve across this column: straight between the two samples.
            const float u0 = (float) (x - x0) / (float) (x1 - x0), u1 = (float) (x + 1 - x0) / (float) (x1 - x0);
            const float ya = previous.y + (next.y - previous.y) * u0, yb = previous.y + (next.y - previous.y) * u1;
            const float top = juce::jmin (ya, yb) - 0.75f, bottom = juce::jmax (ya, yb) + 0.75f;
            // Half the thickness is added on either side. A flat curve at y = 50 spans 49.25 to
            // 50.75 and becomes two rows from 49; a steep one becomes a tall bar, which leaves no
            // gaps between columns.
            line.addWithoutMerging ({ x, (int) std::lround (top), 1, juce::jmax (1, (int) std::lround (bottom - top)) });
            const int fillTop = (int) std::lround ((ya + yb) * 0.5f);
            // A column whose middle is at or below the value-0 line has no height to fill.
            if ((float) fillTop < z)
                fill.addWithoutMerging ({ x, fillTop, 1, (int) std::lround (z) - fillTop });
        }
        previous = next;
    }
    g.setColour (colour.withAlpha ((juce::uint8) 20));
    g.fillRectList (fill);
    g.setColour (colour.withAlpha ((juce::uint8) 204));
    g.fillRectList (line);
}

// Needs at least one point, since it reads the first and last; the caller asks for two. Only the
// part of the curve inside the lane is sampled, and the density of points there decides between
// the column painter and an ordinary path.
void drawCcCurve (const RollPaintContext& c, const model::CCAutomationLane& lane, juce::Rectangle<float> E, juce::Colour colour)
{
    const auto& geo = c.geometry;
    const auto& pts = lane.points;
    const double f = pts.front().time, l = pts.back().time;
    const float a = juce::jmax (E.getX(), geo.beatToX (f)), b = juce::jmin (E.getRight(), geo.beatToX (l));
    double start = f, end = l;
    // When the curve lies wholly to one side of the lane, or has no width, the full time range is
    // kept and the caller's clip hides what falls outside.
    if (b > a)
    {
        start = geo.xToBeat (a);
        end = geo.xToBeat (b);
    }
    const float xs = geo.beatToX (start), xe = geo.beatToX (end);
    // Sampled every 2 pixels of what is visible (at most the lane's width in samples).
    const int n = juce::jlimit (2, juce::jmax (2, (int) E.getWidth()), (int) ((xe - xs) / 2.0f));
    const float z = E.getBottom() - 0.09090909f * E.getHeight();
    // Takes k from 0 to n inclusive, so n steps give n + 1 samples and both ends are hit exactly.
    const auto sampleAt = [&] (int k) {
        const double beat = start + (end - start) * k / n;
        return juce::Point<float> (geo.beatToX (beat), expressionValueToY (lane.valueAt (beat), E));
    };
    // With a point or more behind every sample the curve zigzags across the rows; a path through
    // it makes the renderer's scanlines cross hundreds of edges. Painted column by column instead,
    // the same samples land in the same pixels at a fraction of the cost.
    const auto firstIn = std::lower_bound (pts.begin(), pts.end(), start, [] (const auto& p, double b) { return p.time < b; });
    // The upper bound counts a point lying exactly on the end, and starting from firstIn keeps the
    // difference below from going negative.
    const auto endIn = std::upper_bound (firstIn, pts.end(), end, [] (double b, const auto& p) { return b < p.time; });
    // With 800 px visible n is 400, so 400 or more points in view take the column painter.
    if (endIn - firstIn >= n)
    {
        drawDenseCurve (c.g, n, sampleAt, z, colour);
        return;
    }
    juce::Path curve, area;
    for (int k = 0; k <= n; ++k)
    {
        const auto p = sampleAt (k);
        if (k == 0)
        {
            curve.startNewSubPath (p);
            area.startNewSubPath (p);
        }
        else
        {
            curve.lineTo (p);
            area.lineTo (p);
        }
    }
    // The area drops to the value-0 line at the right end and runs back along it to the left, so
    // the fill hangs between curve and zero line rather than reaching the lane's bottom.
    area.lineTo (xe, z);
    area.lineTo (xs, z);
    area.closeSubPath();
    c.g.setColour (colour.withAlpha ((juce::uint8) 20));
    c.g.fillPath (area);
    c.g.setColour (colour.withAlpha ((juce::uint8) 204));
    c.g.strokePath (curve, juce::PathStrokeType (1.5f));
}

// Draws a dashed curve over the time span of each LFO. It is evaluated from the lane's own points;
// the LFO's generated points only decide here whether it is drawn at all.
void drawLfoUnderlays (const RollPaintContext& c, const model::CCAutomationLane& lane, juce::Rectangle<float> E, juce::Colour colour)
{
    const auto& geo = c.geometry;
    for (const auto& lfo : lane.lfos)
    {
        if (lfo.generatedPoints.empty())
            continue;
        const float l = juce::jmax (E.getX(), geo.beatToX (lfo.startTime)), r = juce::jmin (E.getRight(), geo.beatToX (lfo.endTime));
        // Also drops an LFO outside the lane, where the clamped right end falls left of the left
        // one.
        if (r - l < 2.0f)
            continue;
        // About one step every 2 px: a span of 100 px gets 50 steps.
        const int m = juce::jmax (2, (int) ((r - l) / 2.0f));
        juce::Path under;
        for (int j = 0; j <= m; ++j)
        {
            const float x = l + (r - l) * (float) j / (float) m;
            const float y = expressionValueToY (model::evaluateExpressionCurve (lane.points, geo.xToBeat (x)), E);
            if (j == 0)
                under.startNewSubPath (x, y);
            else
                under.lineTo (x, y);
        }
        c.g.setColour (colour.withAlpha ((juce::uint8) 115));
        lanepaint::strokeDashed (c.g, under);
    }
}

// Draws the dots in view, thinned out when they would crowd. Points that are hovered, selected or
// part of a drag are drawn after the plain ones, and those the thinning left out are added at the
// end, so marks do not vanish in a dense lane.
void drawCcPoints (const RollPaintContext& c, const LanesState& lanes, const model::CCAutomationLane& lane, juce::Rectangle<float> E,
                 juce::Colour colour)
{
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto& pts = lane.points;
    // The margin of 10 px on both sides keeps dots whose centre is just outside but whose edge
    // still shows.
    const std::size_t first = firstAtOrAfter (pts, geo.xToBeat (E.getX() - 10.0f));
    const double lastBeat = geo.xToBeat (E.getRight() + 10.0f);
    const std::size_t end = (std::size_t) (std::upper_bound (pts.begin() + (std::ptrdiff_t) first, pts.end(), lastBeat,
                                                             [] (double b, const model::AutomationPoint& p) { return b < p.time; })
                                           - pts.begin());
    // Room for one dot every 4 px. The floor of 1 keeps the division below from dividing by zero
    // in a very narrow lane.
    int cap = (int) (E.getWidth() / 4.0f);
    if (cap < 2)
        cap = 1;
    const std::size_t visible = end - first;
    // Rounded up, so no more than cap dots remain: 450 visible points with a cap of 200 give 649 /
    // 200 = 3, which draws 150.
    const std::size_t stride = visible > (std::size_t) cap ? (visible + (std::size_t) cap - 1) / (std::size_t) cap : 1;
    const bool lightBg = juce::Colour (c.themes.currentTheme().background).getBrightness() > 0.5f;
    const float ppb = geo.pixelsPerBeat();
    const int id = lane.laneId;
    // The selected indexes mean something only in the lane that owns them; in another lane the
    // same numbers would mark unrelated points.
    const bool ownsSelection = lanes.ccSelection.owner == id;

    // Plain points (not hovered, selected or dragged) all look the same: one stamp copied.
    const lanepaint::DotStamp plainDot (2.25f, colour.withAlpha ((juce::uint8) 230), juce::Colour (lightBg ? 0xff111111 : 0xfff1f5f9), 1.0f);
    const auto drawOne = [&] (int k) {
        const auto& p = pts[(std::size_t) k];
        const bool hovered = lanes.hoveredCcLane == id && lanes.hoveredCcIndex == k;
        const bool selected = ownsSelection && lanes.ccSelection.indexes.count (k) != 0;
        // A bend moves a segment, so its two ends are marked; any other drag marks the point and
        // its neighbours. For dragIndex 5 that is 5 and 6, or 4, 5 and 6.
        const bool group = lanes.dragOwner == id
                           && (lanes.dragIsBend ? (k == lanes.dragIndex || k == lanes.dragIndex + 1) : std::abs (k - lanes.dragIndex) < 2);
        const float x = geo.beatToX (p.time), y = expressionValueToY (p.value, E);
        if (! hovered && ! selected && ! group)
        {
            plainDot.draw (g, { x, y });
            return;
        }
        const float r = hovered ? 3.0f : 2.25f;
        // Handles are offsets from the point, so all zeros means there is none to draw.
        const bool hasHandles = p.handleInX != 0 || p.handleInY != 0 || p.handleOutX != 0 || p.handleOutY != 0;
        if (hasHandles && (hovered || selected || group))
        {
            const double hs[2][2] = { { p.handleInX, p.handleInY }, { p.handleOutX, p.handleOutY } };
            for (const auto& h : hs)
            {
                if (h[0] == 0 && h[1] == 0)
                    continue;
                // The offset is in beats across and in value units upward, hence the minus and the
                // 1.1 of the lane's scale: 0.2 in a lane 110 px high moves the tip up 20 px.
                const juce::Point<float> tip (x + (float) h[0] * ppb, y - E.getHeight() * (float) h[1] / 1.1f);
                juce::Path line;
                line.startNewSubPath (x, y);
                line.lineTo (tip);
                g.setColour (colour.withAlpha ((juce::uint8) 128));
                if (p.broken)
                    lanepaint::strokeDashed (g, line);
                else
                    g.strokePath (line, juce::PathStrokeType (1.0f));
                lanepaint::drawDiamond (g, tip, 3.8f, colour.withAlpha ((juce::uint8) 204), juce::Colours::white.withAlpha (0.85f));
            }
        }
        if (hovered)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 76));
            g.fillEllipse (x - r - 3, y - r - 3, 2 * (r + 3), 2 * (r + 3));
        }
        // Selection wins over hover for the colour, while a hovered point keeps its larger radius
        // and halo.
        g.setColour (selected ? juce::Colour (0xfffbbf24) : hovered ? colour : colour.withAlpha ((juce::uint8) 230));
        g.fillEllipse (x - r, y - r, 2 * r, 2 * r);
        if (selected)
        {
            g.setColour (juce::Colour (0xe6fbbf24));
            g.drawEllipse (x - r, y - r, 2 * r, 2 * r, 2.0f);
        }
        else
        {
            g.setColour (juce::Colour (lightBg ? 0xff111111 : 0xfff1f5f9));
            g.drawEllipse (x - r, y - r, 2 * r, 2 * r, 1.0f);
        }
    };
    // The plain points first, then the marked ones over them.
    std::vector<int> marked;
    for (std::size_t k = first; k < end; k += stride)
    {
        const int i = (int) k;
        // The drag test takes both neighbours even for a bend. It must cover at least what drawOne
        // marks; a point it sets aside needlessly is just painted plain in the second pass.
        const bool plain = ! (lanes.hoveredCcLane == id && lanes.hoveredCcIndex == i) && ! (ownsSelection && lanes.ccSelection.indexes.count (i) != 0)
                           && ! (lanes.dragOwner == id && std::abs (i - lanes.dragIndex) < 2);
        if (plain)
            drawOne (i);
        else
            marked.push_back (i);
    }
    for (const int i : marked)
        drawOne (i);
    if (stride == 1)
        return;
    // Points the stride skipped but the user is looking at: hovered, selected, the drag's group.
    const auto skipped = [&] (int k) {
        // The range is tested first: dragIndex - 1 may be -1, and the unsigned subtraction would
        // wrap below first. With first 10 and stride 5, point 12 was skipped and 15 was drawn.
        return k >= (int) first && k < (int) end && ((std::size_t) k - first) % stride != 0;
    };
    if (lanes.hoveredCcLane == id && skipped (lanes.hoveredCcIndex))
        drawOne (lanes.hoveredCcIndex);
    if (ownsSelection)
        for (const int k : lanes.ccSelection.indexes)
            if (skipped (k))
                drawOne (k);
    // Selected members of the group were already added by the loop above, so they are left out
    // here.
    if (lanes.dragOwner == id)
        for (int k = lanes.dragIndex - 1; k <= lanes.dragIndex + 1; ++k)
            if (skipped (k) && ! (ownsSelection && lanes.ccSelection.indexes.count (k) != 0))
                drawOne (k);
}
} // namespace

void drawCcAutomationLane (const RollPaintContext& c, const LanesState& lanes, int laneId)
{
    if (c.lanes == nullptr)
        return;
    const model::CCAutomationLane* lane = nullptr;
    for (const auto& l : *c.lanes)
        if (l.laneId == laneId)
            lane = &l;
    if (lane == nullptr)
        return;
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto E = geo.expressionLaneArea().toFloat();
    const auto& theme = c.themes.currentTheme();
    lanewidgets::drawLaneBackground (g, { 0.0f, E.getY(), (float) geo.width(), (float) geo.height() - E.getY() }, theme, E.getX());
    const juce::Colour bg (theme.background);
    lanepaint::drawTimeGrid (c, E, (theme.isLight() ? bg.darker (0.12f) : bg.brighter (0.1f)).withAlpha (0.5f), 0.15f);
    drawValueLines (c, E);

    juce::Graphics::ScopedSaveState save (g);
    // Set only now, because the background and the value labels reach beyond the lane; everything
    // below is cut at its edges.
    g.reduceClipRegion (E.toNearestInt());
    const juce::Colour colour (lane->colour);
    const auto& pts = lane->points;
    if (pts.size() >= 2)
        drawCcCurve (c, *lane, E, colour);
    // Left out while the transport plays.
    if (! c.state.transport.playing.load())
        drawLfoUnderlays (c, *lane, E, colour);
    // A single point makes no curve, so its value is shown as a flat line across the lane.
    if (pts.size() == 1)
    {
        g.setColour (colour.withAlpha (0.4f));
        g.fillRect (E.getX(), expressionValueToY (pts.front().value, E), E.getWidth(), 1.0f);
    }
    if (! pts.empty())
    {
        const float fx = geo.beatToX (pts.front().time), lx = geo.beatToX (pts.back().time);
        g.setColour (colour.withAlpha ((juce::uint8) 76));
        // The first value is carried back to the left edge and, below, the last one on to the
        // right edge. The clamps handle points out of view: with every point to the right of the
        // lane, the line crosses its full width.
        if (fx > E.getX())
        {
            juce::Path ext;
            const float y = expressionValueToY (pts.front().value, E);
            ext.startNewSubPath (E.getX(), y);
            ext.lineTo (juce::jmin (fx, E.getRight()), y);
            lanepaint::strokeDashed (g, ext);
        }
        if (lx < E.getRight())
        {
            juce::Path ext;
            const float y = expressionValueToY (pts.back().value, E);
            ext.startNewSubPath (juce::jmax (lx, E.getX()), y);
            ext.lineTo (E.getRight(), y);
            lanepaint::strokeDashed (g, ext);
        }
        drawCcPoints (c, lanes, *lane, E, colour);
    }
    if (lanes.ccMarquee.active)
    {
        const auto r = lanes.ccMarquee.area();
        g.setColour (juce::Colour (0x30fbbf24));
        g.fillRect (r);
        g.setColour (juce::Colour (0x90fbbf24));
        g.drawRect (r, 1.0f);
    }
    HoldRing::draw (c, HoldRing::layerLane);
}
} // namespace glimmerkey::pianoroll
