#pragma once

#include <juce_events/juce_events.h>

#include <optional>

namespace glimmerkey::hosting
{
/** Plug-in formats want preparation, release and state calls on the message thread. A caller on
    another thread (a host's own thread, a state save) holds the message manager's lock for the
    scope instead, as the framework's own plug-in hosting does; on the message thread, or without
    a message manager, it does nothing. Take it before any lock of the hosting code, never while
    holding one, so the order stays: message thread first, then the host's locks. */
class MessageThreadAccess
{
public:
    MessageThreadAccess()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        if (manager != nullptr && ! manager->isThisTheMessageThread())
            lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;
};
} // namespace glimmerkey::hosting
