#pragma once

namespace glimmerkey::editor
{
struct EditorContext;

/** The roll's "Stretch MIDI to BPM" apply action: re-times the main sequence's notes and CC lanes,
    the trigger cues and the loop end from one tempo to another as one undoable step, then, when
    asked, sets the new tempo (stand-alone) or asks the user to set it in the host. */
struct TempoStretchAction
{
    static void apply (EditorContext& ctx, double fromBpm, double toBpm, bool setTempo);
};
} // namespace glimmerkey::editor
