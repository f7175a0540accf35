#pragma once

namespace glimmerkey::editor::playlist
{
/** The clip values a drag starts from. */
struct ClipDragStart
{
    double start = 0.0;
    double length = 0.0;
    double patternOffset = 0.0;
};

/** A clip's placement after a drag step. */
struct ClipPlacement
{
    double start = 0.0;
    double length = 0.0;
    double patternOffset = 0.0;
};

/** The maths of moving and resizing a clip on the playlist. `delta` is the beat distance the mouse
    moved, `snap` the grid (0: none). Pure functions, so every clamp can be checked by a table. */
struct ClipDragMath
{
    static constexpr double minLength = 0.25;

    static double snapped (double value, double snap) noexcept;

    /** Moves the clip by delta, snapped, never before beat 0. */
    static ClipPlacement move (ClipDragStart from, double delta, double snap) noexcept;

    /** Drags the right edge: at least 0.25 beat and at most `limit` beats long. */
    static ClipPlacement resizeEnd (ClipDragStart from, double delta, double snap, double limit) noexcept;

    /** Drags the left edge: the right edge stays, the content stays in time (the pattern offset
        follows the start), the offset never goes below 0 and at least 0.25 beat remains. */
    static ClipPlacement resizeStart (ClipDragStart from, double delta, double snap) noexcept;

    /** How long a clip may become: one pass of its pattern (its shown length minus the offset,
        at least 0.25) when it plays once; unlimited when it loops. */
    static double endLimit (int loopCount, double patternDisplayLength, double patternOffset) noexcept;
};
} // namespace glimmerkey::editor::playlist
