#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::processor
{
class FeedsAndMonitors;
class HostTransportReader;
class InstrumentRack;
class MidiPorts;
class SketchDocument;
class TransportState;
struct ProcessorSettings;
} // namespace glimmerkey::processor

namespace glimmerkey::processor::state
{
/** What a restore asks of the plug-in object itself rather than of one of its parts. */
class StateHost
{
public:
    virtual ~StateHost() = default;

    virtual bool runsStandalone() const = 0;
    /** The processor's identity among the process's instances. */
    virtual const void* instance() const = 0;
    /** Re-opens the voice bus with processing suspended. */
    virtual void setVoiceBusIndex (int index) = 0;
    /** Opens a hardware MIDI input for the processor; false when the port does not exist. */
    virtual bool setMidiInputEnabled (const juce::String& identifier, bool enable) = 0;
    virtual void setSoloCount (int count, bool markChanged) = 0;
    /** Tells the host that the parameters' names or mappings changed. */
    virtual void parameterInfoChanged() = 0;
    /** The effects' latency, summed again and reported to the host. */
    virtual void refreshLatency() = 0;
};

/** The processor as the state writer and reader see it: its parts, and its host calls. */
struct StateParts
{
    ProcessorSettings& settings;
    TransportState& transport;
    HostTransportReader& hostTransport;
    SketchDocument& sketch;
    InstrumentRack& instruments;
    MidiPorts& ports;
    FeedsAndMonitors& feeds;
    StateHost& host;
};
} // namespace glimmerkey::processor::state
