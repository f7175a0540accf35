#pragma once

namespace glimmerkey::editor
{
struct EditorContext;

/** The header's Loop button: the click goes to the roll's loop (PianoRollEditor::loopButtonClicked),
    then the button shows the loop's new state and tooltip. */
struct LoopClick
{
    static void run (EditorContext& ctx);
    /** Brings the button's lit state, selection offer and tooltip up to the roll's loop; true
        when anything changed (the button was repainted). */
    static bool refreshButton (EditorContext& ctx);
};
} // namespace glimmerkey::editor
