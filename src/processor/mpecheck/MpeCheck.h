#pragma once

#include "platform/PreparedReply.h"
#include "processor/mpecheck/MpeCheckResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

namespace glimmerkey::processor
{
/** Runs the MPE check of a hosted synth: creates a second, hidden instance of the same plug-in,
    gives it the playing instance's state and probes it (`MpeProbe`) on a thread of its own. The
    copy is never connected to any audio; it is created, prepared, released and freed on the
    message thread, and only the probe's thread calls its processing.

    Nothing here waits for the probe: a synth whose processing waits for the message thread would
    otherwise hang the window. Stopping (the destructor too) tells the probe to end at its next
    block; the probe then hands the copy back to the message thread, which releases and frees it.
    The probes still running when JUCE shuts down in this library are waited for there (a few
    seconds at most), so none runs on into an unloaded library. Message thread only. */
class MpeCheck
{
public:
    struct Request
    {
        juce::PluginDescription description;
        juce::MemoryBlock state;
        double sampleRate = 48000.0;
        int sentRange = 48;
    };

    /** Called on the message thread with the result, unless this object went first. */
    using Completion = std::function<void (const MpeCheckResult&)>;

    MpeCheck() = default;
    ~MpeCheck();

    /** Starts a check; false (and nothing happens) while one runs. */
    bool start (juce::AudioPluginFormatManager& formats, Request request, Completion done);

    bool isRunning() const noexcept { return running; }

    /** Ends a running check without a result, at once: the probe stops at its next block and its
        copy is released and freed on the message thread after that. What the destructor does. */
    void stop();

    /** Probes still running in the process (a stopped one runs on to its next block). */
    static int probesRunning();

    /** The text shown when the copy could not be created and the format said nothing. */
    static juce::String loadFailureText();

private:
    struct Job;

    void created (const std::shared_ptr<Job>& job, std::unique_ptr<juce::AudioPluginInstance> instance,
                  const juce::String& error);
    void finished (const std::shared_ptr<Job>& job);
    static void releaseCopy (Job& job);
    /** The probe's thread, detached: it holds the job until it posts `reply`, made with the job
        before the thread started, which hands the job back. */
    static void probe (std::shared_ptr<Job> job, platform::PreparedReply reply);

    bool running = false;
    std::shared_ptr<Job> current;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MpeCheck)
    JUCE_DECLARE_NON_COPYABLE (MpeCheck)
};
} // namespace glimmerkey::processor
