#include "voice/recorder/FrameCallbackSlot.h"

#include <chrono>

namespace glimmerkey::voice
{
bool FrameCallbackSlot::set (Callback callback)
{
    std::unique_lock<std::timed_mutex> lock (running, std::chrono::milliseconds (200));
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
    const std::lock_guard<std::timed_mutex> lock (running);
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
