#pragma once

#include "model/NoteData.h"
#include "processor/LiveRecordDisplay.h"
#include "processor/recording/RecordedNoteDrain.h"
#include "processor/recording/RecordedNoteHandoff.h"
#include "processor/recording/RecorderWatchEntry.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::processor
{
struct CapturedControllerEvent;

/** The window's view of MIDI besides the host's: what the window sends into the block, the
    recording of played notes and controllers and the hand-offs that bring it to the message
    thread, key and controller learn, and the hardware ports. */
class WindowFacingMidi
{
public:
    virtual ~WindowFacingMidi() = default;

    /** MIDI from the window, added to the output after the engine; false when dropped. */
    virtual bool postEditorMidi (const juce::MidiMessage& message) = 0;
    /** Like postEditorMidi, stamped so the block can measure the input latency. */
    virtual bool postTimedMidi (const juce::MidiMessage& message) = 0;
    /** The roll's live input: note-ons and note-offs that count as incoming MIDI. */
    virtual bool postLiveInput (const juce::MidiMessage& message) = 0;
    /** The next controller value captured for a CC lane being recorded; false when none waits. */
    virtual bool takeCapturedController (CapturedControllerEvent& out) = 0;
    /** The message-thread consumers of the audio thread's hand-offs run in one order: by the
        processor's own timer, or by the window's timer (runHandoffs) while a window is attached. */
    virtual void runHandoffs() = 0;
    virtual void attachHandoffsToWindow() = 0;
    virtual void detachHandoffsFromWindow() = 0;
    /** What an open window adds to the recorded notes drained into the sketch (note design,
        toasts); cleared with {}. */
    virtual void setRecordedNoteHooks (RecordedNoteDrain::WindowHooks hooks) = 0;
    /** A note played on the computer keyboard while recording, taken with the recorder's; false
        (and dropped) while 256 are already waiting. */
    virtual bool postRecordedNote (model::NoteData note) = 0;
    /** Whether the MIDI recorder records now (the transport's record dot). */
    virtual bool midiRecording() const noexcept = 0;
    /** The controllers the recorder captures for the CC lanes being recorded (at most
        MidiRecorder::maxWatchEntries). */
    virtual void watchRecordedControllers (const std::vector<RecorderWatchEntry>& entries) = 0;
    /** What recording keeps: the notes, and which curves they carry. */
    virtual void setRecordedParts (bool notes, RecordedCurveFlags curves) noexcept = 0;
    /** Recorded expression curves keep points at finer steps of time and value (on) or coarser. */
    virtual void setRecordHighResolution (bool on) noexcept = 0;
    /** The recorder's running counts, which the window's checks compare from tick to tick. */
    struct MidiRecorderCounts
    {
        int recordStarts = 0;
        int recordStartKey = 0;
        int notesClosed = 0;
        int noteOnsSeen = 0;
        int noteOffsSeen = 0;
        int notesStarted = 0;
        int recordedBlocks = 0;
    };
    virtual MidiRecorderCounts midiRecorderCounts() const noexcept = 0;
    /** The notes being recorded as the window draws them: how often the audio thread changed them,
        and a whole copy with the change count it belongs to; false (and `out` unspecified) when
        every try met the audio thread writing. Never waits. */
    virtual std::uint32_t liveRecordChangeCount() const noexcept = 0;
    virtual bool copyLiveRecordViews (LiveRecordDisplay::Views& out, std::uint32_t& changeCount) const noexcept = 0;
    /** The last controller moved on the input, and how many moves there have been: a learn waits
        for the count to change. */
    struct LearnedController
    {
        int changeCount = 0;
        int controller = 0;
        int channel = 1;
    };
    virtual LearnedController learnedController() const noexcept = 0;
    /** The millisecond clock when the last note or controller came in (0: none yet). */
    virtual std::uint32_t lastInputMs() const noexcept = 0;

    /** Opens or closes a hardware MIDI input; false when the port does not exist. */
    virtual bool setMidiInputEnabled (const juce::String& identifier, bool enable) = 0;
    /** Chooses the hardware output port (empty: none); false when the port does not exist. */
    virtual bool setMidiOutputDevice (const juce::String& identifier) = 0;
    /** The identifiers of the open hardware inputs, in the order they were enabled. */
    virtual juce::StringArray enabledMidiInputIds() const = 0;
    /** The inputs whose activity the MIDI settings show, the first maxWatchedMidiInputs of them. */
    static constexpr int maxWatchedMidiInputs = 16;
    virtual void watchMidiInputs (const juce::StringArray& identifiers) = 0;
    /** Millisecond-clock times of the last message from the watched input at `index`: any
        message, and channel messages (0: it never sent one). */
    struct MidiInputActivity
    {
        std::uint32_t anyMs = 0;
        std::uint32_t channelMs = 0;
    };
    virtual MidiInputActivity watchedInputActivity (int index) const noexcept = 0;
    /** Whether the host stopped running blocks while hardware input waits for them: an input is
        open, messages wait, and the last block ran more than 250 ms before `nowMs`. */
    virtual bool midiInputWaitsForHost (std::uint32_t nowMs) const noexcept = 0;
    /** The hardware output port: its identifier while one is open (else empty), how many updates
        a second it sends (0: every one), whether the host's MIDI passes through to it, and how many
        messages it dropped as echoes of what it had just sent. */
    virtual juce::String openMidiOutputId() const = 0;
    virtual int midiOutputRate() const noexcept = 0;
    virtual void setMidiOutputRate (int updatesPerSecond) noexcept = 0;
    virtual bool midiOutputPassthrough() const noexcept = 0;
    virtual void setMidiOutputPassthrough (bool on) noexcept = 0;
    virtual int midiOutputEchoesDropped() const noexcept = 0;
};
} // namespace glimmerkey::processor
