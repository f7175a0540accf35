#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::voice
{
/** Where the host's beats fell on the recorder's timeline of pushed samples: one entry per block,
    written by the audio thread, so captured frame positions can be turned into beats. */
class BeatMap
{
public:
    static constexpr int capacity = 1024;

    void reset() noexcept;
    /** Audio thread: the beat at `pushedSamples`. */
    void note (double beat, int64_t pushedSamples) noexcept;

    double lastBeat() const noexcept { return last.load (std::memory_order_relaxed); }
    int64_t lastBeatSamples() const noexcept { return lastSamples.load (std::memory_order_relaxed); }
    int entryCount() const noexcept { return count.load (std::memory_order_acquire); }

    /** The beat at a pushed-sample position, interpolated between the entries around it (held at the
        ends); `samplesPerBeat` extrapolates outside the kept entries (0 or less: at the pace of the
        newest two entries); -1 without any entry. */
    double beatAt (int64_t pushedSamples, double samplesPerBeat) const noexcept;

private:
    /** The samples per beat between the newest two entries; 0 when the beat stood or went back. */
    double newestPace (int n) const noexcept;

    struct Entry
    {
        std::atomic<int64_t> samples { 0 };
        std::atomic<double> beat { 0.0 };
    };
    std::array<Entry, capacity> entries;
    std::atomic<int> count { 0 };
    std::atomic<double> last { 0.0 };
    std::atomic<int64_t> lastSamples { -1 };
};
} // namespace glimmerkey::voice
