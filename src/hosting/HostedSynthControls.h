#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::hosting
{
/** What the effect mixer and the parameter-mapping strip use of the hosted instrument, which they
    hold for the window's life: whether one is loaded and its name, the plug-in formats the mixer
    loads effects and the MIDI generator with, and parameter learn. They get this instead of the
    host, whose loading, state, editor and audio-thread calls stay with the processor. Message
    thread. */
class HostedSynthControls
{
public:
    virtual ~HostedSynthControls() = default;

    virtual bool isLoaded() const noexcept = 0;
    /** The loaded instrument's name, empty when none. */
    virtual juce::String loadedPluginName() const = 0;
    virtual juce::AudioPluginFormatManager& getFormatManager() noexcept = 0;

    /** Starts listening for the first parameter of the instrument the user moves. */
    virtual void startLearn() = 0;
    /** The parameter moved so far (its name in `nameOut`), or -1 while none has. */
    virtual int pollLearn (juce::String& nameOut) = 0;
    /** Ends learn; what it caught, as pollLearn. */
    virtual int finishLearn (juce::String& nameOut) = 0;
};
} // namespace glimmerkey::hosting
