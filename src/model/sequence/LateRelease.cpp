/*
 * Queues handed-over items under `lock` and destroys them in batches on a single thread. post()
 * appends and wakes loop(), which swaps the whole queue out, frees it unlocked and wakes drain()
 * when nothing more is waiting.
 */
#include "model/sequence/LateRelease.h"

#include "platform/FreeHeapGiveBack.h"

#include <utility>

namespace glimmerkey::model
{
LateRelease& LateRelease::shared()
{
    static LateRelease releaser;
    return releaser;
}

LateRelease::~LateRelease()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable())
        thread.join();
    waiting.clear();
}

void LateRelease::post (std::unique_ptr<Item> item, bool giveBackAfter)
{
    {
        std::lock_guard<std::mutex> guard (lock);
        if (stopping)
            return; // destroyed here, at once
        waiting.push_back (std::move (item));
        giveBackPending = giveBackPending || giveBackAfter;
        // Checked under the lock, so two first posts cannot both start a thread.
        if (! thread.joinable())
            thread = std::thread ([this] { loop(); });
    }
    wake.notify_one();
}

void LateRelease::drain()
{
    std::unique_lock<std::mutex> guard (lock);
    idle.wait (guard, [this] { return waiting.empty() && ! busy; });
}

void LateRelease::loop()
{
    std::vector<std::unique_ptr<Item>> batch;
    std::unique_lock<std::mutex> guard (lock);
    for (;;)
    {
        wake.wait (guard, [this] { return stopping || ! waiting.empty(); });
        if (waiting.empty())
            break; // stopping with nothing left
        batch.swap (waiting);
        const bool giveBack = std::exchange (giveBackPending, false);
        // Covers the time when the queue is already empty but its items are still being freed;
        // without it drain() would return too early.
        busy = true;
        guard.unlock();
        batch.clear(); // the frees, outside the lock
        if (giveBack)
            platform::giveFreeHeapPagesBack();
        guard.lock();
        busy = false;
        if (waiting.empty())
            idle.notify_all();
    }
}
} // namespace glimmerkey::model
