#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::model
{
class Arrangement;
}

namespace glimmerkey::editor::playlist
{
/** The playlist's fixed geometry and its beat <-> x mapping: a pattern column on the left, a ruler
    on top and one lane per track below it. Pure functions of the values passed in. */
struct PlaylistGeometry
{
    static constexpr float columnWidth = 128.0f;
    static constexpr float rulerHeight = 18.0f;
    static constexpr float laneHeight = 44.0f;
    static constexpr float rowTop = 20.0f;
    static constexpr float rowHeight = 24.0f;
    static constexpr double minZoom = 2.0;
    static constexpr double maxZoom = 400.0;
    static constexpr double beatsPerBar = 4.0;

    double scrollBeat = 0.0;
    double pixelsPerBeat = 24.0;

    float xAtBeat (double beat) const noexcept { return (float) ((beat - scrollBeat) * pixelsPerBeat + columnWidth); }
    double beatAtX (double x) const noexcept { return (x - columnWidth) / pixelsPerBeat + scrollBeat; }

    static float laneTop (int trackIndex) noexcept { return rulerHeight + laneHeight * (float) trackIndex; }
    static float rowY (int patternIndex) noexcept { return rowTop + rowHeight * (float) patternIndex; }

    /** The pattern id of the column row at `point`, from the arithmetic alone; -1 when none. */
    static int patternRowAt (const model::Arrangement* arrangement, juce::Point<float> point);

    /** The latest clip end, at least 16 beats (16 without an arrangement). */
    static double contentEnd (const model::Arrangement* arrangement);

    /** The scroll position kept inside 0 .. content end + 8 minus half the visible span. */
    static double clampedScroll (double scrollBeat, double pixelsPerBeat, double contentEnd, int width);

    /** Zoom `factor` anchored at x: the new zoom (clamped to 2..400) and the scroll that keeps the
        beat under x in place. */
    static void zoomAt (double& scrollBeat, double& pixelsPerBeat, double factor, float x);
};
} // namespace glimmerkey::editor::playlist
