#pragma once

namespace glimmerkey::editor
{
struct EditorContext;

/** Keeps the window's saved values and the processor's copy of them in step: copied in when the
    window opens, applied again after a host restores a state, mirrored back on every tick so that
    the processor always saves the current view, and written back when the window closes. A
    restored value that is not finite or out of range falls back to its default on its own. */
class ViewStateSync
{
public:
    explicit ViewStateSync (EditorContext& context) : ctx (context) {}

    /** The window opens: the roll's view, the loop and the editor's own values. */
    void copyIn();
    /** The timer's step: when a restore happened since the last tick, the view is applied again
        (the pattern the roll showed, the loop and the roll's values). */
    void applyRestoredState();
    /** The timer's step, and the window's hand-over before a save made between two ticks: the
        roll's values back into the processor, with the playback range and the cycle region the
        roll asks for. */
    void mirrorOut();
    /** The window closes: its values, and the snap switches into the preferences. */
    void copyBack();

private:
    void copyLoopIn();
    void copyLoopOut();
    /** The roll's time and pitch snap switches into the preferences, saved when they changed. */
    void mirrorSnapSwitches();

    EditorContext& ctx;
};
} // namespace glimmerkey::editor
