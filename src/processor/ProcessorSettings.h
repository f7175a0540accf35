#pragma once

#include <atomic>

namespace glimmerkey::processor
{

/** The processor's settings that the block path reads every block. Each is one value written
    whole by the window or the state reader, so the audio thread reads them without a lock. */
struct ProcessorSettings
{
    // MIDI output
    std::atomic<int> mpePitchBendRange { 48 };
    std::atomic<int> midiOutputMode { 0 }; ///< 0 MPE, 1 one channel with a pitch wheel
    std::atomic<bool> multiChannelOut { false };
    std::atomic<int> multiChLo { 1 }, multiChHi { 8 };
    std::atomic<int> monoBendRange { 12 };
    std::atomic<int> bendRangeOverride { 0 };
    std::atomic<int> mpeManagerBendRange { 2 };
    std::atomic<bool> mpeWheelEnabled { false };
    std::atomic<bool> outputEnabled { true };
    std::atomic<bool> midiOutputEnabled { true };
    std::atomic<bool> internalAudioEnabled { false };
    std::atomic<bool> midiInIgnoreHost { false }; ///< with a hardware input open, the host's MIDI is dropped

    // Timeline
    std::atomic<double> loopStartBar { 1.0 };
    std::atomic<double> loopCount { 0.0 };
    std::atomic<int> stateAutoTiming { 0 }; ///< 0 at once, 1 at the bar line, 2 at a jump or stop

    // Playback mode and instruments
    std::atomic<int> playbackMode { 0 }; ///< 1 trigger playback
    std::atomic<int> triggerPolyMode { 0 };
    std::atomic<int> triggerNote { -1 };              ///< with no cues, the key that triggers (-1 any)
    std::atomic<bool> triggerLoopWhileHeld { true };
    std::atomic<bool> triggerTieAtLoop { false };
    std::atomic<bool> triggerModMatrixOpen { false }; ///< the trigger dialog's MOD MATRIX is open
    std::atomic<int> instrumentMode { 1 }; ///< 0 none, 1 synthesiser, 2 sampler, 3 SoundFont player
    std::atomic<int> voiceBus { 0 };
    std::atomic<int> recordOffsetMs { 0 };

    // Window switches
    std::atomic<bool> audioMuted { false };
    std::atomic<bool> probeEnabled { false };
    std::atomic<bool> oscilloscopeOpen { false };
    std::atomic<bool> exportRendering { false };
    std::atomic<bool> recordingArmed { false };
    std::atomic<bool> playlistPlayback { false }; ///< the arrangement plays (updatePlaylistPlayback decides)
    /** The window's playlist mode, saved with the sketch: 1 while the user plays the playlist's
        timeline (a seek in it), 0 while the roll's own play position rules, -1 never chosen. */
    std::atomic<int> playlistMode { -1 };
    /** The window shows the playlist in its playlist mode over more than one plain clip. */
    std::atomic<bool> playlistFocus { false };

    // Sketch values from the saved state that the block reads
    std::atomic<double> tempoBpm { 120.0 }; ///< the processor's own tempo, when the host reports none
    std::atomic<bool> timeSigFollowHost { false };
    std::atomic<bool> grooveOn { false };
    std::atomic<float> grooveSwing { 0.0f }, grooveAmount { 1.0f }, grooveTighten { 0.0f }, grooveAccent { 0.0f };
    std::atomic<int> grooveDiv { 4 };
    std::atomic<bool> triggerEnabled { false };

    // The voice panel's tune key: a MIDI key that switches live auto-tune. The window writes the
    // key, the learn flag and the mode; the block path learns the key and follows it.
    std::atomic<int> tuneKey { -1 };
    std::atomic<bool> tuneKeyLearnArmed { false }, tuneKeyToggle { false };
    std::atomic<bool> tuneKeyHeld { false }, tuneKeyToggledOn { false };
};

} // namespace glimmerkey::processor
