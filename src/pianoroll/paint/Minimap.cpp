// The minimap blends its notes into its picture's pixels itself (MinimapCanvas below) rather than
// through JUCE's path fills: a path, a stroke and an edge table per note cost tens of microseconds
// each, seconds per redraw at a few hundred thousand notes (the bulk-edit benchmarks' nav-bar
// case), while the bar redraws every quarter second of a drag. JUCE still draws everything else.
#include "pianoroll/paint/Minimap.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "platform/JobProgress.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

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

/** The minimap's notes blended straight into a picture's pixels, each pixel as the software
    renderer blends a fill of one colour at the share of it a shape covers. A sketch of hundreds of
    thousands of notes then costs about the pixels its notes cover: a path per note (its stroke,
    its edge table) cost tens of microseconds each, seconds for a whole sketch. */
class MinimapCanvas
{
public:
    MinimapCanvas (const juce::Image::BitmapData& d, juce::Rectangle<int> c) : data (d), clip (c) {}

    /** A bar from x across w, from top down to bottom. */
    void fillBar (float x, float w, float top, float bottom, juce::PixelARGB colour) const
    {
        const float right = x + w;
        const auto [first, last] = columnsOf (x, right);
        for (int column = first; column <= last; ++column)
            fillColumn (column, top, bottom, std::min (right, (float) column + 1.0f) - std::max (x, (float) column), colour);
    }

    /** A line `thickness` thick through ys[j] at x + j * w / (ys.size() - 1): each pixel column
        it crosses is filled from the line's highest point over the column to its lowest, half the
        thickness beyond each (what a stroke a pixel or two thick covers). */
    void strokeLine (float x, float w, const std::vector<float>& ys, float thickness, juce::PixelARGB colour) const
    {
        const float right = x + w;
        const float step = w / (float) (ys.size() - 1);
        const auto yAt = [&] (float px) {
            const float t = juce::jlimit (0.0f, (float) (ys.size() - 1), (px - x) / step);
            const auto j = std::min ((std::size_t) t, ys.size() - 2);
            return ys[j] + (ys[j + 1] - ys[j]) * (t - (float) j);
        };
        const float half = thickness * 0.5f;
        const auto [first, last] = columnsOf (x, right);
        for (int column = first; column <= last; ++column)
        {
            const float a = std::max (x, (float) column), b = std::min (right, (float) column + 1.0f);
            float high = std::min (yAt (a), yAt (b)), low = std::max (yAt (a), yAt (b));
            // The samples inside the column.
            for (auto j = (std::size_t) std::max (0.0f, std::ceil ((a - x) / step)); j < ys.size() && x + (float) j * step < b; ++j)
            {
                high = std::min (high, ys[j]);
                low = std::max (low, ys[j]);
            }
            fillColumn (column, high - half, low + half, b - a, colour);
        }
    }

private:
    /** The first and last pixel columns inside the clip that x..right touches (limited before
        they are made whole numbers, so a note far outside the picture cannot overflow them). */
    std::pair<int, int> columnsOf (float x, float right) const noexcept
    {
        return { (int) std::max ((float) clip.getX(), std::floor (x)),
                 (int) std::min ((float) clip.getRight() - 1.0f, std::ceil (right) - 1.0f) };
    }

    /** Fills pixel column `column` from top down to bottom, `across` (0..1) of its width covered. */
    void fillColumn (int column, float top, float bottom, float across, juce::PixelARGB colour) const
    {
        top = std::max (top, (float) clip.getY());
        bottom = std::min (bottom, (float) clip.getBottom());
        if (! (bottom > top) || ! (across > 0.0f))
            return;
        const int first = (int) std::floor (top), last = (int) std::ceil (bottom) - 1;
        for (int y = first; y <= last; ++y)
        {
            const float covered = (std::min (bottom, (float) y + 1.0f) - std::max (top, (float) y)) * across;
            const int level = (int) (covered * 255.0f + 0.5f);
            if (level <= 0)
                continue;
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (column, y));
            if (level >= 255)
                pixel->blend (colour);
            else
                pixel->blend (colour, (juce::uint32) level);
        }
    }

    const juce::Image::BitmapData& data;
    juce::Rectangle<int> clip;
};
} // namespace

MinimapKeys minimapPitchRange (const RollNotes& notes, const RollGeometry& geo)
{
    return notes.empty() ? visibleKeysWidened (geo) : minimapNotesPitchRange (notes);
}

MinimapKeys minimapNotesPitchRange (const RollNotes& notes)
{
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

bool renderMinimapNotes (juce::Image& picture, const RollNotes& notes, const MinimapSpan& span, juce::Colour accent,
                         const platform::JobProgress* progress)
{
    if (notes.empty() || ! span.drawable() || ! picture.isValid())
        return true;
    const auto& r = span.area;
    const auto clip = r.toNearestInt().getIntersection (picture.getBounds());
    if (clip.isEmpty())
        return true;
    const double sx = r.getWidth() / (span.b1 - span.b0);
    const float ry = r.getHeight() / (float) (span.k1 - span.k0 + 1);
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    MinimapCanvas canvas (pixels, clip);
    const auto accentColour = accent.withAlpha ((juce::uint8) 0xA6).getPixelARGB();
    std::vector<float> ys;
    // A look at the job's handle costs next to nothing beside a few thousand notes, and a render
    // an edit has overtaken stops within a fraction of a millisecond.
    constexpr std::size_t notesBetweenLooks = 4096;
    std::size_t untilLook = notesBetweenLooks;

    for (const auto& n : notes)
    {
        if (progress != nullptr && --untilLook == 0)
        {
            if (progress->isCancelled())
                return false;
            untilLook = notesBetweenLooks;
        }
        if (n.ghosted)
            continue;
        const float w = (float) std::max (1.0, n.lengthBeats * sx);
        const float x = (float) ((n.startBeat - span.b0) * sx) + r.getX();
        if (! std::isfinite (x) || ! std::isfinite (w) || x + w < r.getX() || x > r.getRight())
            continue;
        const auto colour = n.hasCustomColours ? juce::Colour (n.colourA).withAlpha ((juce::uint8) 0xBF).getPixelARGB()
                                               : accentColour;
        if (n.pitchPoints.empty())
        {
            const float top = r.getBottom() - (float) (n.noteNumber - span.k0 + 1) * ry;
            canvas.fillBar (x, w, top, top + std::max (1.0f, ry * 0.7f), colour);
            continue;
        }
        const int third = (int) (w / 3.0f);
        const int c = third >= 5 ? std::max (4, third) : 4;
        const bool dense = n.pitchPoints.size() >= 32;
        StraightCurve straight (n.pitchPoints);
        model::PitchCurveWalker curve (n.pitchPoints);
        const auto offsetAt = [&] (double u) { return dense ? straight.at (u) : curve.at (u); };
        const float thickness = std::max (1.0f, ry * 0.5f);
        if (w < 2.0f)
        {
            // Two pixels or less across: the bar the curve's samples span, filled at once.
            double up = -std::numeric_limits<double>::infinity(), down = std::numeric_limits<double>::infinity();
            for (int j = 0; j <= c; ++j)
            {
                const double offset = offsetAt ((double) j / c);
                up = std::max (up, offset);
                down = std::min (down, offset);
            }
            const float top = r.getBottom() - (float) ((n.noteNumber + up - span.k0 + 0.5) * ry) - thickness * 0.5f;
            const float bottom = r.getBottom() - (float) ((n.noteNumber + down - span.k0 + 0.5) * ry) + thickness * 0.5f;
            if (std::isfinite (top) && std::isfinite (bottom))
                canvas.fillBar (x, w, top, top + std::max (thickness, bottom - top), colour);
            continue;
        }
        ys.resize ((std::size_t) c + 1);
        bool finite = true;
        for (int j = 0; j <= c; ++j)
        {
            ys[(std::size_t) j] = r.getBottom() - (float) ((n.noteNumber + offsetAt ((double) j / c) - span.k0 + 0.5) * ry);
            finite = finite && std::isfinite (ys[(std::size_t) j]);
        }
        if (finite)
            canvas.strokeLine (x, w, ys, thickness, colour);
    }
    return true;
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
