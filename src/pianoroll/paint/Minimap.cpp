#include "pianoroll/paint/Minimap.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll
{
namespace
{
MinimapKeys visibleKeysWidened (const RollGeometry& geo)
{
    const double top = geo.scrollRows();
    const double bottom = top + geo.visibleRowCount();
    if (! geo.isFolded())
        return { std::max (0, 125 - (int) bottom), std::min (127, 129 - (int) top) };
    const double low = std::floor (geo.rowPositionToPitch (bottom));
    const double high = std::ceil (geo.rowPositionToPitch (top));
    return { low >= 3.0 ? (int) low - 2 : 0, (int) std::min (127.0, high + 2.0) };
}

/** Long curves are read as straight segments between their points: the minimap is a few pixels
    high, and a bezier per sample of a dense curve would cost more than the rest of the bar. */
class StraightCurve
{
public:
    explicit StraightCurve (const std::vector<model::PitchPoint>& p) : points (p) {}

    double at (double u) noexcept
    {
        if (u <= points.front().time)
            return points.front().pitch;
        while (segment + 1 < points.size() && points[segment + 1].time < u)
            ++segment;
        if (segment + 1 >= points.size())
            return points.back().pitch;
        const auto& a = points[segment];
        const auto& b = points[segment + 1];
        const double span = b.time - a.time;
        if (span < 1.0e-9)
            return a.pitch;
        return a.pitch + (b.pitch - a.pitch) * juce::jlimit (0.0, 1.0, (u - a.time) / span);
    }

private:
    const std::vector<model::PitchPoint>& points;
    std::size_t segment = 0;
};
} // namespace

MinimapKeys minimapPitchRange (const RollNotes& notes, const RollGeometry& geo)
{
    if (notes.empty())
        return visibleKeysWidened (geo);

    int hi = std::numeric_limits<int>::min(), lo = std::numeric_limits<int>::max();
    bool any = false;
    for (const auto& n : notes)
    {
        if (n.ghosted)
            continue;
        double up = 0.0, down = 0.0;
        const auto widen = [&] (const std::vector<model::PitchPoint>& points) {
            for (const auto& p : points)
                if (std::isfinite (p.pitch))
                {
                    up = std::max (up, p.pitch);
                    down = std::min (down, p.pitch);
                }
        };
        widen (n.pitchPoints);
        for (const auto& lfo : n.pitchLfos)
            widen (lfo.generatedPoints);
        // Clamped so a wild offset cannot overflow the integer range.
        hi = std::max (hi, n.noteNumber + (int) std::ceil (std::min (up, 1000.0)));
        lo = std::min (lo, n.noteNumber + (int) std::floor (std::max (down, -1000.0)));
        any = true;
    }
    if (! any)
        return {};
    const int top = std::min (hi, 127), bottom = std::max (lo, 0);
    const bool inverted = top < bottom;
    return { inverted || lo < 4 ? 0 : bottom - 3, top + 3 > 126 || inverted ? 127 : top + 3 };
}

void drawMinimapNotes (juce::Graphics& g, const RollNotes& notes, const MinimapSpan& span, juce::Colour accent)
{
    if (notes.empty() || ! span.drawable())
        return;
    const auto& r = span.area;
    const double sx = r.getWidth() / (span.b1 - span.b0);
    const float ry = r.getHeight() / (float) (span.k1 - span.k0 + 1);
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (r.toNearestInt());
    const auto accentColour = accent.withAlpha ((juce::uint8) 0xA6);
    juce::Path line;

    for (const auto& n : notes)
    {
        if (n.ghosted)
            continue;
        const float w = (float) std::max (1.0, n.lengthBeats * sx);
        const float x = (float) ((n.startBeat - span.b0) * sx) + r.getX();
        if (! std::isfinite (x) || x + w < r.getX() || x > r.getRight())
            continue;
        g.setColour (n.hasCustomColours ? juce::Colour (n.colourA).withAlpha ((juce::uint8) 0xBF) : accentColour);
        if (n.pitchPoints.empty())
        {
            g.fillRect (x, r.getBottom() - (float) (n.noteNumber - span.k0 + 1) * ry, w, std::max (1.0f, ry * 0.7f));
            continue;
        }
        const int third = (int) (w / 3.0f);
        const int c = third >= 5 ? std::max (4, third) : 4;
        const bool dense = n.pitchPoints.size() >= 32;
        StraightCurve straight (n.pitchPoints);
        const float thickness = std::max (1.0f, ry * 0.5f);
        if (w < 2.0f)
        {
            // Two pixels or less across: the stroked curve would fill the bar its samples span, which
            // is filled at once (a whole sketch in the bar costs a rectangle per note, not a stroke).
            double up = -std::numeric_limits<double>::infinity(), down = std::numeric_limits<double>::infinity();
            for (int j = 0; j <= c; ++j)
            {
                const double u = (double) j / c;
                const double offset = dense ? straight.at (u) : model::evaluatePitchCurve (n.pitchPoints, u);
                up = std::max (up, offset);
                down = std::min (down, offset);
            }
            const float top = r.getBottom() - (float) ((n.noteNumber + up - span.k0 + 0.5) * ry) - thickness * 0.5f;
            const float bottom = r.getBottom() - (float) ((n.noteNumber + down - span.k0 + 0.5) * ry) + thickness * 0.5f;
            if (std::isfinite (top) && std::isfinite (bottom))
                g.fillRect (x, top, w, std::max (thickness, bottom - top));
            continue;
        }
        line.clear();
        line.preallocateSpace (3 * (c + 1));
        for (int j = 0; j <= c; ++j)
        {
            const double u = (double) j / c;
            const double offset = dense ? straight.at (u) : model::evaluatePitchCurve (n.pitchPoints, u);
            const float px = x + (float) u * w;
            const float py = r.getBottom() - (float) ((n.noteNumber + offset - span.k0 + 0.5) * ry);
            if (j == 0)
                line.startNewSubPath (px, py);
            else
                line.lineTo (px, py);
        }
        g.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

juce::Rectangle<float> drawMinimapViewport (juce::Graphics& g, const RollGeometry& geo, const MinimapSpan& span,
                                            bool floating, juce::Colour accent, juce::Colour playhead,
                                            double playheadBeat, juce::Rectangle<float> unchanged)
{
    if (! span.drawable())
        return unchanged;
    const auto& r = span.area;
    const double sx = r.getWidth() / (span.b1 - span.b0);
    const float ry = r.getHeight() / (float) (span.k1 - span.k0 + 1);

    const float left = (float) ((geo.scrollBeats() - span.b0) * sx) + r.getX();
    const float width = (float) (geo.visibleBeatCount() * sx);
    float top = r.getY(), height = r.getHeight();
    const double topRow = geo.scrollRows();
    if (floating)
    {
        const double topPitch = geo.rowPositionToPitch (topRow);
        const double rows = geo.isFolded() ? topPitch - geo.rowPositionToPitch (topRow + geo.visibleRowCount())
                                           : (double) geo.visibleRowCount();
        top = (float) ((span.k1 - topPitch) * ry) + r.getY();
        height = (float) rows * ry;
    }
    const auto viewport = juce::Rectangle<float> (left, top, width, height).getIntersection (r);
    if (! (viewport.getWidth() >= 1.0f && viewport.getHeight() >= 1.0f))
        return {};

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (r.toNearestInt());
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x40));
    g.fillRect (r.withBottom (viewport.getY()));
    g.fillRect (r.withTop (viewport.getBottom()));
    g.fillRect (juce::Rectangle<float>::leftTopRightBottom (r.getX(), viewport.getY(), viewport.getX(), viewport.getBottom()));
    g.fillRect (juce::Rectangle<float>::leftTopRightBottom (viewport.getRight(), viewport.getY(), r.getRight(), viewport.getBottom()));
    g.setColour (accent.withAlpha ((juce::uint8) 0x14));
    g.fillRect (viewport);
    g.setColour (accent.withAlpha ((juce::uint8) 0xB2));
    g.drawRect (viewport, 1.0f);

    if (floating)
    {
        const double midBeat = geo.scrollBeats() + geo.visibleBeatCount() * 0.5;
        const double midPitch = geo.rowPositionToPitch (topRow + geo.visibleRowCount() * 0.5);
        const float cx = juce::jlimit (r.getX(), r.getRight(), (float) ((midBeat - span.b0) * sx) + r.getX());
        const float cy = juce::jlimit (r.getY(), r.getBottom(), (float) ((span.k1 - midPitch) * ry) + r.getY());
        const float R = std::min (r.getHeight() * 0.3f, 5.0f);
        g.setColour (accent.withAlpha ((juce::uint8) 0x80));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (cx - 1.5f - R, cy, cx - 1.5f, cy + 1.0f));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (cx + 1.5f, cy, cx + 1.5f + R, cy + 1.0f));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (cx, cy - 1.5f - R, cx + 1.0f, cy - 1.5f));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (cx, cy + 1.5f, cx + 1.0f, cy + 1.5f + R));
    }

    if (playheadBeat >= span.b0 && playheadBeat <= span.b1)
    {
        g.setColour (playhead.withAlpha ((juce::uint8) 0xCC));
        g.fillRect ((float) ((playheadBeat - span.b0) * sx) + r.getX(), r.getY(), 1.0f, r.getHeight());
    }
    return viewport;
}
} // namespace glimmerkey::pianoroll
