#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
/** One note the roll sounds itself (stamp audition, Perform): its key, channel and last bend. */
struct AuditionVoice
{
    int noteId = -1;
    int key = 60;
    int channel = 16;
    int lastBend = -1;
};

/** A note a drag or an audition holds on the roll's output: its key and MIDI channel (1..16). */
struct HeldNote
{
    int key = 60;
    int channel = 16;
    int bend = 8192; ///< the 14-bit bend it was sounded with
};

/** What the roll is sounding on its own and the count-in before a take. */
struct RollAuditionState
{
    /** Notes a drag or audition holds; the release sends their note-offs. */
    std::vector<HeldNote> heldNotes;
    bool scrubActive = false;
    float scrubX = 0.0f;
    double scrubBeat = -1.0;
    std::vector<int> scrubNoteIds;

    bool spaceHeld = false;
    std::uint32_t spaceHeldStampMs = 0;
    int previewKeyCode = 32; ///< the key that holds a stamp preview
    bool keyPreview = false;
    bool chordAuditionActive = false;
    bool mouseAudition = false;
    std::uint32_t lastAuditionMs = 0;
    std::uint64_t lastChordHash = 0;
    std::vector<AuditionVoice> voices;
    std::vector<int> soundingPreviewIds;

    bool countInActive = false;
    int countInRemaining = 0;
    std::uint32_t countInNextMs = 0;
    double countInIntervalMs = 500.0;
    bool countInStartsHost = false;
    std::function<bool (double)> afterCountIn;
    double afterCountInArgument = 0.0;

    std::uint64_t heldInputKeys[2] = { 0, 0 }; ///< MIDI input notes held, bit p = pitch p
    std::vector<int> computerKeysHeld;          ///< notes held on the computer keyboard
    /** The computer keyboard plays notes (the Keyboard MIDI panel switches it). */
    bool keyboardMidiOn = false;
    /** Each held computer key: its key code, the note and channel it sounds, whether it went to
        the processor as played input (trigger mode), and the beat it started at while armed
        (negative: not recording). Parallel to `computerKeysHeld`. */
    struct ComputerKey
    {
        int keyCode = 0, note = 60, channel = 2;
        bool asInput = false;
        double recordStart = -1.0;
    };
    std::vector<ComputerKey> computerKeys;
    int keyboardNextChannel = 2; ///< cycles 2..15
    int pianoKeyHeld = -1;                      ///< the row sounding from a press on the keys (lit while held)
    bool seeking = false;                       ///< a press on the ruler moves the playhead

    // Keys the piano keys light while they sound (-1 none).
    int dragAuditionPitch = -1;     ///< a dragged note's audition
    int dragAuditionBentPitch = -1; ///< where that audition is bent to now
    std::vector<int> stampChordPitches;   ///< the Stamp tool's auditioned chord
    std::vector<int> keyboardHeldPitches; ///< held on the computer keyboard

    bool anyAudition() const noexcept { return spaceHeld || mouseAudition || chordAuditionActive || keyPreview; }
};

/** Short animations the timer keeps alive. */
struct RollFlashState
{
    int liveNoteStrikes = 0;
    bool auditionGhostWaiting = false;
    std::uint32_t cursorRevertDueMs = 0;
    bool spectrogramMarker[2] = { false, false };
    std::uint32_t spectrogramMarkerMs[2] = { 0, 0 };
};
} // namespace glimmerkey::pianoroll
