/*
 * Maps spectral levels in 0..1 to intensities, and intensities to packed ARGB colours. A level
 * takes one of two routes: levelCurveValue computes the curve directly, while evaluateCurvePoints
 * interpolates a point list that must already be sorted, which normaliseCurvePoints sees to.
 * buildSimpleCurvePoints links the two by sampling the direct curve into such a list.
 * colourMapColour then turns a position into a colour. The functions keep no state between calls.
 */
#include "spectral/ColourCurves.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glimmerkey::spectral
{
namespace
{
// Works one byte lane at a time, alpha included, so no channel can carry into its neighbour. The
// result is truncated: 0 to 255 at f = 0.5 gives 127.
std::uint32_t lerpColour (std::uint32_t a, std::uint32_t b, float f)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int ca = (int) ((a >> shift) & 0xFF), cb = (int) ((b >> shift) & 0xFF);
        out |= (std::uint32_t) std::clamp ((int) (ca + (cb - ca) * f), 0, 255) << shift;
    }
    return out;
}

std::uint8_t toByte (float v)
{
    return (std::uint8_t) std::clamp ((int) std::lround (std::clamp (v, 0.0f, 1.0f) * 255.0f), 0, 255);
}

// Five linear segments, each 0.2 wide, whose ends must agree or the map shows a visible step. At p
// = 0.4, for example, both neighbours give 0.77, 0, 0.6.
std::uint32_t inferno (float p)
{
    float r, g, b;
    if (p < 0.2f)
    {
        const float t = p / 0.2f;
        r = 0.22f * t, g = 0.0f, b = 0.3f * t;
    }
    else if (p < 0.4f)
    {
        const float t = (p - 0.2f) / 0.2f;
        r = 0.22f + 0.55f * t, g = 0.0f, b = 0.3f + 0.3f * t;
    }
    else if (p < 0.6f)
    {
        const float t = (p - 0.4f) / 0.2f;
        r = 0.77f + 0.15f * t, g = 0.22f * t, b = 0.6f - 0.6f * t;
    }
    else if (p < 0.8f)
    {
        const float t = (p - 0.6f) / 0.2f;
        r = 0.92f + 0.05f * t, g = 0.22f + 0.5f * t, b = 0.0f;
    }
    else
    {
        const float t = (p - 0.8f) / 0.2f;
        r = 0.97f, g = 0.72f + 0.26f * t, b = 0.4f * t;
    }
    return 0xFF000000u | (std::uint32_t) toByte (r) << 16 | (std::uint32_t) toByte (g) << 8 | toByte (b);
}
} // namespace

float levelCurveValue (float v, float thresholdDb, float knee, float brightness)
{
    // The 0..1 level scale spans 90 dB, so a threshold of -74 dB lies at 16 / 90, about 0.178.
    const float h = std::clamp ((thresholdDb + 90.0f) / 90.0f, 0.0f, 1.0f);
    if (v < h)
        return 0.0f;
    // The lower limit keeps the division by d finite when the knee is 0 or the threshold is 0 dB.
    const float d = std::max ((1.0f - h) * knee, 0.0001f);
    const float e = 1.0f / std::max (brightness, 0.1f);
    const float r = std::clamp ((v - h) / std::max (1.0f - h, 0.001f), 0.0f, 1.0f);
    const float g = std::clamp ((v - h) / d, 0.0f, 1.0f);
    // A smoothstep over the knee times a linear ramp up to full level, so the curve goes on rising
    // after the knee ends.
    const float q = (3.0f - 2.0f * g) * g * g * r;
    // The cut-off comes before the power, which would lift faint values strongly: at brightness 4
    // the exponent is 0.25, so 0.003 would become about 0.23.
    return q <= 0.003f ? 0.0f : std::pow (q, e);
}

CurvePoints buildSimpleCurvePoints (float thresholdDb, float knee, float brightness)
{
    const float h = std::clamp ((thresholdDb + 90.0f) / 90.0f, 0.0f, 1.0f);
    CurvePoints points { { 0.0f, 0.0f } };
    if (h > 0.01f)
        points.emplace_back (h, 0.0f);
    // Where the knee ends: -74 dB with a knee of 0.5 gives 0.178 + 0.411 = 0.589. Too close to 1,
    // the point is left out in favour of the end point.
    const float f = std::max ((1.0f - h) * knee, 0.0001f) + h;
    if (f < 0.97f)
        points.emplace_back (f, levelCurveValue (f, thresholdDb, knee, brightness));
    points.emplace_back (1.0f, levelCurveValue (1.0f, thresholdDb, knee, brightness));
    return normaliseCurvePoints (std::move (points));
}

CurvePoints normaliseCurvePoints (CurvePoints points)
{
    if (points.size() < 2)
        return { { 0.0f, 0.0f }, { 1.0f, 1.0f } };
    for (auto& [x, y] : points)
    {
        x = std::clamp (x, 0.0f, 1.0f);
        y = std::clamp (y, 0.0f, 1.0f);
    }
    // Stable, so points sharing an x keep their given order and a vertical step keeps its
    // direction.
    std::stable_sort (points.begin(), points.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    return points;
}

float evaluateCurvePoints (const CurvePoints& points, float x)
{
    if (points.size() < 2)
        return std::clamp (x, 0.0f, 1.0f);
    if (x <= points.front().first)
        return points.front().second;
    if (x >= points.back().first)
        return points.back().second;
    size_t i = 1;
    while (i + 1 < points.size() && x > points[i].first)
        ++i;
    const auto& [x0, y0] = points[i - 1];
    const auto& [x1, y1] = points[i];
    // The minimum width avoids dividing by zero between two points with the same x.
    const float t = std::clamp ((x - x0) / std::max (x1 - x0, 0.000001f), 0.0f, 1.0f);
    return y0 + (y1 - y0) * t;
}

std::uint32_t colourMapColour (int map, float position, float alpha, std::uint32_t tint)
{
    static constexpr std::array<std::uint32_t, 4> ice { 0xff020617, 0xff123c8c, 0xff22d3ee, 0xffffffff };
    static constexpr std::array<std::uint32_t, 4> viridis { 0xff440154, 0xff31688e, 0xff35b779, 0xfffde725 };
    static constexpr std::array<std::uint32_t, 4> green { 0xff020a07, 0xff047857, 0xff22c55e, 0xfff7fee7 };
    const float p = std::clamp (position, 0.0f, 1.0f);
    map = std::clamp (map, 0, 4);
    std::uint32_t colour;
    if (map == 0)
        colour = inferno (p);
    else if (map == 3)
    {
        const std::array<std::uint32_t, 3> mono { 0xff020617, (tint >> 24) == 0 ? 0xffffffffu : tint, 0xffffffff };
        const float s = 2.0f * p;
        // Capped at the last segment: position 1 gives s = 2, which becomes segment 1 with
        // fraction 1 instead of reading past the last colour.
        const int k = std::clamp ((int) std::floor (s), 0, 1);
        colour = lerpColour (mono[(size_t) k], mono[(size_t) k + 1], s - (float) k);
    }
    else
    {
        const auto& colours = map == 1 ? ice : (map == 2 ? viridis : green);
        const float s = 3.0f * p;
        const int k = std::clamp ((int) std::floor (s), 0, 2);
        colour = lerpColour (colours[(size_t) k], colours[(size_t) k + 1], s - (float) k);
    }
    return (colour & 0x00FFFFFFu) | (std::uint32_t) toByte (alpha) << 24;
}
} // namespace glimmerkey::spectral
