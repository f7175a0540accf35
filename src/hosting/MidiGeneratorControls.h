#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace glimmerkey::hosting
{
/** What the effect mixer does with the hosted MIDI generator: shows its name, bypass and activity,
    opens its editor, loads, bypasses and removes it, and closes its editor window before the
    plug-in goes. The mixer holds it for the window's life, so it gets this instead of the slot: the
    slot's state transfer, approval, fault and audio-thread calls stay with the processor.
    Message thread. */
class MidiGeneratorControls
{
public:
    using Done = std::function<void (bool success, const juce::String& error)>;

    virtual ~MidiGeneratorControls() = default;

    virtual juce::String getName() const = 0;
    virtual bool isLoaded() const noexcept = 0;
    virtual juce::AudioPluginInstance* getPlugin() const noexcept = 0;
    virtual bool isBypassed() const noexcept = 0;
    virtual void setBypassed (bool on) noexcept = 0;
    /** Millisecond counter of the last block the generator processed. */
    virtual juce::uint32 lastProcessedMs() const noexcept = 0;
    /** Runs before the plug-in is removed or replaced; {} clears it. */
    virtual void setOnClosing (std::function<void()> callback) = 0;
    virtual void loadPlugin (const juce::String& file, juce::AudioPluginFormatManager& formats, Done done) = 0;
    virtual void unload() = 0;
};
} // namespace glimmerkey::hosting
