#pragma once

namespace glimmerkey::editor
{
struct EditorContext;

/** What opening and closing the window does besides building and destroying its members: the
    views added and wired in order, the saved view copied in, the size, the timer and the delayed
    start-up calls; then, at closing, everything handed back to the processor in order. */
class EditorLifetime
{
public:
    explicit EditorLifetime (EditorContext& context) : ctx (context) {}

    /** The constructor's steps after the members exist. */
    void open();
    /** The destructor's steps before the members go. */
    void close();

private:
    void addViews();
    void wireViews();
    /** The playlist's callbacks: open a pattern or clip in the roll, re-flatten after edits, seek. */
    void wirePlaylist();
    void addRegisteredViews();
    void postStartUpCalls();

    EditorContext& ctx;
};
} // namespace glimmerkey::editor
