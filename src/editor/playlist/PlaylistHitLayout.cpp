/*
 * Turns the arrangement into rectangles in view pixels and answers hit queries from them. build
 * refills the lists in PlaylistViewState; clipAt and armButtonAt just scan those lists, so their
 * answers fit the scroll, zoom and size of the last build. Hits carry ids, and findClip turns a
 * clip id back into the live clip and its track.
 */
#include "editor/playlist/PlaylistHitLayout.h"

#include "editor/playlist/PlaylistGeometry.h"
#include "model/Arrangement.h"

namespace glimmerkey::editor::playlist
{
void PlaylistHitLayout::build (PlaylistViewState& s, const model::Arrangement* arrangement, int width, int height)
{
    // Cleared before the null check, so a missing arrangement leaves no old targets behind.
    s.clipHits.clear();
    s.patternRowHits.clear();
    s.armButtonHits.clear();
    s.newPatternButton = {};
    if (arrangement == nullptr)
        return;

    const PlaylistGeometry g { s.scrollBeat, s.pixelsPerBeat };
    const float right = (float) width, bottom = (float) height;
    int index = 0;
    for (const auto& track : arrangement->tracks())
    {
        const float y = PlaylistGeometry::laneTop (index++);
        if (y > bottom)
            break;
        for (const auto& clip : track.clips)
        {
            const float x1 = g.xAtBeat (clip.start), x2 = g.xAtBeat (clip.end());
            if (x2 < PlaylistGeometry::columnWidth || x1 > right)
                continue;
            // A clip that starts under the column is cut at the column's edge, while x1 and x2
            // keep the uncut ends. A box 2 pixels wide is widened to 6.
            const float left = std::max (x1, PlaylistGeometry::columnWidth);
            s.clipHits.push_back ({ clip.id, track.id, { left, y + 4.0f, std::max (x2 - left, 6.0f), 35.0f }, x1, x2 });
        }
    }

    s.newPatternButton = { 110.0f, 3.0f, 14.0f, 11.0f };
    int row = 0;
    for (const auto& pattern : arrangement->patterns())
    {
        const float y = PlaylistGeometry::rowY (row++);
        // Unlike a lane, a row must fit whole.
        if (y + PlaylistGeometry::rowHeight > bottom)
            break;
        s.patternRowHits.push_back ({ pattern->id, { 0.0f, y, 127.0f, PlaylistGeometry::rowHeight } });
        s.armButtonHits.push_back ({ pattern->id, { 112.0f, y + 7.0f, 10.0f, 10.0f } });
    }
}

const ClipHit* PlaylistHitLayout::clipAt (const PlaylistViewState& s, juce::Point<float> p)
{
    for (const auto& hit : s.clipHits)
        if (p.x >= hit.bounds.getX() && p.y >= hit.bounds.getY() && p.x < hit.bounds.getRight() && p.y < hit.bounds.getBottom())
            return &hit;
    return nullptr;
}

const RowHit* PlaylistHitLayout::armButtonAt (const PlaylistViewState& s, juce::Point<float> p)
{
    for (const auto& hit : s.armButtonHits)
        if (hit.bounds.contains (p))
            return &hit;
    return nullptr;
}

PlaylistHitLayout::FoundClip PlaylistHitLayout::findClip (model::Arrangement& arrangement, int clipId)
{
    // The pointers go stale once the track's clips are added to, erased or sorted.
    for (auto& track : arrangement.tracks())
        for (auto& clip : track.clips)
            if (clip.id == clipId)
                return { &track, &clip };
    return {};
}
} // namespace glimmerkey::editor::playlist
