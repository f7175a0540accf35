#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_core/juce_core.h>

namespace glimmerkey::processor
{
struct ProcessorSettings;

/** The window's view of the plug-in object, its host and the values the block reads: the wrapper
    and host that run it and what the host prepared it with, the block's switches and the macro
    parameters. Message thread; the values inside are atomics the audio thread reads every block. */
class WindowFacingSettings
{
public:
    virtual ~WindowFacingSettings() = default;

    /** Which wrapper runs the plug-in (wrapperType_Undefined: the CLAP build), and what the host
        last prepared it with: sample rate and block size (0 before the first prepare), the latency
        it reports and its input channels. */
    virtual juce::AudioProcessor::WrapperType pluginWrapperType() const noexcept = 0;
    virtual double hostSampleRate() const noexcept = 0;
    virtual int hostBlockSize() const noexcept = 0;
    virtual int reportedLatencySamples() const noexcept = 0;
    virtual int inputChannelCount() const noexcept = 0;
    virtual bool isStandalone() const = 0;
    virtual bool hostIsBitwig() const = 0;

    /** The switches and values the block reads every block (output mode, tempo, record arm...). */
    virtual ProcessorSettings& processorSettings() noexcept = 0;
    /** The macro parameters' mappings (slots 0..127): whether a macro drives a target and the name
        it was given (unmapped and unnamed outside the slots), mapping it onto a target or taking it off. */
    struct MacroMapping
    {
        bool mapped = false;
        juce::String name;
    };
    virtual MacroMapping macroMapping (int slot) const = 0;
    virtual void assignMacroMapping (int slot, int target, const juce::String& name, int kind) = 0;
    virtual void clearMacroMapping (int slot) = 0;
    /** The macro mapped to an effect slot's mix, mapping the lowest free one when none is; -1 when all are taken. */
    virtual int mapFxMixToMacro (int fxSlot, const juce::String& name) = 0;
    /** The "state_select" parameter's value, as the host last set it. */
    virtual float stateSelectValue() const noexcept = 0;
    /** CLAP note expressions go out only when this is on and the host is Bitwig Studio. */
    virtual void updateNoteExpressionOutput (bool settingOn) = 0;
    /** Notes sent with per-note CLAP expressions so far (0 outside a CLAP host). */
    virtual int expressionNotesSent() const noexcept = 0;
};
} // namespace glimmerkey::processor
