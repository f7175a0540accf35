#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::processor
{
struct BeatTick
{
    double timeMs = 0.0;  ///< when the beat is heard, on juce::Time::getMillisecondCounterHiRes()
    int beat = 0;         ///< beat within the bar, from 0
    int beatsPerBar = 4;
};

/** The reading side of the beat ring, which the header's beat display reads on every tick of the
    window's timer: it is all the window gets, so nothing there can publish a beat. Message thread. */
class BeatTickReader
{
public:
    /** The ticks kept: older ones are overwritten. */
    static constexpr std::uint32_t size = 8;

    virtual ~BeatTickReader() = default;

    /** The number of ticks ever published (wraps at 2^32; differences stay right). */
    virtual std::uint32_t written() const noexcept = 0;
    /** Copies tick number `index` (< written()); false when the writer has overwritten it, or may
        have while it was copied. */
    virtual bool read (std::uint32_t index, BeatTick& out) const noexcept = 0;
};

/** The last eight beats the audio thread scheduled, for the window's tempo display and metronome
    flash. The audio thread must never be refused and the window wants the newest beats after a
    stall, so this ring overwrites its oldest entry instead of refusing the newest as rt::SpscRing
    does; the reader skips what was overwritten. Entries are relaxed atomics, so a reader racing a
    lapping writer never has undefined behaviour, and `read` reports an entry that was (or was
    being) overwritten while it was copied, the way a sequence lock does.

    Audio thread: `publish` only (no locks, no allocation). Message thread: `written` and `read`. */
class BeatTickRing final : public BeatTickReader
{
public:
    using Tick = BeatTick;

    /** Writes the entry, then publishes it by advancing the counter. */
    void publish (const Tick& tick) noexcept
    {
        const auto n = counter.load (std::memory_order_relaxed);
        // Announce the overwrite before touching the slot: a reader that sees any of the new
        // fields also sees this count, and drops the entry.
        begun.store (n + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        auto& e = entries[n % size];
        e.timeMs.store (tick.timeMs, std::memory_order_relaxed);
        e.beat.store (tick.beat, std::memory_order_relaxed);
        e.beatsPerBar.store (tick.beatsPerBar, std::memory_order_relaxed);
        counter.store (n + 1, std::memory_order_release);
    }

    std::uint32_t written() const noexcept override { return counter.load (std::memory_order_acquire); }

    bool read (std::uint32_t index, Tick& out) const noexcept override
    {
        if (written() - index > size)
            return false;
        const auto& e = entries[index % size];
        out.timeMs = e.timeMs.load (std::memory_order_relaxed);
        out.beat = e.beat.load (std::memory_order_relaxed);
        out.beatsPerBar = e.beatsPerBar.load (std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_acquire);
        return begun.load (std::memory_order_relaxed) - index <= size;
    }

private:
    struct Entry
    {
        std::atomic<double> timeMs { 0.0 };
        std::atomic<int> beat { 0 };
        std::atomic<int> beatsPerBar { 4 };
    };

    std::array<Entry, size> entries {};
    std::atomic<std::uint32_t> counter { 0 };  ///< ticks complete
    std::atomic<std::uint32_t> begun { 0 };    ///< ticks whose writing has started
};
} // namespace glimmerkey::processor
