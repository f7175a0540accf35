#pragma once

#include <array>
#include <vector>

namespace glimmerkey::views
{
/** One point of a response curve: the input `x` and output `y` (0..1) and the bend (-1..1) of the
    segment that starts here (the last point's bend has no effect). */
struct CurvePoint
{
    float x = 0.0f, y = 0.0f, bend = 0.0f;
    bool operator== (const CurvePoint& o) const noexcept { return x == o.x && y == o.y && bend == o.bend; }
};

/** The editable shape behind a curve pad, kept apart from the component so the editing rules and
    the 33-sample table can be checked without a screen. Editing keeps 2..12 points ordered by x;
    the two ends only move vertically. */
class CurvePadModel
{
public:
    static constexpr int maxPoints = 12;
    static constexpr int sampleCount = 33;
    static constexpr float neighbourGap = 0.02f;
    using Samples = std::array<float, sampleCount>;

    CurvePadModel();

    /** The segment shape: t itself for a flat bend, t^p for a positive bend and 1 - (1-t)^p for a
        negative one, p = 1 + 3|bend|. */
    static float shape (float t, float bend) noexcept;

    /** The curve at x (clamped); the identity with fewer than two points. */
    float evaluate (float x) const noexcept;
    /** The curve at i/32, i = 0..32. */
    Samples samples() const noexcept;

    const std::vector<CurvePoint>& points() const noexcept { return pts; }
    /** Adopts stored points as they are, after dropping non-finite values, clamping into 0..1 and
        sorting by x (a stored list is outside input). */
    void adopt (const std::vector<CurvePoint>& stored);
    /** Five points with bend 0. */
    void setFive (const std::array<float, 5>& xs, const std::array<float, 5>& ys);

    /** Moves point i to (x, y): inner points snap to eighths when asked and keep the gap to their
        neighbours; the ends keep their x. */
    void movePoint (int i, float x, float y, bool snap);
    void setBend (int segment, float bend);
    /** Removes an inner point; false for an end or a bad index. */
    bool removeInner (int i);
    /** Inserts a point (not snapped) between the two points around x, or before the last one;
        -1 when the pad is full. */
    int insert (float x, float y);
    /** The bend handle of segment i, in curve units. */
    CurvePoint bendHandle (int segment) const noexcept;
    /** The input at which the curve first reaches `level`, searched in 128 steps and interpolated
        inside the step that reaches it: 0 when the curve starts at or above it, 1 when it never
        gets there. */
    float crossing (float level) const noexcept;

private:
    std::vector<CurvePoint> pts;
};
} // namespace glimmerkey::views
