#pragma once

#include <functional>

namespace glimmerkey::editor::playlist
{
/** How the playlist tells its owner what happened. Every member may be empty. */
struct PlaylistCallbacks
{
    /** A clip was double-clicked: its pattern and the beat at which the pattern's beat 0 lies. */
    std::function<void (int patternId, double originBeat)> onOpenClip;
    /** Clips were added, moved, resized, renamed, muted, deleted or re-pointed. */
    std::function<void()> onArrangementChanged;
    /** The id of the pattern the roll shows (-1 when not set). */
    std::function<int()> currentPatternId;
    /** The ruler was clicked or dragged. */
    std::function<void (double beat)> onSeek;
    /** A pattern is to be shown in the roll. */
    std::function<void (int patternId)> onOpenPattern;
    /** Patterns were added, deleted or renamed. */
    std::function<void()> onPatternsChanged;

    int shownPatternId() const { return currentPatternId ? currentPatternId() : -1; }
    void arrangementChanged() const
    {
        if (onArrangementChanged)
            onArrangementChanged();
    }
    void patternsChanged() const
    {
        if (onPatternsChanged)
            onPatternsChanged();
    }
    void openPattern (int patternId) const
    {
        if (onOpenPattern)
            onOpenPattern (patternId);
    }
};
} // namespace glimmerkey::editor::playlist
