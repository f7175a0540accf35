#include "voice/recorder/FrameCallbackSlot.h"

#include <chrono>
#include <thread>

namespace glimmerkey::voice
{
bool FrameCallbackSlot::set (Callback callback)
{
    // The bounded wait polls try_lock instead of timing the lock: Debian 12's ThreadSanitizer does
    // not see the clocked lock a timed mutex takes, so every swap looked like a race to it.
    std::unique_lock<std::mutex> lock (running, std::try_to_lock);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (200);
    while (! lock.owns_lock() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
        lock.try_lock();
    }
    if (! lock.owns_lock())
    {
        const std::lock_guard<std::mutex> queue (pendingLock);
        pending = std::move (callback);
        hasPending = true;
        return false;
    }
    Callback old;
    {
        const std::lock_guard<std::mutex> queue (pendingLock);
        hasPending = false;
        pending = nullptr;
    }
    old.swap (current);
    current = std::move (callback);
    lock.unlock();
    return true; // `old` is destroyed here, outside the lock
}

void FrameCallbackSlot::invoke (const TrackerFrame& frame)
{
    const std::lock_guard<std::mutex> lock (running);
    Callback retired;
    {
        const std::lock_guard<std::mutex> queue (pendingLock);
        if (hasPending)
        {
            retired.swap (current);
            current = std::move (pending);
            pending = nullptr;
            hasPending = false;
        }
    }
    if (current)
    {
        inCallback.store (true);
        current (frame);
        inCallback.store (false);
    }
}
} // namespace glimmerkey::voice
