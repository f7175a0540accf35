#pragma once

#include "processor/OscilloscopeFeed.h"

#include <array>
#include <cstdint>

namespace glimmerkey::windows
{
/** A panel's copy of the processor's output rings, indexed by absolute sample number (the feed's
    count of samples written): sample k lies at k modulo the ring size. Taken each tick without a
    lock; the newest block may be partly written, which the display tolerates. */
struct ScopeRings
{
    static constexpr int size = processor::OscilloscopeReader::ringSize;

    std::array<float, size> left {}, right {};
    /** The sample counter: samples written so far (the newest is counter - 1). */
    std::int64_t counter = 0;
    bool taken = false;
    int quietTicks = 0;
    float peak = 0.0f;

    static int indexOf (std::int64_t sample) noexcept { return (int) (((sample % size) + size) % size); }
    float leftAt (std::int64_t sample) const noexcept { return left[(size_t) indexOf (sample)]; }
    float rightAt (std::int64_t sample) const noexcept { return right[(size_t) indexOf (sample)]; }
    /** The ring position the feed will write next. */
    int writeIndex() const noexcept { return indexOf (counter); }

    /** Copies the left ring (and the right one when `both`), then measures the last 4,096
        samples' peak and counts quiet ticks (peak below 1e-4). */
    void take (const processor::OscilloscopeReader& feed, bool both) noexcept;
};
} // namespace glimmerkey::windows
