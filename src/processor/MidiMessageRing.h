#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::processor
{

/** A single-producer single-consumer ring of MIDI messages with an optional time stamp; the index
    is stored last (release), and a full ring drops the new message. */
template <int Capacity>
class MidiMessageRing
{
public:
    struct Entry
    {
        juce::MidiMessage message;
        int64_t stamp = 0;
    };

    /** Producer side. False when the ring is full (the message is dropped). */
    bool push (const juce::MidiMessage& message, int64_t stamp = 0) noexcept
    {
        const auto write = writeIndex.load (std::memory_order_relaxed);
        if (write - readIndex.load (std::memory_order_acquire) >= (uint32_t) Capacity)
            return false;
        auto& slot = entries[write % (uint32_t) Capacity];
        slot.message = message;
        slot.stamp = stamp;
        writeIndex.store (write + 1, std::memory_order_release);
        return true;
    }

    /** Consumer side: calls fn (entry) for every waiting message, then frees them. */
    template <typename Fn>
    void drain (Fn&& fn) noexcept
    {
        const auto write = writeIndex.load (std::memory_order_acquire);
        auto read = readIndex.load (std::memory_order_relaxed);
        for (; read != write; ++read)
            fn (entries[read % (uint32_t) Capacity]);
        readIndex.store (read, std::memory_order_release);
    }

    /** Consumer side: the oldest waiting entry, or null. */
    const Entry* peek() const noexcept
    {
        const auto read = readIndex.load (std::memory_order_relaxed);
        return read == writeIndex.load (std::memory_order_acquire) ? nullptr : &entries[read % (uint32_t) Capacity];
    }

    /** Consumer side: the first waiting message that `match` accepts, left in the ring; or null. */
    template <typename Fn>
    const juce::MidiMessage* findWaiting (Fn&& match) const noexcept
    {
        const auto write = writeIndex.load (std::memory_order_acquire);
        for (auto read = readIndex.load (std::memory_order_relaxed); read != write; ++read)
            if (const auto& m = entries[read % (uint32_t) Capacity].message; match (m))
                return &m;
        return nullptr;
    }

    /** Consumer side: drops everything waiting. */
    void discard() noexcept { readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_release); }

private:
    std::array<Entry, (size_t) Capacity> entries;
    std::atomic<uint32_t> writeIndex { 0 }, readIndex { 0 };
};

} // namespace glimmerkey::processor
