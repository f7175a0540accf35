#include "pianoroll/lanes/CurveCrowdColumns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace glimmerkey::pianoroll
{
namespace
{
std::size_t stackIndex (int count, int limit) noexcept
{
    return (std::size_t) juce::jlimit (0, limit, count);
}
} // namespace

// Taken from the renderer's own 8-bit blend of the layer over the lane's background, repeated: its
// rounding settles a deep stack of faint layers short of their colour, and a crowd drawn curve by
// curve shows that shade.
void CurveCrowdColumns::StackTable::fill (juce::Colour layer, juce::Colour under) noexcept
{
    const auto source = layer.getPixelARGB();
    const float keep = (float) (256 - source.getAlpha()) / 256.0f;
    auto pixel = under.getPixelARGB();
    float l = 1.0f;
    for (std::size_t k = 0; k <= (std::size_t) stackLimit; ++k)
    {
        left[k] = l;
        added[k] = { (float) pixel.getRed() - l * (float) under.getRed(), (float) pixel.getGreen() - l * (float) under.getGreen(),
                     (float) pixel.getBlue() - l * (float) under.getBlue() };
        pixel.blend (source);
        l *= keep;
    }
}

void CurveCrowdColumns::reset (juce::Rectangle<int> laneArea)
{
    lane = laneArea.withWidth (juce::jmax (0, laneArea.getWidth())).withHeight (juce::jmax (0, laneArea.getHeight()));
    const auto cells = (std::size_t) lane.getWidth() * (std::size_t) (lane.getHeight() + 1);
    areaSteps.assign (cells, 0);
    lineSteps.assign (cells, 0);
    underlaySteps.assign (cells, 0);
    edges.assign ((std::size_t) lane.getWidth(), 0);
    curveRoom.reset ((std::size_t) lane.getWidth(), curvesPerColumn);
    underlayRoom.reset ((std::size_t) lane.getWidth(), curvesPerColumn);
    highest.reset (lane.getWidth());
    lowest.reset (lane.getWidth());
    highestEnd.assign ((std::size_t) lane.getWidth(), LineEnvelope::none);
    lowestEnd.assign ((std::size_t) lane.getWidth(), -LineEnvelope::none);
    crossingSteps.assign ((std::size_t) lane.getWidth() + 1, 0);
    added = 0;
}

int CurveCrowdColumns::rooms (ColumnRoom& room, int x) noexcept
{
    const int column = juce::jlimit (0, lane.getWidth(), x - lane.getX());
    return lane.getX() + room.find (column);
}

void CurveCrowdColumns::addToRange (float xa, float ya, float xb, float yb) noexcept
{
    if (! std::isfinite (xa) || ! std::isfinite (xb) || ! std::isfinite (ya) || ! std::isfinite (yb) || xb < xa)
        return;
    const float left = xa - (float) lane.getX(), right = xb - (float) lane.getX();
    const auto widen = [&] (int column, float y0, float y1) {
        if (column < 0 || column >= lane.getWidth())
            return;
        highestEnd[(std::size_t) column] = juce::jmin (highestEnd[(std::size_t) column], y0, y1);
        lowestEnd[(std::size_t) column] = juce::jmax (lowestEnd[(std::size_t) column], y0, y1);
    };
    // A short stretch goes straight into the few columns it crosses (its values at their edges);
    // a long one into the trees of lines, in steps that do not follow its width. Its ends inside
    // a column are seen either way.
    if (right - left <= (float) shortStretch)
    {
        const auto yAt = [&] (float x) { return right > left ? ya + (yb - ya) * (x - left) / (right - left) : yb; };
        float y = ya;
        for (int column = (int) std::floor (left); (float) column <= right; ++column)
        {
            const float edge = juce::jmin (right, (float) column + 1.0f);
            const float next = edge >= right ? yb : yAt (edge);
            widen (column, y, next);
            y = next;
        }
        return;
    }
    highest.add (left, ya, right, yb);
    lowest.add (left, -ya, right, -yb);
    widen ((int) std::floor (left), ya, ya);
    widen ((int) std::floor (right), yb, yb);
}

void CurveCrowdColumns::addCrossing (int from, int to) noexcept
{
    from = juce::jlimit (0, lane.getWidth(), from - lane.getX());
    to = juce::jlimit (0, lane.getWidth(), to - lane.getX());
    if (to <= from)
        return;
    ++crossingSteps[(std::size_t) from];
    --crossingSteps[(std::size_t) to];
}

void CurveCrowdColumns::addRanges() noexcept
{
    const int height = lane.getHeight();
    const auto row = [&] (float y) { return (int) std::lround (juce::jlimit (-1.0f, (float) height + 1.0f, y - (float) lane.getY())); };
    int crossing = 0;
    for (int column = 0; column < lane.getWidth(); ++column)
    {
        crossing += crossingSteps[(std::size_t) column];
        const int held = curveRoom.held (column);
        if (held < curvesPerColumn)
            continue;
        const float top = juce::jmin (highest.at (column), highest.at (column + 1), highestEnd[(std::size_t) column]);
        const float bottom = juce::jmax (-lowest.at (column), -lowest.at (column + 1), lowestEnd[(std::size_t) column]);
        if (! (top <= bottom))
            continue;
        // Where in the range each of them runs is not known: each line, about two rows thick, is
        // spread over its rows (as thick as a line over it at either end, as addLine makes one),
        // and each area starts at a row of it, from the top down.
        const int left = juce::jlimit (1, stackLimit * height, crossing - held);
        const int from = row (top - 0.75f), to = juce::jmax (from + 1, row (bottom + 0.75f));
        addRun (lineSteps, column, from, to, juce::jlimit (1, stackLimit, (int) std::lround (2.0f * (float) left / (float) (to - from))));
        const int first = juce::jlimit (0, height, row (top)), rows = juce::jmax (1, juce::jlimit (0, height, row (bottom)) - first);
        int started = 0;
        for (int r = 0; r < rows && first + r < height; ++r)
        {
            const int now = juce::jmax (1, (int) ((std::int64_t) left * (r + 1) / rows));
            areaSteps[(std::size_t) (first + r) * (std::size_t) lane.getWidth() + (std::size_t) column] += now - started;
            started = now;
        }
        areaSteps[(std::size_t) height * (std::size_t) lane.getWidth() + (std::size_t) column] -= started;
    }
}

void CurveCrowdColumns::addRun (std::vector<int>& steps, int column, int from, int to, int count) noexcept
{
    from = juce::jlimit (0, lane.getHeight(), from);
    to = juce::jlimit (0, lane.getHeight(), to);
    if (to <= from)
        return;
    const auto width = (std::size_t) lane.getWidth();
    steps[(std::size_t) from * width + (std::size_t) column] += count;
    steps[(std::size_t) to * width + (std::size_t) column] -= count;
}

void CurveCrowdColumns::addLine (std::vector<int>& steps, int x, float ya, float yb, float halfThickness) noexcept
{
    const int column = x - lane.getX();
    if (column < 0 || column >= lane.getWidth() || ! std::isfinite (ya) || ! std::isfinite (yb))
        return;
    // A stroke crossing a column at a slope covers its thickness across the line, and more rows
    // the steeper it runs: the rows whose middles lie within that of the column's middle, as many
    // on average as the anti-aliased stroke's coverage adds up to.
    const float slope = yb - ya;
    const float half = halfThickness * std::sqrt (1.0f + slope * slope);
    const float middle = (ya + yb) * 0.5f - (float) lane.getY();
    const auto row = [&] (float y) { return (int) std::lround (juce::jlimit (-1.0f, (float) lane.getHeight() + 1.0f, y)); };
    const int from = row (middle - half);
    addRun (steps, column, from, juce::jmax (from + 1, row (middle + half)));
}

void CurveCrowdColumns::addCurve (int x, float ya, float yb)
{
    ++added;
    const int column = x - lane.getX();
    if (column < 0 || column >= lane.getWidth() || ! std::isfinite (ya) || ! std::isfinite (yb) || ! curveRoom.take (column))
        return;
    // The area's top where the curve crosses the column's middle, as the filled path's edge lands.
    const float middle = (ya + yb) * 0.5f - (float) lane.getY();
    addRun (areaSteps, column, (int) std::lround (juce::jlimit (-1.0f, (float) lane.getHeight() + 1.0f, middle)), lane.getHeight());
    addLine (lineSteps, x, ya, yb, 0.75f);
}

void CurveCrowdColumns::addUnderlay (int x, float ya, float yb)
{
    ++added;
    const int column = x - lane.getX();
    if (column < 0 || column >= lane.getWidth() || ! std::isfinite (ya) || ! std::isfinite (yb) || ! underlayRoom.take (column))
        return;
    addLine (underlaySteps, x, ya, yb, 0.5f);
}

void CurveCrowdColumns::addEdge (int x)
{
    const int column = x - lane.getX();
    if (column >= 0 && column < lane.getWidth())
        ++edges[(std::size_t) column];
}

const juce::Image& CurveCrowdColumns::compose (juce::Colour colour, Alphas alphas, juce::Colour under)
{
    const int width = lane.getWidth(), height = lane.getHeight();
    if (width <= 0 || height <= 0)
    {
        picture = {};
        return picture;
    }
    addRanges();
    if (! picture.isValid() || picture.getWidth() != width || picture.getHeight() != height)
        picture = juce::Image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    areaStack.fill (colour.withAlpha (alphas.area), under);
    lineStack.fill (colour.withAlpha (alphas.line), under);
    underlayStack.fill (colour.withAlpha (alphas.underlay), under);
    edgeStack.fill (colour.withAlpha (alphas.edge), under);
    areas.assign ((std::size_t) width, 0);
    lines.assign ((std::size_t) width, 0);
    underlays.assign ((std::size_t) width, 0);
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
    const auto w = (std::size_t) width;
    for (int y = 0; y < height; ++y)
    {
        const auto row = (std::size_t) y * w;
        auto* out = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));
        for (std::size_t x = 0; x < w; ++x)
        {
            areas[x] += areaSteps[row + x];
            lines[x] += lineSteps[row + x];
            underlays[x] += underlaySteps[row + x];
            if (areas[x] == 0 && lines[x] == 0 && underlays[x] == 0 && edges[x] == 0)
            {
                out[x] = juce::PixelARGB (0, 0, 0, 0);
                continue;
            }
            // The layers in the order a curve draws them: its area, its line, its underlays, and
            // the start and end lines; each keeps part of what the ones before made and adds its own.
            const std::size_t k[4] = { stackIndex (areas[x], stackLimit), stackIndex (lines[x], stackLimit),
                                       stackIndex (underlays[x], stackLimit), stackIndex (edges[x], stackLimit) };
            const StackTable* layers[4] = { &areaStack, &lineStack, &underlayStack, &edgeStack };
            float left = 1.0f, r = 0.0f, g = 0.0f, b = 0.0f;
            for (int i = 0; i < 4; ++i)
            {
                const auto& table = *layers[i];
                const float keep = table.left[k[i]];
                const auto& add = table.added[k[i]];
                r = r * keep + add[0];
                g = g * keep + add[1];
                b = b * keep + add[2];
                left *= keep;
            }
            const auto level = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) (v + 0.5f)); };
            const auto alpha = level ((1.0f - left) * 255.0f);
            juce::PixelARGB p;
            p.setARGB (alpha, juce::jmin (alpha, level (r)), juce::jmin (alpha, level (g)), juce::jmin (alpha, level (b)));
            out[x] = p;
        }
    }
    return picture;
}
} // namespace glimmerkey::pianoroll
