#pragma once

namespace glimmerkey::editor
{
struct EditorContext;

/** What the header's controls do, each a step of the window's own; the controls' callbacks and
    the menus call these. Message thread. */
struct HeaderActions
{
    /** Undo or redo on the main sequence when the history still allows it. */
    static void undo (EditorContext& ctx);
    static void redo (EditorContext& ctx);
    /** Follow on (mode 1) when off, else off with no followed note. */
    static void toggleFollow (EditorContext& ctx);
    static void toggleReveal (EditorContext& ctx);
    /** Arms or disarms note recording; arming stops a sounding preview first. */
    static void toggleRecordArm (EditorContext& ctx, bool fromButton);
    static void toggleVoiceInput (EditorContext& ctx);
    static void toggleSound (EditorContext& ctx);
    static void toggleMetronome (EditorContext& ctx);
    /** A tempo from the display: into the processor, then a new layout (its width follows it). */
    static void setTempo (EditorContext& ctx, double bpm);
    /** The display's "Stretch MIDI to BPM...": the roll's stretch modal over the current tempo. */
    static void openStretch (EditorContext& ctx);
    static void togglePlaylist (EditorContext& ctx);
    static void dismissViewTip (EditorContext& ctx);
};
} // namespace glimmerkey::editor
