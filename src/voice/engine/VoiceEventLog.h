#pragma once

#include "voice/common/PublishedRecord.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::voice
{
/** The voice engine's recent note events for the panel's input scope: 64 slots written at a running
    count by the analysis thread. */
class VoiceEventLog
{
public:
    static constexpr int size = 64;
    enum Kind
    {
        noteOff = 0,
        noteOn = 1,
        noteOnReplacing = 2
    };
    struct Event
    {
        int64_t time = 0; ///< sample position on the recorder's analysed-sample clock
        int kind = 0;
    };

    void clear() noexcept { count.store (0, std::memory_order_release); }
    void add (int64_t time, int kind) noexcept
    {
        const int n = count.load (std::memory_order_relaxed);
        slots[(size_t) (n % size)].publish ({ time, kind });
        count.store (n + 1, std::memory_order_release);
    }
    int total() const noexcept { return count.load (std::memory_order_acquire); }
    /** Event number `index` (0 = the first since the last clear); valid for the newest 64. */
    Event at (int index) const noexcept { return slots[(size_t) (index % size)].read(); }

private:
    std::array<PublishedRecord<Event>, size> slots;
    std::atomic<int> count { 0 };
};

/** The voice engine's pitch trace for the panel, one entry per analysis frame: the sung pitch
    before correction and the pitch the engine plays, corrected and median-smoothed (both in MIDI
    note units with the octave and semitone shift, 0 while there is none) and the sounding note
    (-1 none); 1,024 entries at a running count, written by the analysis thread. */
class VoiceTrace
{
public:
    static constexpr int size = 1024;

    void add (float input, float output, int note) noexcept
    {
        const int n = count.load (std::memory_order_relaxed);
        const auto slot = (size_t) (n % size);
        inputs[slot].store (input, std::memory_order_relaxed);
        outputs[slot].store (output, std::memory_order_relaxed);
        notes[slot].store ((int16_t) note, std::memory_order_relaxed);
        count.store (n + 1, std::memory_order_release);
    }
    int total() const noexcept { return count.load (std::memory_order_acquire); }
    /** Entry number `index` (0 the first); valid for the newest 1,024. */
    float input (int index) const noexcept { return inputs[(size_t) (index % size)].load (std::memory_order_relaxed); }
    float output (int index) const noexcept { return outputs[(size_t) (index % size)].load (std::memory_order_relaxed); }
    int note (int index) const noexcept { return notes[(size_t) (index % size)].load (std::memory_order_relaxed); }

private:
    std::array<std::atomic<float>, size> inputs {}, outputs {};
    std::array<std::atomic<int16_t>, size> notes {};
    std::atomic<int> count { 0 };
};
} // namespace glimmerkey::voice
