/*
 * Turns a list of points into a response curve: the point before x starts the segment, its bend
 * warps the way across, and the two y values are blended. `evaluate` is the base that `samples`
 * and `crossing` both read, while `bendHandle` applies the same `shape` directly. The editing
 * calls change the list in place and rely on its order by x, since the segment search walks it
 * from left to right.
 */
#include "views/voice/CurvePadModel.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::views
{
CurvePadModel::CurvePadModel()
{
    setFive ({ 0.0f, 0.25f, 0.5f, 0.75f, 1.0f }, { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f });
}

// The exponent grows from 1 to 4 with the bend. At t = 0.5 a bend of 1 gives 0.5^4 = 0.0625 and a
// bend of -1 gives 0.9375, its mirror image; t = 0 and t = 1 stay put, so neighbouring segments
// still meet.
float CurvePadModel::shape (float t, float bend) noexcept
{
    if (std::abs (bend) < 0.001f)
        return t;
    const float p = 1.0f + 3.0f * std::abs (bend);
    return bend > 0.0f ? std::pow (t, p) : 1.0f - std::pow (1.0f - t, p);
}

float CurvePadModel::evaluate (float x) const noexcept
{
    if (pts.size() < 2)
        return x;
    x = std::clamp (x, 0.0f, 1.0f);
    size_t i = 0;
    // Stops at the last segment at the latest, so `pts[i + 1]` exists. An x exactly on a point
    // belongs to the segment ending there.
    while (i + 2 < pts.size() && x > pts[i + 1].x)
        ++i;
    const auto& a = pts[i];
    const auto& b = pts[i + 1];
    // The floor avoids dividing by zero when two points share an x. Clamping t holds the end
    // values flat when stored points don't reach 0 or 1.
    const float t = std::clamp ((x - a.x) / std::max (b.x - a.x, 0.0001f), 0.0f, 1.0f);
    return a.y + shape (t, a.bend) * (b.y - a.y);
}

CurvePadModel::Samples CurvePadModel::samples() const noexcept
{
    Samples out {};
    for (int i = 0; i < sampleCount; ++i)
        out[(size_t) i] = evaluate ((float) i / (float) (sampleCount - 1));
    return out;
}

void CurvePadModel::adopt (const std::vector<CurvePoint>& stored)
{
    std::vector<CurvePoint> clean;
    for (auto p : stored)
    {
        if (! std::isfinite (p.x) || ! std::isfinite (p.y) || ! std::isfinite (p.bend))
            continue;
        p.x = std::clamp (p.x, 0.0f, 1.0f);
        p.y = std::clamp (p.y, 0.0f, 1.0f);
        p.bend = std::clamp (p.bend, -1.0f, 1.0f);
        clean.push_back (p);
    }
    // Points with equal x keep their stored order.
    std::stable_sort (clean.begin(), clean.end(), [] (const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    // With fewer than two usable points the present curve stays, as there would be no segment to
    // draw.
    if (clean.size() >= 2)
        pts = std::move (clean);
}

void CurvePadModel::setFive (const std::array<float, 5>& xs, const std::array<float, 5>& ys)
{
    pts.clear();
    for (size_t i = 0; i < 5; ++i)
        pts.push_back ({ xs[i], ys[i], 0.0f });
}

void CurvePadModel::movePoint (int i, float x, float y, bool snap)
{
    if (i < 0 || i >= (int) pts.size())
        return;
    auto& p = pts[(size_t) i];
    p.y = std::clamp (y, 0.0f, 1.0f);
    if (i == 0 || i == (int) pts.size() - 1)
        return;
    x = std::clamp (x, 0.0f, 1.0f);
    if (snap)
        x = std::round (x * 8.0f) / 8.0f;
    // The gap is applied after snapping and wins over the grid: 0.3 snaps to 0.25, but with a left
    // neighbour at 0.25 the point lands on 0.27.
    const float lo = pts[(size_t) i - 1].x + neighbourGap, hi = pts[(size_t) i + 1].x - neighbourGap;
    // Neighbours less than two gaps apart leave no room, and `std::clamp` needs lo <= hi; then
    // only y has moved.
    if (lo <= hi)
        p.x = std::clamp (x, lo, hi);
}

void CurvePadModel::setBend (int segment, float bend)
{
    if (segment >= 0 && segment < (int) pts.size())
        pts[(size_t) segment].bend = std::clamp (bend, -1.0f, 1.0f);
}

bool CurvePadModel::removeInner (int i)
{
    if (i <= 0 || i >= (int) pts.size() - 1)
        return false;
    pts.erase (pts.begin() + i);
    return true;
}

int CurvePadModel::insert (float x, float y)
{
    if ((int) pts.size() >= maxPoints || pts.size() < 2)
        return -1;
    x = std::clamp (x, 0.0f, 1.0f);
    y = std::clamp (y, 0.0f, 1.0f);
    int at = (int) pts.size() - 1;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (pts[i].x < x && x < pts[i + 1].x)
        {
            at = (int) i + 1;
            break;
        }
    // The new point starts with a flat bend; the point before it keeps its own, which now shapes
    // the shorter segment.
    pts.insert (pts.begin() + at, CurvePoint { x, y, 0.0f });
    return at;
}

CurvePoint CurvePadModel::bendHandle (int segment) const noexcept
{
    if (segment < 0 || segment + 1 >= (int) pts.size())
        return {};
    const auto& a = pts[(size_t) segment];
    const auto& b = pts[(size_t) segment + 1];
    return { (a.x + b.x) * 0.5f, a.y + shape (0.5f, a.bend) * (b.y - a.y), 0.0f };
}
float CurvePadModel::crossing (float level) const noexcept
{
    constexpr int steps = 128;
    float previous = evaluate (0.0f);
    if (previous >= level)
        return 0.0f;
    for (int k = 1; k <= steps; ++k)
    {
        const float x = (float) k / (float) steps;
        const float value = evaluate (x);
        if (value >= level)
        {
            // On the diagonal, level 0.3 is reached at step 39: previous is 0.296875, within is
            // 0.4, and (38 + 0.4) / 128 gives 0.3.
            const float within = value > previous ? (level - previous) / (value - previous) : 1.0f;
            return ((float) (k - 1) + within) / (float) steps;
        }
        previous = value;
    }
    return 1.0f;
}
} // namespace glimmerkey::views
