#pragma once

#include "editor/playlist/PlaylistViewState.h"

namespace glimmerkey::model
{
class Arrangement;
struct ArrangementClip;
struct ArrangementTrack;
} // namespace glimmerkey::model

namespace glimmerkey::editor::playlist
{
/** The one layout step of the playlist: where every clip box, pattern row, arm button and the
    "+" button lie for the current scroll, zoom and size. The painters draw from it and the mouse
    handlers query it, so a press never depends on a paint having happened. */
struct PlaylistHitLayout
{
    /** Rebuilds the hit lists of `state` for a view of `width` x `height`. */
    static void build (PlaylistViewState& state, const model::Arrangement* arrangement, int width, int height);

    /** The first clip box containing `point` (left and top inclusive), or null. */
    static const ClipHit* clipAt (const PlaylistViewState& state, juce::Point<float> point);

    /** The arm button containing `point`, or null. */
    static const RowHit* armButtonAt (const PlaylistViewState& state, juce::Point<float> point);

    /** A clip and the track holding it, found by id; both null when gone. */
    struct FoundClip
    {
        model::ArrangementTrack* track = nullptr;
        model::ArrangementClip* clip = nullptr;
    };
    static FoundClip findClip (model::Arrangement& arrangement, int clipId);
};
} // namespace glimmerkey::editor::playlist
