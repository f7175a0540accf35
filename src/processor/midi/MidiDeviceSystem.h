#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace glimmerkey::processor
{
/** The computer's MIDI ports as the processor opens them: the system's (ALSA through the
    framework), or a stand-in in tests, where a build machine has no MIDI sequencer. */
class MidiDeviceSystem
{
public:
    /** An input port, started when opened; destroying it stops and closes it. */
    struct OpenInput
    {
        virtual ~OpenInput() = default;
    };

    /** An output port; destroying it closes it. `sendNow` is called from one thread at a time. */
    struct OpenOutput
    {
        virtual ~OpenOutput() = default;
        virtual void sendNow (const juce::MidiMessage& message) = 0;
    };

    virtual ~MidiDeviceSystem() = default;

    virtual juce::Array<juce::MidiDeviceInfo> inputs() const = 0;
    virtual juce::Array<juce::MidiDeviceInfo> outputs() const = 0;
    /** Opens and starts the input port, its messages going to `callback` on the port's thread;
        null when it cannot be opened (held by another program, or gone). */
    virtual std::unique_ptr<OpenInput> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) = 0;
    /** Opens the output port; null when it cannot be opened. */
    virtual std::unique_ptr<OpenOutput> openOutput (const juce::String& identifier) = 0;

    /** The system's ports, through the framework. */
    static MidiDeviceSystem& system();
};
} // namespace glimmerkey::processor
