#pragma once

#include "model/NoteData.h"
#include "rt/MpscRing.h"
#include "rt/SpscRing.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

namespace glimmerkey::processor
{
/** A controller value captured for a CC lane being recorded. */
struct CapturedControllerEvent
{
    int controller = 0; ///< 0..127 a controller number, -1 pitch bend, -2 channel pressure
    int channel = 1;    ///< 1..16
    double beat = 0.0;  ///< playback position of the event
    double value = 0.0; ///< 0..1 (controller and pressure / 127, pitch bend / 16383)
};

/** The rings between the editor and the audio thread, as the processor holds them.

    - editor MIDI, timed MIDI (each message with a high-resolution stamp) and the roll's live
      input: any non-audio thread posts without waiting; the audio thread drains them once per
      block. They are sized for bursts, and the last slots are kept for messages that end sound:
      once a ring is nearly full it refuses note-ons, so a note-off, an all-notes-off or a bend
      reset still gets in.
    - recorded notes (256 slots): the audio thread and the message thread (computer-keyboard
      input) each have a ring of their own, so neither producer ever waits; the editor takes from
      both. The audio thread hands a note over by moving it in, which allocates nothing.
    - captured controllers (4096 slots): audio thread to editor.

    A full ring drops the newest item without a report. MIDI messages that do not fit a
    MidiMessage's inline storage (long SysEx) are refused, so copying them out on the audio
    thread never allocates. */
class ProcessorRings
{
public:
    static constexpr int editorMidiSlots = 512;
    static constexpr int timedMidiSlots = 512;
    static constexpr int liveInputSlots = 512;
    /** Free slots a MIDI ring keeps for messages that end sound: note-ons are refused below this. */
    static constexpr int slotsKeptForReleases = 64;
    static constexpr int recordedNoteSlots = 256;
    static constexpr int capturedControllerSlots = 4096;

    /** Largest message the MIDI rings carry (the inline storage of a MidiMessage). */
    static constexpr int maxInlineMidiBytes = (int) sizeof (juce::uint8*);

    //==============================================================================
    /** Any non-audio thread: queues a message to be played at once. False when dropped. */
    bool postEditorMidi (const juce::MidiMessage& message);

    /** Any non-audio thread: queues a message with the current high-resolution tick stamp. */
    bool postTimedMidi (const juce::MidiMessage& message);

    /** The piano roll while it plays live: note-ons and note-offs that the block takes for
        incoming MIDI. False when dropped. */
    bool postLiveInput (const juce::MidiMessage& message);

    /** Audio thread: hands every queued editor message to `handle (const MidiMessage&)`. */
    template <typename Handle>
    int drainEditorMidi (Handle&& handle)
    {
        return editorMidi.popAll ([&handle] (juce::MidiMessage& m) { handle (static_cast<const juce::MidiMessage&> (m)); });
    }

    /** Audio thread: hands every queued timed message to `handle (const MidiMessage&, int64 stamp)`,
        oldest first. */
    template <typename Handle>
    int drainTimedMidi (Handle&& handle)
    {
        return timedMidi.popAll ([&handle] (TimedMessage& t) { handle (static_cast<const juce::MidiMessage&> (t.message), t.stamp); });
    }

    /** Audio thread: hands every queued live-input message to `handle (const MidiMessage&)`. */
    template <typename Handle>
    int drainLiveInput (Handle&& handle)
    {
        return liveInput.popAll ([&handle] (juce::MidiMessage& m) { handle (static_cast<const juce::MidiMessage&> (m)); });
    }

    /** Audio thread: the oldest queued editor message that `match (const MidiMessage&)` accepts,
        left in the ring; null when none does. */
    template <typename Match>
    const juce::MidiMessage* findWaitingEditorMidi (Match&& match) const noexcept
    {
        return editorMidi.findWaiting (match);
    }

    /** Audio thread: drops every queued editor message (the output is switched off). */
    void discardEditorMidi() noexcept
    {
        editorMidi.popAll ([] (juce::MidiMessage&) {});
    }

    //==============================================================================
    /** Whether recorded notes are accepted; posts are ignored while it is off. */
    void setNoteCaptureOn (bool on) noexcept { noteCaptureOn.store (on); }
    bool isNoteCaptureOn() const noexcept { return noteCaptureOn.load(); }

    /** Number of notes posted while capture was on (dropped ones included). */
    int notesPostedCount() const noexcept { return postedCount.load(); }

    /** Audio thread: moves a completed recorded note in. */
    void postRecordedNoteFromAudio (model::NoteData&& note);

    /** Message thread (computer-keyboard input): copies a note in. */
    void postRecordedNoteFromMessageThread (const model::NoteData& note);

    /** Editor: takes the oldest recorded note, audio-thread notes first; false when both are empty. */
    bool takeRecordedNote (model::NoteData& out);

    //==============================================================================
    /** Audio thread: queues a captured controller value; false when dropped. */
    bool postCapturedController (const CapturedControllerEvent& event) { return capturedControllers.push (event); }

    /** Editor: takes one captured controller value; false when the ring is empty. */
    bool takeCapturedController (CapturedControllerEvent& out) { return capturedControllers.pop (out); }

private:
    struct TimedMessage
    {
        juce::MidiMessage message;
        std::int64_t stamp = 0;
    };

    /** Whether a message may go into a window ring: it fits a message's inline storage (so the
        audio thread copies it out without allocating). */
    static bool fitsInline (const juce::MidiMessage& message) noexcept { return message.getRawDataSize() <= maxInlineMidiBytes; }
    /** Everything but a note-on may use the slots kept for releases. */
    static bool endsSound (const juce::MidiMessage& message) noexcept { return ! message.isNoteOn(); }

    template <std::size_t N, typename T = juce::MidiMessage>
    using WindowRing = rt::MpscRing<T, (std::size_t) N, (std::size_t) slotsKeptForReleases>;

    WindowRing<editorMidiSlots> editorMidi;
    WindowRing<timedMidiSlots, TimedMessage> timedMidi;
    WindowRing<liveInputSlots> liveInput;

    rt::SpscRing<model::NoteData, recordedNoteSlots> recordedFromAudio;
    rt::SpscRing<model::NoteData, recordedNoteSlots> recordedFromMessageThread;
    std::atomic<bool> noteCaptureOn { false };
    std::atomic<int> postedCount { 0 };

    rt::SpscRing<CapturedControllerEvent, capturedControllerSlots> capturedControllers;
};
} // namespace glimmerkey::processor
