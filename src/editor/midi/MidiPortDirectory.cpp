/*
 * Lists the MIDI ports through JUCE and opens them through the processor's MIDI facet. The system
 * version keeps no state: each call asks again, so a list a caller holds can be out of date once a
 * device comes or goes. The two lookups work on whatever list the caller passes in.
 */
#include "editor/midi/MidiPortDirectory.h"

#include "processor/WindowFacets.h"
#include "processor/WindowFacingMidi.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace glimmerkey::editor
{
namespace
{
// Keeps the framework's order, which decides the match when names repeat.
std::vector<MidiPortInfo> listOf (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    std::vector<MidiPortInfo> ports;
    for (const auto& d : devices)
        ports.push_back ({ d.name, d.identifier });
    return ports;
}

struct SystemMidiPorts final : MidiPortDirectory
{
    std::vector<MidiPortInfo> inputs() const override { return listOf (juce::MidiInput::getAvailableDevices()); }
    std::vector<MidiPortInfo> outputs() const override { return listOf (juce::MidiOutput::getAvailableDevices()); }
    bool setInputEnabled (processor::WindowFacingProcessor& p, const juce::String& id, bool enable) override
    {
        return processor::midiFacet (p).setMidiInputEnabled (id, enable);
    }
    bool setOutput (processor::WindowFacingProcessor& p, const juce::String& id) override { return processor::midiFacet (p).setMidiOutputDevice (id); }
    juce::StringArray enabledInputs (processor::WindowFacingProcessor& p) const override
    {
        return processor::midiFacet (p).enabledMidiInputIds();
    }
    juce::String openOutput (processor::WindowFacingProcessor& p) const override
    {
        return processor::midiFacet (p).openMidiOutputId();
    }
};
} // namespace

MidiPortDirectory& MidiPortDirectory::system()
{
    // Built on the first call and shared until the program ends; callers get a reference and do
    // not own it.
    static SystemMidiPorts ports;
    return ports;
}

juce::String MidiPortDirectory::identifierOf (const std::vector<MidiPortInfo>& ports, const juce::String& name)
{
    // With two ports of the same name the first one's identifier is returned; an unknown name
    // gives an empty string.
    for (const auto& port : ports)
        if (port.name == name)
            return port.identifier;
    return {};
}

juce::String MidiPortDirectory::nameOf (const std::vector<MidiPortInfo>& ports, const juce::String& identifier)
{
    for (const auto& port : ports)
        if (port.identifier == identifier)
            return port.name;
    return {};
}
} // namespace glimmerkey::editor
