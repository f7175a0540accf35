#pragma once

#include <juce_events/juce_events.h>

#include <functional>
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
        if (wouldLock (needed))
            lock.emplace();
    }

    /** Whether an access made with `needed` on this thread takes the message manager's lock. */
    static bool wouldLock (bool needed)
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return needed && manager != nullptr && ! manager->isThisTheMessageThread();
    }

    bool holdsMessageThread() const noexcept { return lock.has_value(); }

private:
    std::optional<juce::MessageManagerLock> lock;
};

/** Runs `work` holding `outerLock` and, when `needed` says a hosted plug-in will be called from
    this thread, the message thread as well, without ever waiting for one of the two while holding
    the other. The message thread takes `outerLock` itself (an audio export starts and ends under
    it), so waiting for the message thread while holding it, or for it while holding the message
    thread, could hang both. `needed` is asked again each round, as a plug-in may arrive while
    this thread waits. Not for the audio thread. */
inline void runWithMessageThreadAndLock (juce::CriticalSection& outerLock, const std::function<bool()>& needed,
                                         const std::function<void()>& work)
{
    for (;;)
    {
        {
            const MessageThreadAccess onMessageThread (needed());
            if (onMessageThread.holdsMessageThread())
            {
                const juce::ScopedTryLock held (outerLock);
                if (held.isLocked())
                {
                    work();
                    return;
                }
            }
            else
            {
                const juce::ScopedLock held (outerLock);
                if (! MessageThreadAccess::wouldLock (needed()))
                {
                    work();
                    return;
                }
            }
        }
        // Someone else holds the lock (an offline render holds it for its whole length): wait
        // for it with the message thread left running, so the window answers and the holder can
        // finish, then try both again.
        const juce::ScopedLock wait (outerLock);
    }
}
} // namespace glimmerkey::hosting
