#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace glimmerkey::processor
{
class ExternalMidiInput;
class InputLearn;
class LiveRecordDisplay;
class MessageThreadHandoffs;
class MidiBridgeOut;
class MidiRecorder;
class ProcessorRings;
class RecordedNoteDrain;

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
    /** Recorded notes and captured controllers, which the editor's timer takes. */
    virtual ProcessorRings& processorRings() noexcept = 0;
    /** The message-thread consumers of the audio thread's hand-offs, run in one order: by the
        processor's own timer, or by the window's timer while a window is attached. */
    virtual MessageThreadHandoffs& handoffs() noexcept = 0;
    /** Recorded notes into the sketch; an open window adds its hooks (note design, toasts). */
    virtual RecordedNoteDrain& recordedNoteDrain() noexcept = 0;
    virtual MidiRecorder& midiRecorder() noexcept = 0;
    virtual const LiveRecordDisplay& liveRecordDisplay() const noexcept = 0;
    /** The learned key and the last moved controller. */
    virtual InputLearn& inputLearn() noexcept = 0;

    /** Opens or closes a hardware MIDI input; false when the port does not exist. */
    virtual bool setMidiInputEnabled (const juce::String& identifier, bool enable) = 0;
    /** Chooses the hardware output port (empty: none); false when the port does not exist. */
    virtual bool setMidiOutputDevice (const juce::String& identifier) = 0;
    virtual ExternalMidiInput& externalMidiInput() noexcept = 0;
    virtual MidiBridgeOut& midiBridge() noexcept = 0;
};
} // namespace glimmerkey::processor
