/*
 * Passes the view's current size and the arrangement to the shared layout and scroll rules, and
 * keeps the results in the view state.
 */
#include "editor/playlist/PlaylistContext.h"

#include "editor/playlist/PlaylistHitLayout.h"

namespace glimmerkey::editor::playlist
{
void PlaylistContext::layOut()
{
    PlaylistHitLayout::build (state, arrangement, view.getWidth(), view.getHeight());
}

void PlaylistContext::clampScroll()
{
    state.scrollBeat = PlaylistGeometry::clampedScroll (state.scrollBeat, state.pixelsPerBeat,
                                                        PlaylistGeometry::contentEnd (arrangement), view.getWidth());
}
} // namespace glimmerkey::editor::playlist
