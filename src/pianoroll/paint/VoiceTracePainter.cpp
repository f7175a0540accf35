#include "pianoroll/paint/VoiceTracePainter.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
/** How far past the grid's sides and edges a segment may start and still be drawn. */
constexpr float traceSideSlack = 2.0f;
constexpr float traceEdgeSlack = 64.0f;

struct TraceBand
{
    float VoiceTracePoint::*amount;
    juce::uint32 colour;
    float factor;
};

bool traceSegmentInView (float x0, float x1, const juce::Rectangle<float>& clip) noexcept
{
    return std::max (x0, x1) >= clip.getX() - traceSideSlack && std::min (x0, x1) <= clip.getRight() + traceSideSlack;
}

/** Runs `draw` with the clip cut to `box` (grown by a pixel or two for the smoothing of its edges),
    or not at all when none of `box` is in the clip. A fill builds its edge table over the whole
    clip, and the grid's clip is the roll's height: a trace of a few hundred segments would build
    a table that tall for every line and band piece, each time the play head moves on while a
    voice plays. Cut, each piece costs what its own pixels cost; the pieces keep their order. */
template <typename Draw>
void drawInside (juce::Graphics& g, juce::Rectangle<float> box, Draw&& draw)
{
    const auto area = box.expanded (2.0f).getSmallestIntegerContainer();
    // A playing roll's repaint is often a few strips far apart (the play head's, a notice's, the
    // navigation corner's) whose bounds span the whole grid: a piece in none of them is passed
    // over before the clip is saved and cut, which costs more than the piece's own pixels.
    if (! g.clipRegionIntersects (area))
        return;
    const juce::Graphics::ScopedSaveState cut (g);
    if (g.reduceClipRegion (area))
        draw();
}

/** The box a line of `thickness` from (x0, y0) to (x1, y1) covers. */
juce::Rectangle<float> lineBox (float x0, float y0, float x1, float y1, float thickness) noexcept
{
    return juce::Rectangle<float>::leftTopRightBottom (std::min (x0, x1), std::min (y0, y1), std::max (x0, x1), std::max (y0, y1))
        .expanded (thickness);
}

constexpr float rawLineThickness = 1.0f, noteLineThickness = 1.6f, laneLineThickness = 1.4f;

const TraceBand traceBands[] = { { &VoiceTracePoint::amountA, 0x4DF97316, 0.95f },
                                 { &VoiceTracePoint::amountB, 0x5538BDF8, 0.62f },
                                 { &VoiceTracePoint::amountC, 0x66A78BFA, 0.32f } };

/** Where a trace point lands on the roll. */
struct TracePlace
{
    const RollGeometry& geo;
    float half = geo.rowHeight() * 0.5f;

    float x (const VoiceTracePoint& p) const { return geo.beatToX (p.beat); }
    float y (float pitch) const { return geo.pitchToY (pitch) + half; }
};

/** A segment of the note line worth drawing: both ends heard, horizontally in view, and not
    both far above or both far below the grid. */
bool noteSegmentShown (const juce::Rectangle<float>& grid, const VoiceTracePoint& a, const VoiceTracePoint& b, float x0, float x1,
                       float y0, float y1) noexcept
{
    if (a.notePitch <= 0.0f || b.notePitch <= 0.0f || ! traceSegmentInView (x0, x1, grid))
        return false;
    const float top = grid.getY() - traceEdgeSlack, bottom = grid.getBottom() + traceEdgeSlack;
    return ! ((y0 < top && y1 < top) || (y0 > bottom && y1 > bottom));
}

/** The expression lane's strip the lane curve is drawn in. */
juce::Rectangle<float> laneCurveArea (const RollGeometry& geo) noexcept
{
    const auto grid = geo.noteGridArea();
    const auto lane = geo.expressionLaneArea();
    return { (float) grid.getX(), (float) lane.getY(), (float) geo.width() - grid.getX(), (float) lane.getHeight() };
}

bool laneCurveShown (const RollState& state, const RollGeometry& geo) noexcept
{
    return state.panels.expression.open && state.voiceTrace.laneKind >= 0 && geo.expressionLaneArea().getHeight() >= 8;
}
} // namespace

bool voiceTraceShown (const RollPaintContext& context)
{
    return context.state.voiceTrace.visible;
}

juce::Rectangle<int> drawVoiceTrace (const RollPaintContext& c)
{
    const auto& trace = c.state.voiceTrace;
    const auto& points = trace.points;
    const auto& geo = c.geometry;
    if (points.size() < 2 || ! geo.hasGrid())
        return {};

    auto& g = c.g;
    const auto grid = geo.noteGridArea();
    const TracePlace place { geo };
    const auto xOf = [&place] (const VoiceTracePoint& p) { return place.x (p); };
    const auto yOf = [&place] (float pitch) { return place.y (pitch); };
    // A tick repaints only around the newest segments: the others are passed over before any
    // line or path is made for them.
    const auto inClip = [clip = g.getClipBounds().toFloat().getIntersection (grid)] (float x0, float x1) {
        return traceSegmentInView (x0, x1, clip.expanded (noteLineThickness + 2.0f, 0.0f));
    };

    bool drew = false;
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (grid.toNearestInt());

        for (size_t i = 1; i < points.size(); ++i)
        {
            const auto& a = points[i - 1];
            const auto& b = points[i];
            const float x0 = xOf (a), x1 = xOf (b);
            const float y0 = yOf (a.notePitch), y1 = yOf (b.notePitch);
            if (! noteSegmentShown (grid, a, b, x0, x1, y0, y1))
                continue;
            drew = true;
            if (! inClip (x0, x1))
                continue;
            if (a.rawPitch > 0.0f && b.rawPitch > 0.0f)
            {
                const float r0 = yOf (a.rawPitch), r1 = yOf (b.rawPitch);
                drawInside (g, lineBox (x0, r0, x1, r1, rawLineThickness), [&] {
                    g.setColour (juce::Colour (0x6694A3B8));
                    g.drawLine (x0, r0, x1, r1, rawLineThickness);
                });
            }
            drawInside (g, lineBox (x0, y0, x1, y1, noteLineThickness), [&] {
                g.setColour (juce::Colour (0xCC22C55E));
                g.drawLine (x0, y0, x1, y1, noteLineThickness);
            });
        }

        const float rowH = geo.rowHeight();
        for (const auto& band : traceBands)
        {
            for (size_t i = 1; i < points.size(); ++i)
            {
                const auto& a = points[i - 1];
                const auto& b = points[i];
                const float m0 = a.*band.amount, m1 = b.*band.amount;
                if (m0 < 0.0f || m1 < 0.0f)
                    continue;
                const float x0 = xOf (a), x1 = xOf (b);
                const float y0 = yOf (a.notePitch), y1 = yOf (b.notePitch);
                if (! inClip (x0, x1) || ! noteSegmentShown (grid, a, b, x0, x1, y0, y1))
                    continue;
                const float h0 = m0 * rowH * band.factor * 0.5f, h1 = m1 * rowH * band.factor * 0.5f;
                // The quad's corners bound it: a piece outside the clip builds no path.
                const auto box = juce::Rectangle<float>::leftTopRightBottom (std::min (x0, x1), std::min (y0 - h0, y1 - h1),
                                                                             std::max (x0, x1), std::max (y0 + h0, y1 + h1));
                drawInside (g, box, [&] {
                    juce::Path quad;
                    quad.startNewSubPath (x0, y0 - h0);
                    quad.lineTo (x1, y1 - h1);
                    quad.lineTo (x1, y1 + h1);
                    quad.lineTo (x0, y0 + h0);
                    quad.closeSubPath();
                    g.setColour (juce::Colour (band.colour));
                    g.fillPath (quad);
                });
            }
        }
    }
    auto drawn = drew ? grid.toNearestInt() : juce::Rectangle<int>();

    const auto laneArea = laneCurveArea (geo);
    if (laneCurveShown (c.state, geo))
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (laneArea.toNearestInt());
        g.setColour (juce::Colour (0xAA38BDF8));
        const float top = laneArea.getY(), bottom = laneArea.getBottom();
        bool laneDrawn = false;
        for (size_t i = 1; i < points.size(); ++i)
        {
            const auto& a = points[i - 1];
            const auto& b = points[i];
            if (a.laneLevel < 0.0f || b.laneLevel < 0.0f)
                continue;
            const float x0 = xOf (a), x1 = xOf (b);
            if (! traceSegmentInView (x0, x1, laneArea))
                continue;
            const float l0 = juce::jlimit (0.0f, 1.0f, a.laneLevel), l1 = juce::jlimit (0.0f, 1.0f, b.laneLevel);
            g.drawLine (x0, bottom - (bottom - top) * l0, x1, bottom - (bottom - top) * l1, laneLineThickness);
            laneDrawn = true;
        }
        if (laneDrawn)
            drawn = drawn.getUnion (laneArea.toNearestInt());
    }
    return drawn;
}

juce::Rectangle<int> voiceTraceArea (const RollState& state, const RollGeometry& geo, std::size_t firstNew)
{
    const auto& trace = state.voiceTrace;
    const auto& points = trace.points;
    if (! trace.visible || points.size() < 2 || ! geo.hasGrid())
        return {};

    const auto grid = geo.noteGridArea();
    const TracePlace place { geo };
    const float rowH = geo.rowHeight();
    // A piece is drawn with its clip cut to its box grown by two pixels (drawInside), and its
    // smoothed edge reaches a pixel past that.
    const float margin = noteLineThickness + 3.0f;

    juce::Rectangle<float> notes, lane;
    const auto laneArea = laneCurveArea (geo);
    const bool laneShown = laneCurveShown (state, geo);
    for (std::size_t i = std::max<std::size_t> (firstNew, 1); i < points.size(); ++i)
    {
        const auto& a = points[i - 1];
        const auto& b = points[i];
        const float x0 = place.x (a), x1 = place.x (b);
        const float y0 = place.y (a.notePitch), y1 = place.y (b.notePitch);
        if (noteSegmentShown (grid, a, b, x0, x1, y0, y1))
        {
            float reach = 0.0f;
            for (const auto& band : traceBands)
                if (a.*band.amount >= 0.0f && b.*band.amount >= 0.0f)
                    reach = std::max (reach, std::max (a.*band.amount, b.*band.amount) * rowH * band.factor * 0.5f);
            auto box = lineBox (x0, y0, x1, y1, reach);
            if (a.rawPitch > 0.0f && b.rawPitch > 0.0f)
                box = box.getUnion (lineBox (x0, place.y (a.rawPitch), x1, place.y (b.rawPitch), 0.0f));
            box = box.expanded (margin);
            notes = notes.isEmpty() ? box : notes.getUnion (box);
        }
        if (laneShown && a.laneLevel >= 0.0f && b.laneLevel >= 0.0f && traceSegmentInView (x0, x1, laneArea))
        {
            const auto box = juce::Rectangle<float>::leftTopRightBottom (std::min (x0, x1) - margin, laneArea.getY(),
                                                                         std::max (x0, x1) + margin, laneArea.getBottom());
            lane = lane.isEmpty() ? box : lane.getUnion (box);
        }
    }
    const auto shownNotes = notes.getSmallestIntegerContainer().getIntersection (grid.toNearestInt());
    const auto shownLane = lane.getSmallestIntegerContainer().getIntersection (laneArea.toNearestInt());
    if (shownNotes.isEmpty())
        return shownLane;
    return shownLane.isEmpty() ? shownNotes : shownNotes.getUnion (shownLane);
}
} // namespace glimmerkey::pianoroll
