/*
 * Serialises the calls that open plug-in modules behind one recursive mutex and moves work to the
 * message thread. Lookups and instance creation take the mutex around the framework's call. Of the
 * two hand-overs, one blocks its caller until the job has run, the other returns at once and
 * reports through a callback; both read `alive` in the posted message before they touch what the
 * owner holds.
 */
#include "hosting/PluginModuleAccess.h"

#include "platform/PostFromAnyThread.h"

#include <new>

namespace glimmerkey::hosting
{
// Recursive, so a thread that already holds it can still call findAllTypesForFile, which takes it
// again.
std::recursive_mutex& PluginModuleAccess::lock()
{
    static std::recursive_mutex m;
    return m;
}

bool PluginModuleAccess::runOnMessageThread (const std::function<void()>& job,
                                             const std::shared_ptr<std::atomic<bool>>& alive)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->isThisTheMessageThread())
    {
        job();
        return true;
    }

    // Shared by the worker and the posted message: the message may still arrive after the worker
    // has given up, and must find the flags alive.
    struct Handoff
    {
        std::mutex lock;
        bool started = false, finished = false, abandoned = false;
        juce::WaitableEvent done;
    };
    std::shared_ptr<Handoff> handoff;
    try
    {
        handoff = std::make_shared<Handoff>();
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory on a worker: the job is not run, as when the post itself finds no room
        // for long, rather than the exception ending the worker and the app with it.
        return false;
    }
    // A bare pointer to the caller's job is enough: once posted, the worker leaves early only
    // after setting `abandoned` under the lock, and the message then returns before it follows the
    // pointer.
    const auto* toRun = &job;
    const bool posted = platform::postFromAnyThread ([handoff, toRun, alive] {
        {
            const std::lock_guard<std::mutex> hold (handoff->lock);
            if (handoff->abandoned || (alive != nullptr && ! alive->load()))
            {
                handoff->done.signal();
                return;
            }
            handoff->started = true;
        }
        (*toRun)();
        {
            const std::lock_guard<std::mutex> hold (handoff->lock);
            handoff->finished = true;
        }
        handoff->done.signal();
    });
    if (! posted)
        return false;

    // Wakes every 50 ms to read `alive`, because a message thread that is waiting for this worker
    // would not deliver the message. Once `started` is set, the flag no longer ends the wait.
    while (! handoff->done.wait (50))
    {
        const std::lock_guard<std::mutex> hold (handoff->lock);
        if (! handoff->started && alive != nullptr && ! alive->load())
        {
            handoff->abandoned = true;
            return false;
        }
    }
    const std::lock_guard<std::mutex> hold (handoff->lock);
    return handoff->finished;
}

void PluginModuleAccess::findAllTypesForFile (juce::AudioPluginFormat& format,
                                              juce::OwnedArray<juce::PluginDescription>& results, const juce::String& path)
{
    const std::lock_guard<std::recursive_mutex> hold (lock());
    format.findAllTypesForFile (results, path);
}

std::optional<juce::PluginDescription> PluginModuleAccess::findFirstType (juce::AudioPluginFormatManager& formats,
                                                                          const juce::String& path)
{
    for (auto* format : formats.getFormats())
    {
        if (! format->fileMightContainThisPluginType (path))
            continue;
        juce::OwnedArray<juce::PluginDescription> found;
        findAllTypesForFile (*format, found, path);
        if (! found.isEmpty())
            return *found[0];
    }
    return std::nullopt;
}

void PluginModuleAccess::createInstanceAsync (juce::AudioPluginFormatManager& formats,
                                              const juce::PluginDescription& description, double sampleRate,
                                              int blockSize, std::shared_ptr<std::atomic<bool>> alive, Creation done)
{
    auto* manager = &formats;
    platform::postOrThrowOnMessageThread ([manager, description, sampleRate, blockSize, alive, done = std::move (done)] {
        // Read before `manager` is used, a bare pointer that is good only while its owner lives.
        // Unlike in runOnMessageThread, a null flag counts as gone.
        if (alive == nullptr || ! alive->load())
            return;
        juce::String error;
        std::unique_ptr<juce::AudioPluginInstance> instance;
        {
            const std::lock_guard<std::recursive_mutex> hold (lock());
            instance = manager->createPluginInstance (description, sampleRate, blockSize, error);
        }
        // Called after the lock is released, so a slow callback does not hold up scans on other
        // threads.
        done (std::move (instance), error);
    });
}
} // namespace glimmerkey::hosting
