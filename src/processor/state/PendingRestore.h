#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace glimmerkey::processor::state
{
/** A restore that a host gave from a thread of its own and that the message thread has not
    applied yet. A save asked for meanwhile returns the restored bytes: the sketch it would
    otherwise write is the one the restore is about to replace. Any thread. */
class PendingRestore
{
public:
    /** Keeps a copy of the restored bytes; returns the ticket its apply hands back. */
    std::uint64_t hold (const void* data, size_t size)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        bytes.replaceAll (data, size);
        waiting = true;
        return ++latest;
    }

    /** The restore of `ticket` is applied: its bytes go, unless a later restore came meanwhile. */
    void applied (std::uint64_t ticket)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (ticket == latest)
            forget();
    }

    /** A restore applied at once (on the message thread) replaces any that waits. */
    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ++latest;
        forget();
    }

    /** Waits, up to `limit`, until no restore waits to be applied; returns whether none does. */
    bool waitUntilApplied (std::chrono::milliseconds limit) const
    {
        std::unique_lock<std::mutex> lock (mutex);
        return appliedSignal.wait_for (lock, limit, [this] { return ! waiting; });
    }

    /** While a restore waits, copies its bytes into `destination` and returns true. */
    bool copyTo (juce::MemoryBlock& destination) const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (! waiting)
            return false;
        destination = bytes;
        return true;
    }

private:
    void forget()
    {
        waiting = false;
        bytes.reset();
        appliedSignal.notify_all();
    }

    mutable std::mutex mutex;
    mutable std::condition_variable appliedSignal;
    juce::MemoryBlock bytes;
    std::uint64_t latest = 0;
    bool waiting = false;
};
} // namespace glimmerkey::processor::state
