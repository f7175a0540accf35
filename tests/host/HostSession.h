// One run of the test host: the plug-in, its clock, its window and the commands typed to it.
#pragma once

#include "BlockPlayer.h"
#include "HostOptions.h"
#include "HostTransport.h"
#include "HostWindow.h"
#include "LineInput.h"
#include "MidiLog.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace glimmerkey::testhost
{
/** Loads the plug-in, gives it the restored state, starts its blocks on a silent clock and opens
    its editor in a window, on the message thread as JUCE's hosting does; then answers the
    commands of the host's standard input. When the window closes (or "quit" comes) it saves the
    plug-in's state, stops the clock and calls `onFinished` once.

    The window and the plug-in are deleted with the session, which the application does after its
    event loop has ended: JUCE's Linux loop still calls, later in the same round, the callbacks it
    had collected before one was taken off it, and the VST3 editor's run loop and window embedding
    register such callbacks. Message thread only. */
class HostSession : private juce::Timer
{
public:
    HostSession (const HostOptions& options, std::function<void()> onFinished);
    ~HostSession() override;

    /** Why the session could not start (empty when it runs). */
    const juce::String& startError() const noexcept { return error; }

    /** The one-line answer to a command line: "ok ..." or "error ...". */
    juce::String answer (const juce::String& line);

    /** Saves the state where the options say, stops the clock and calls `onFinished` (once). */
    void finish();

private:
    void timerCallback() override;
    bool start (const HostOptions& options);
    bool saveState (const juce::File& file, juce::String& problem);
    juce::String status();
    void stopClock();

    juce::File saveOnClose;
    std::function<void()> finished;
    bool finishing = false;
    juce::String error;

    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<HostTransport> transport;
    MidiLog log;
    std::unique_ptr<BlockPlayer> player;
    std::unique_ptr<juce::AudioIODevice> clock;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<LineInput> input;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HostSession)
};
} // namespace glimmerkey::testhost
