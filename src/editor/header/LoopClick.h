#pragma once

class PianoRollEditor;

namespace glimmerkey::editor
{
struct EditorContext;

/** The loop button's action: loop the ruler selection when it can be looped, else set a loop to
    the end of the last bar when there is none, else switch the loop on or off with a toast. */
struct LoopClick
{
    /** True when the ruler selection is longer than 1e-6 beat and differs from the loop (or the
        loop is off). */
    static bool selectionOffer (const PianoRollEditor& roll);
    static void run (EditorContext& ctx);
    /** Loop markers from `start` to `end` (start at least 0, end at least start + 1), looping on. */
    static void setLoopMarkers (PianoRollEditor& roll, double start, double end);
};
} // namespace glimmerkey::editor
