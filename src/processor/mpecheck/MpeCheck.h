#pragma once

#include "processor/mpecheck/MpeCheckResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace glimmerkey::processor
{
/** Runs the MPE check of a hosted synth: creates a second, hidden instance of the same plug-in,
    gives it the playing instance's state and probes it (`MpeProbe`) on a thread of its own. The
    copy is never connected to any audio; it is created, prepared, released and freed on the
    message thread, and only the probe's thread calls its processing.

    The owner (the processor) ends it before the hosting parts: the destructor stops the probe at
    its next block and joins the thread, so no probe outlives the plug-in's library. Message thread
    only. */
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

    /** Ends a running check without a result: the probe stops at its next block, its thread is
        joined and the copy released and freed. What the destructor does. */
    void stop();

    /** The text shown when the copy could not be created and the format said nothing. */
    static juce::String loadFailureText();

private:
    struct Job;

    void created (const std::shared_ptr<Job>& job, std::unique_ptr<juce::AudioPluginInstance> instance,
                  const juce::String& error);
    void finished (const std::shared_ptr<Job>& job);
    static void releaseCopy (Job& job);
    void joinWorker();

    bool running = false;
    std::shared_ptr<Job> current;
    std::thread worker;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MpeCheck)
    JUCE_DECLARE_NON_COPYABLE (MpeCheck)
};
} // namespace glimmerkey::processor
