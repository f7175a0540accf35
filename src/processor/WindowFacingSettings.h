#pragma once

namespace juce
{
class AudioProcessor;
}

namespace glimmerkey::processor
{
class ProcessorParameters;
struct ProcessorSettings;

/** The window's view of the plug-in object, its host and the values the block reads: the
    framework object, which host runs it, the block's switches and the macro parameters. Message
    thread; the values inside are atomics the audio thread reads every block. */
class WindowFacingSettings
{
public:
    virtual ~WindowFacingSettings() = default;

    /** The framework object: its wrapper type, name, active editor and bus layout. */
    virtual juce::AudioProcessor& audioProcessor() noexcept = 0;
    virtual bool isStandalone() const = 0;
    virtual bool hostIsBitwig() const = 0;

    /** The switches and values the block reads every block (output mode, tempo, record arm...). */
    virtual ProcessorSettings& processorSettings() noexcept = 0;
    /** The macro parameters and their mappings. */
    virtual ProcessorParameters& parameters() noexcept = 0;
    /** CLAP note expressions go out only when this is on and the host is Bitwig Studio. */
    virtual void updateNoteExpressionOutput (bool settingOn) = 0;
    /** Notes sent with per-note CLAP expressions so far (0 outside a CLAP host). */
    virtual int expressionNotesSent() const noexcept = 0;
};
} // namespace glimmerkey::processor
