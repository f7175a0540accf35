#pragma once

#include <atomic>

namespace glimmerkey::hosting
{
/** The lock of a hosted-plug-in slot: a 32-bit integer taken by one compare-and-exchange from 0 to
    1 and released by storing 0. The audio thread only ever tries it once per block; the message
    thread holds it briefly (pointer swaps, prepare, release, state transfer). */
class SpinSlotLock
{
public:
    bool tryEnter() noexcept
    {
        int expected = 0;
        return state.compare_exchange_strong (expected, 1, std::memory_order_acquire);
    }

    /** A first try, 20 immediate retries, then yielding the time slice between tries. */
    void enter() noexcept;

    void exit() noexcept { state.store (0, std::memory_order_release); }

    bool isHeld() const noexcept { return state.load (std::memory_order_relaxed) != 0; }

    /** Holds the lock for a scope (message thread). */
    class ScopedEnter
    {
    public:
        explicit ScopedEnter (SpinSlotLock& l) noexcept : lock (l) { lock.enter(); }
        ~ScopedEnter() { lock.exit(); }
        ScopedEnter (const ScopedEnter&) = delete;
        ScopedEnter& operator= (const ScopedEnter&) = delete;

    private:
        SpinSlotLock& lock;
    };

private:
    std::atomic<int> state { 0 };
};
} // namespace glimmerkey::hosting
