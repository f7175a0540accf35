#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor::playlist
{
struct PlaylistContext;

/** The playlist's three context menus: their items (built for the clicked target as it is now) and
    what each chosen item does. A result of 0 is a dismissed menu. */
struct PlaylistMenus
{
    // "+" button of the pattern column.
    static juce::PopupMenu newPatternMenu();
    static void applyNewPattern (PlaylistContext& ctx, int result);

    // A pattern row.
    static juce::PopupMenu patternMenu (PlaylistContext& ctx, int patternId);
    static void applyPatternMenu (PlaylistContext& ctx, int patternId, int result);
    /** Whether the pattern may go: not the last one, used by no clip, not shown in the roll, and
        with a note model of its own. */
    static bool canDeletePattern (PlaylistContext& ctx, int patternId);

    // A clip.
    static juce::PopupMenu clipMenu (PlaylistContext& ctx, int clipId);
    static void applyClipMenu (PlaylistContext& ctx, int clipId, int result);
};
} // namespace glimmerkey::editor::playlist
