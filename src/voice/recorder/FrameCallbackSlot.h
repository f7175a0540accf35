#pragma once

#include "voice/analysis/TrackerFrame.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace glimmerkey::voice
{
/** The frame callback of the analysis thread, replaceable from the message thread.

    The analysis thread holds the slot's lock while the callback runs, and `set` takes the same lock
    to swap it, so a callback is never destroyed while it runs and, once `set` has returned, the old
    callback is never called again (callers rely on that before they re-prepare what it drives). A
    callback that is still running after 200 ms is not waited for: the new one is queued, the
    analysis thread puts it in place before its next frame, and `set` reports false. */
class FrameCallbackSlot
{
public:
    using Callback = std::function<void (const TrackerFrame&)>;

    /** Message thread: true when the new callback is in place on return. An empty one removes it. */
    bool set (Callback callback);

    /** Analysis thread: calls the installed callback, if any. */
    void invoke (const TrackerFrame& frame);

    /** True while the analysis thread is inside the callback. */
    bool isInCallback() const noexcept { return inCallback.load(); }

private:
    std::mutex running;
    Callback current;
    std::mutex pendingLock;
    Callback pending;
    bool hasPending = false;
    std::atomic<bool> inCallback { false };
};
} // namespace glimmerkey::voice
