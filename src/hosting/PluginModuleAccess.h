#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace glimmerkey::hosting
{
/** Every call that may open a plug-in module goes through here, under one process-wide lock: the
    framework's cache of open VST3 modules has no lock of its own, its instance creation changes the
    process's working directory, and a scan worker's bookkeeping runs beside the message thread's
    instance creation. Hold the lock outside any fault guard, so a crash inside never leaves it held. */
struct PluginModuleAccess
{
    static std::recursive_mutex& lock();

    /** Runs `job` on the message thread and returns once it has run: the framework's VST3 format
        scans and initialises a module's components only there. A worker thread posts it and
        waits; on the message thread, or without a message manager, it runs in place. Returns
        false, without running it, once `alive` reads false before the job has started: the owner
        is going away, and its destructor may be waiting for this very worker on the message
        thread. A job that has started is always waited for, so it may use the caller's locals.
        Out of memory, the hand-over is tried again for a while and then given up (false); it
        never throws on a worker. */
    static bool runOnMessageThread (const std::function<void()>& job, const std::shared_ptr<std::atomic<bool>>& alive);

    /** The format's plug-in types in a file, under the lock. Exceptions pass through. */
    static void findAllTypesForFile (juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& results,
                                     const juce::String& path);

    /** The first type of the first format (in the manager's order) that lists any in the file. */
    static std::optional<juce::PluginDescription> findFirstType (juce::AudioPluginFormatManager& formats,
                                                                 const juce::String& path);

    using Creation = std::function<void (std::unique_ptr<juce::AudioPluginInstance>, const juce::String& error)>;

    /** Creates an instance later on the message thread (where the framework's asynchronous creation
        of a VST3 instance happens too), under the lock. When `alive` reads false by then nothing is
        created and `done` is not called: its owner, and the format manager, are gone. */
    static void createInstanceAsync (juce::AudioPluginFormatManager& formats, const juce::PluginDescription& description,
                                     double sampleRate, int blockSize, std::shared_ptr<std::atomic<bool>> alive,
                                     Creation done);
};
} // namespace glimmerkey::hosting
