#pragma once

#include "processor/ProcessorRings.h"
#include "processor/midi/ExternalMidiInput.h"
#include "processor/midi/MidiBridgeOut.h"
#include "processor/recording/InputLearn.h"
#include "processor/recording/MidiRecorder.h"

namespace glimmerkey::processor
{
/** MIDI into and out of the block besides the host's: the hardware input ports and their queue,
    the rings from the window (editor, timed and live input) and back to it (recorded notes and
    controllers), the recorder of played notes, key and controller learn, and the hardware output
    bridge. */
class MidiPorts
{
public:
    MidiPorts();

    ExternalMidiInput& externalInput() noexcept { return input; }
    MidiBridgeOut& bridge() noexcept { return bridgeOut; }
    processor::ProcessorRings& rings() noexcept { return handoffs; }
    MidiRecorder& recorder() noexcept { return noteRecorder; }
    const MidiRecorder& recorder() const noexcept { return noteRecorder; }
    InputLearn& learn() noexcept { return inputLearn; }
    const ExternalMidiInput& externalInput() const noexcept { return input; }
    const InputLearn& learn() const noexcept { return inputLearn; }
    const MidiBridgeOut& bridge() const noexcept { return bridgeOut; }

    /** A port's callback thread: stamps the port's activity and queues the message for the block. */
    void handleIncoming (const juce::String& sourceIdentifier, const juce::MidiMessage& message) noexcept
    {
        input.handleIncoming (sourceIdentifier, message);
    }
    /** Opens or closes a hardware input whose messages go to `callback`; false when the port does not exist. */
    bool setInputEnabled (const juce::String& identifier, bool enable, juce::MidiInputCallback& callback)
    {
        return input.setInputEnabled (identifier, enable, callback);
    }
    /** Chooses the hardware output port (empty: none); false when the port does not exist. */
    bool setOutputDevice (const juce::String& identifier) { return bridgeOut.openDevice (identifier); }

private:
    /** The recorder's trace lines go to the process-wide engine trace log. */
    struct EngineTraceSink : MidiRecorder::TraceSink
    {
        bool isOn() const noexcept override;
        void write (const char* line) noexcept override;
    };

    ExternalMidiInput input;
    processor::ProcessorRings handoffs;
    MidiRecorder noteRecorder { handoffs };
    EngineTraceSink recorderTrace;
    InputLearn inputLearn;
    MidiBridgeOut bridgeOut;
};
} // namespace glimmerkey::processor
