#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}

namespace glimmerkey::editor
{
/** One MIDI port of the system: the name users see and the identifier it is opened by. */
struct MidiPortInfo
{
    juce::String name, identifier;
};

/** The computer's MIDI ports as the settings window sees them, and how a port is opened. The
    system's version asks the framework and opens through the processor; tests put a fake in its
    place (there is no MIDI system on a build machine). */
class MidiPortDirectory
{
public:
    virtual ~MidiPortDirectory() = default;

    virtual std::vector<MidiPortInfo> inputs() const = 0;
    virtual std::vector<MidiPortInfo> outputs() const = 0;
    /** Opens or closes an input port; false when it could not be opened. */
    virtual bool setInputEnabled (processor::WindowFacingProcessor& p, const juce::String& identifier, bool enable) = 0;
    /** Chooses the output port (empty: none); false when it could not be opened. */
    virtual bool setOutput (processor::WindowFacingProcessor& p, const juce::String& identifier) = 0;
    /** The identifiers of the inputs open now, and of the output open now (empty: none). */
    virtual juce::StringArray enabledInputs (processor::WindowFacingProcessor& p) const = 0;
    virtual juce::String openOutput (processor::WindowFacingProcessor& p) const = 0;

    /** The framework's ports, opened through the processor. */
    static MidiPortDirectory& system();

    /** Names and identifiers match by name, first match (names may repeat on some systems). */
    static juce::String identifierOf (const std::vector<MidiPortInfo>& ports, const juce::String& name);
    static juce::String nameOf (const std::vector<MidiPortInfo>& ports, const juce::String& identifier);
};
} // namespace glimmerkey::editor
