#pragma once

#include <juce_events/juce_events.h>

#include <optional>

namespace glimmerkey::hosting
{
/** Plug-in formats want preparation, release and state calls on the message thread. A caller on
    another thread (a host's own thread, a state save) holds the message manager's lock for the
    scope instead, as the framework's own VST3 hosting does inside those calls; on the message
    thread, without a message manager, or when there is no hosted plug-in to call (`needed`
    false), it does nothing: a host whose message thread waits for its save thread must not hang
    on a plug-in it does not host. Take it before any lock of the hosting code, never while
    holding one, so the order stays: message thread first, then the host's locks. */
class MessageThreadAccess
{
public:
    explicit MessageThreadAccess (bool needed)
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        if (needed && manager != nullptr && ! manager->isThisTheMessageThread())
            lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;
};
} // namespace glimmerkey::hosting
