/*
 * Implements the device interface on top of JUCE's MIDI classes. Listing goes straight to JUCE,
 * while opening wraps the returned port in an object whose lifetime is the port's. All callers of
 * system() share one stateless instance.
 */
#include "processor/midi/MidiDeviceSystem.h"

namespace glimmerkey::processor
{
namespace
{
struct FrameworkInput final : MidiDeviceSystem::OpenInput
{
    // JUCE opens an input stopped, so it is started here. `in` must not be null; openInput checks
    // that first.
    explicit FrameworkInput (std::unique_ptr<juce::MidiInput> in) : port (std::move (in)) { port->start(); }
    // Stops delivery before the member's destruction closes the port.
    ~FrameworkInput() override { port->stop(); }
    std::unique_ptr<juce::MidiInput> port;
};

struct FrameworkOutput final : MidiDeviceSystem::OpenOutput
{
    explicit FrameworkOutput (std::unique_ptr<juce::MidiOutput> out) : port (std::move (out)) {}
    void sendNow (const juce::MidiMessage& message) override { port->sendMessageNow (message); }
    std::unique_ptr<juce::MidiOutput> port;
};

struct FrameworkDevices final : MidiDeviceSystem
{
    juce::Array<juce::MidiDeviceInfo> inputs() const override { return juce::MidiInput::getAvailableDevices(); }
    juce::Array<juce::MidiDeviceInfo> outputs() const override { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<OpenInput> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        auto port = juce::MidiInput::openDevice (identifier, &callback);
        return port == nullptr ? nullptr : std::make_unique<FrameworkInput> (std::move (port));
    }

    std::unique_ptr<OpenOutput> openOutput (const juce::String& identifier) override
    {
        auto port = juce::MidiOutput::openDevice (identifier);
        return port == nullptr ? nullptr : std::make_unique<FrameworkOutput> (std::move (port));
    }
};
} // namespace

MidiDeviceSystem& MidiDeviceSystem::system()
{
    // Built on the first call, with thread-safe initialisation, and kept until program exit, so
    // pointers to it can be held as defaults.
    static FrameworkDevices devices;
    return devices;
}
} // namespace glimmerkey::processor
