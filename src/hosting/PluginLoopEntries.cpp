#include "hosting/PluginLoopEntries.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <iterator>
#include <mutex>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace glimmerkey::hosting
{
namespace
{
bool onTheLoopsThread()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->isThisTheMessageThread();
}

#if JUCE_LINUX || JUCE_BSD
std::vector<int> sortedLoopDescriptors()
{
    auto fds = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::sort (fds.begin(), fds.end());
    return fds;
}

bool holdsDescriptor (const std::vector<int>& sorted, int fd) { return std::binary_search (sorted.begin(), sorted.end(), fd); }

/** Follows the loop's descriptors and notes those taken off. Made once, never destroyed: the
    loop it listens to goes first, at the framework's shutdown. */
struct PluginLoopWatch final : juce::LinuxEventLoopInternal::Listener
{
    void fdCallbacksChanged() override
    {
        auto now = sortedLoopDescriptors();
        const std::lock_guard<std::mutex> lock (mutex);
        if (! standingIn)
        {
            std::vector<int> gone, merged;
            std::set_difference (known.begin(), known.end(), now.begin(), now.end(), std::back_inserter (gone));
            std::set_union (taken.begin(), taken.end(), gone.begin(), gone.end(), std::back_inserter (merged));
            taken = std::move (merged);
        }
        known = std::move (now);
    }

    std::mutex mutex;
    std::vector<int> known, taken; // sorted
    bool standingIn = false;
};

PluginLoopWatch* pluginLoopWatch = nullptr;
#endif
} // namespace

void PluginLoopEntries::watch()
{
   #if JUCE_LINUX || JUCE_BSD
    if (pluginLoopWatch != nullptr || ! onTheLoopsThread())
        return;
    // Without the framework's loop (its message queue is always on it) there is nothing to follow.
    auto now = sortedLoopDescriptors();
    if (now.empty())
        return;
    pluginLoopWatch = new PluginLoopWatch();
    pluginLoopWatch->known = std::move (now);
    juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*pluginLoopWatch);
   #endif
}

PluginLoopEntries::WhileDestroying::WhileDestroying()
{
   #if JUCE_LINUX || JUCE_BSD
    if (pluginLoopWatch == nullptr || ! onTheLoopsThread())
        return;
    const auto now = sortedLoopDescriptors();
    {
        const std::lock_guard<std::mutex> lock (pluginLoopWatch->mutex);
        auto& taken = pluginLoopWatch->taken;
        // One on the loop again is someone's (the plug-in's once more, or a new owner of the
        // number): its entry, if any, is in use.
        taken.erase (std::remove_if (taken.begin(), taken.end(), [&] (int fd) { return holdsDescriptor (now, fd); }), taken.end());
        standing = taken;
        pluginLoopWatch->standingIn = ! standing.empty();
    }
    for (const int fd : standing)
        juce::LinuxEventLoop::registerFdCallback (fd, [] (int) {});
   #endif
}

PluginLoopEntries::WhileDestroying::~WhileDestroying()
{
   #if JUCE_LINUX || JUCE_BSD
    if (standing.empty())
        return;
    // No round of the loop ran meanwhile: the stand-ins were never called. One gone was the
    // shared object's entry, taken as it went; the others are ours to take off again.
    const auto now = sortedLoopDescriptors();
    std::vector<int> settled;
    for (const int fd : standing)
    {
        if (holdsDescriptor (now, fd))
            juce::LinuxEventLoop::unregisterFdCallback (fd);
        else
            settled.push_back (fd);
    }
    const std::lock_guard<std::mutex> lock (pluginLoopWatch->mutex);
    auto& taken = pluginLoopWatch->taken;
    for (const int fd : settled)
        taken.erase (std::remove (taken.begin(), taken.end(), fd), taken.end());
    pluginLoopWatch->standingIn = false;
    pluginLoopWatch->known = sortedLoopDescriptors();
   #endif
}
} // namespace glimmerkey::hosting
