#pragma once

#include "editor/playlist/PlaylistCallbacks.h"
#include "editor/playlist/PlaylistGeometry.h"
#include "editor/playlist/PlaylistViewState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::model
{
class Arrangement;
}

namespace glimmerkey::editor::playlist
{
class PlaylistRename;
struct PlaylistContext;

/** Handles a context menu's result (0: dismissed) on a view that still exists. */
using MenuHandler = std::function<void (PlaylistContext&, int result)>;

/** What the playlist's parts work on: the view component (for repaints, cursors and children), its
    state, the arrangement shown (may be null), the owner's callbacks, the rename field and the way
    menus are shown. Parts hold no pointer to the view's facade. */
struct PlaylistContext
{
    juce::Component& view;
    PlaylistViewState& state;
    model::Arrangement*& arrangement;
    PlaylistCallbacks& callbacks;
    PlaylistRename& rename;
    /** Shows `menu` at the mouse and calls the handler with the result once it is chosen. */
    std::function<void (juce::PopupMenu menu, MenuHandler handler)> showMenu;

    PlaylistGeometry geometry() const noexcept { return { state.scrollBeat, state.pixelsPerBeat }; }
    /** Re-lays the hit rectangles for the view's current size. */
    void layOut();
    void clampScroll();
};
} // namespace glimmerkey::editor::playlist
