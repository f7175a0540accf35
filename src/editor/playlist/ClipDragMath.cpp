/*
 * Computes a clip's new placement from the values at the start of a drag and the distance moved.
 * Values are snapped first and clamped afterwards, so a clamped edge may lie off the grid.
 */
#include "editor/playlist/ClipDragMath.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::editor::playlist
{
double ClipDragMath::snapped (double value, double snap) noexcept
{
    return snap > 0.0 ? std::round (value / snap) * snap : value;
}

ClipPlacement ClipDragMath::move (ClipDragStart from, double delta, double snap) noexcept
{
    return { std::max (snapped (from.start + delta, snap), 0.0), from.length, from.patternOffset };
}

ClipPlacement ClipDragMath::resizeEnd (ClipDragStart from, double delta, double snap, double limit) noexcept
{
    // Snaps the length, not the end beat: start 0.3, length 1, delta 0.9 and snap 1 give an end at
    // 2.3.
    double length = snapped (from.length + delta, snap);
    length = length < minLength ? minLength : std::min (limit, length);
    return { from.start, length, from.patternOffset };
}

ClipPlacement ClipDragMath::resizeStart (ClipDragStart from, double delta, double snap) noexcept
{
    const double newStart = std::max (snapped (from.start + delta, snap), 0.0);
    double shift = std::min (from.start + from.length - minLength, newStart) - from.start;
    // Start 4, length 2, offset 1 dragged to 1 has its shift cut from -3 to -1: start 3, length 3,
    // offset 0.
    if (from.patternOffset + shift < 0.0)
        shift = -from.patternOffset;
    const double start = from.start + shift;
    return { start, from.start + from.length - start, from.patternOffset + shift };
}

double ClipDragMath::endLimit (int loopCount, double patternDisplayLength, double patternOffset) noexcept
{
    return loopCount == 1 ? std::max (patternDisplayLength - patternOffset, minLength) : 1e9;
}
} // namespace glimmerkey::editor::playlist
