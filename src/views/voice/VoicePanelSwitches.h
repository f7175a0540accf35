#pragma once

namespace glimmerkey::views
{
/** Stand-in for the voice input panel's switches until the voice panel's own work replaces this
    file: the settings the editor keeps for the panel and that the voice-take gate reads. */
struct VoicePanelSwitches
{
    bool liveVoiceInput = false;  ///< the engine follows the voice between takes too
    bool voiceInputSwitch = false; ///< the microphone switch (switchVoiceInput)
    bool recNotes = true;          ///< the panel's "record notes" setting
    bool recordArmed = false;      ///< the panel's record button
    /** Counts the take-state resets a starting take asks of the panel (tempo, loop window). */
    int takeStateResets = 0;
};
} // namespace glimmerkey::views
