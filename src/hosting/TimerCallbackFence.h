#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <thread>

namespace glimmerkey::hosting
{
/** Lets the owner of a message-thread timer be destroyed on another thread (a host destroying the
    processor on its own thread): stopping a timer keeps later callbacks away but does not wait for
    one under way, which would go on inside a destroyed owner. Each callback runs inside a Visit;
    close() shuts callbacks out for good and first waits for one under way to end. That wait never
    hangs: a callback holds no lock the closing thread holds, and a message thread that waits for
    the closing thread is by then outside any callback. */
class TimerCallbackFence
{
public:
    class Visit
    {
    public:
        explicit Visit (TimerCallbackFence& f) noexcept : fence (f)
        {
            int expected = idle;
            entered = fence.state.compare_exchange_strong (expected, inside);
        }
        ~Visit()
        {
            int expected = inside; // stays closed when closed meanwhile
            if (entered)
                fence.state.compare_exchange_strong (expected, idle);
        }
        Visit (const Visit&) = delete;
        Visit& operator= (const Visit&) = delete;

        /** False once closed: the callback does nothing. */
        explicit operator bool() const noexcept { return entered; }

    private:
        TimerCallbackFence& fence;
        bool entered = false;
    };

    /** Call first in the owner's destructor. On the message thread a callback under way is this
        thread's own caller (one that destroys the owner): it is not waited for. */
    void close() noexcept
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        const bool wait = manager != nullptr && ! manager->isThisTheMessageThread();
        for (;;)
        {
            int expected = idle;
            if (state.compare_exchange_strong (expected, closed) || expected == closed)
                return;
            if (! wait)
            {
                state.store (closed);
                return;
            }
            std::this_thread::yield();
        }
    }

private:
    static constexpr int idle = 0, inside = 1, closed = 2;
    std::atomic<int> state { idle };
};
} // namespace glimmerkey::hosting
