/*
 * Finds the pattern row at a point, the end of the content, and the scroll and zoom values the
 * playlist may take.
 */
#include "editor/playlist/PlaylistGeometry.h"

#include "model/Arrangement.h"

#include <cmath>

namespace glimmerkey::editor::playlist
{
int PlaylistGeometry::patternRowAt (const model::Arrangement* arrangement, juce::Point<float> p)
{
    if (arrangement == nullptr || p.x < 0.0f || p.x >= columnWidth || p.y < rowTop)
        return -1;
    // Points above rowTop were rejected earlier because the cast truncates towards zero and would
    // put them in row 0.
    const int index = (int) ((p.y - rowTop) / rowHeight);
    const auto& patterns = arrangement->patterns();
    return index >= 0 && index < (int) patterns.size() ? patterns[(size_t) index]->id : -1;
}

double PlaylistGeometry::contentEnd (const model::Arrangement* arrangement)
{
    double end = 0.0;
    if (arrangement != nullptr)
        for (const auto& track : arrangement->tracks())
            for (const auto& clip : track.clips)
                end = std::max (end, clip.end());
    return std::max (std::max (end, 4.0), 16.0);
}

double PlaylistGeometry::clampedScroll (double scrollBeat, double pixelsPerBeat, double end, int width)
{
    if (scrollBeat < 0.0 || ! std::isfinite (scrollBeat))
        return 0.0;
    const double visibleBeats = std::max ((double) width - columnWidth, 1.0) / pixelsPerBeat;
    // With end 16, 24 pixels per beat and width 1088, 40 beats are visible and the scroll stops at
    // 4.
    return std::min (scrollBeat, std::max (end + 8.0 - visibleBeats * 0.5, 0.0));
}

void PlaylistGeometry::zoomAt (double& scrollBeat, double& pixelsPerBeat, double factor, float x)
{
    const double old = pixelsPerBeat;
    const double zoom = juce::jlimit (minZoom, maxZoom, old * factor);
    if (zoom == old || ! std::isfinite (zoom))
        return;
    const double dx = (double) x - columnWidth;
    // Keeps scroll + dx / zoom constant: at dx 240, going from 24 to 48 moves the scroll by 10 - 5
    // = 5 beats.
    scrollBeat += dx / old - dx / zoom;
    pixelsPerBeat = zoom;
}
} // namespace glimmerkey::editor::playlist
