#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor::playlist
{
struct PlaylistContext;

/** The playlist's mouse handling: pan, place a pattern from the column, seek on the ruler, move and
    resize clips with a one-beat snap (Ctrl: free), arm buttons, the three menus, rename on double
    click, wheel zoom and scroll. Each gesture ends in one arrangement change for the owner. */
struct PlaylistMouse
{
    static void move (PlaylistContext& ctx, const juce::MouseEvent& e);
    static void down (PlaylistContext& ctx, const juce::MouseEvent& e);
    static void drag (PlaylistContext& ctx, const juce::MouseEvent& e);
    static void up (PlaylistContext& ctx, const juce::MouseEvent& e);
    static void doubleClick (PlaylistContext& ctx, const juce::MouseEvent& e);
    static void wheel (PlaylistContext& ctx, const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);
    static void magnify (PlaylistContext& ctx, const juce::MouseEvent& e, float scaleFactor);
    static void seekFromRuler (PlaylistContext& ctx, const juce::MouseEvent& e);
};
} // namespace glimmerkey::editor::playlist
