/*
 * Compares two remembered videos field by field and exactly, so even the smallest change of a time
 * counts as a difference.
 */
#include "windows/video/sync/VideoLink.h"

namespace glimmerkey::windows
{
bool VideoLink::operator== (const VideoLink& other) const
{
    if (path != other.path || anchorBeat != other.anchorBeat || anchorSec != other.anchorSec || fps != other.fps
        || timeOffset != other.timeOffset || onTop != other.onTop || markers.size() != other.markers.size())
        return false;
    // The counts already match here, so one index serves both lists.
    for (size_t i = 0; i < markers.size(); ++i)
        if (markers[i].t != other.markers[i].t || markers[i].label != other.markers[i].label)
            return false;
    return true;
}
} // namespace glimmerkey::windows
