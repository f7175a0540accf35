#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::processor
{
/** Measures each block's processing time and looks for clicks in the output, for the editor's
    performance report. Costs one flag test per call while switched off.

    Audio thread: beginBlock() at the start of the block, monitorMidi() for the block's events,
    endBlock() with the first output channel at the end. Any thread reads the results; a click
    record is complete once clickRecordCount() includes it. */
class BlockProbe
{
public:
    using MillisecondClock = double (*)();

    static constexpr int maxClickRecords = 6;
    static constexpr int maxMonitoredEvents = 12;

    struct ClickRecord
    {
        int blockSize = 0;
        int clickIndex = 0;
        int midiCount = 0;
        std::array<std::array<std::uint8_t, 3>, maxMonitoredEvents> midi {};
        bool playing = false;
        std::array<float, 8> samples {}; ///< 4 before the click, the click, 3 after
    };

    /** `clock` gives high-resolution milliseconds (tests pass their own). */
    explicit BlockProbe (MillisecondClock clock = nullptr);

    void setEnabled (bool on) noexcept { enabled.store (on); }
    bool isEnabled() const noexcept { return enabled.load (std::memory_order_relaxed); }

    void beginBlock() noexcept;
    void monitorMidi (const std::uint8_t* data, int size) noexcept;
    void endBlock (const float* samples, int numSamples, double sampleRate, bool playing) noexcept;

    std::int64_t timedBlocks() const noexcept { return timed.load(); }
    std::int64_t overTimeBlocks() const noexcept { return overTime.load(); }
    double largestBlockMs() const noexcept { return largestMs.load(); }
    double fallingMaxMs() const noexcept { return fallingMs.load(); }
    double stressMeter() const noexcept { return stress.load(); }
    int smallestBlockSize() const noexcept { return smallestBlock.load(); }
    /** The size of the newest timed block (0 before the first). */
    int lastBlockSize() const noexcept { return lastBlock.load (std::memory_order_relaxed); }
    std::int64_t clickCount() const noexcept { return clicks.load(); }
    float outputPeak() const noexcept { return peakMax.load(); }
    /** The largest block time, the smallest timed block and the output's peak since the last call
        (0 when no block was timed); each starts again at 0. Message thread. */
    struct Second
    {
        double largestMs = 0.0;
        int smallestBlock = 0;
        float outputPeak = 0.0f;
    };
    Second takeSecond() noexcept;
    /** Forgets the click records read so far, so the next second records its own. */
    void clearClickRecords() noexcept;
    /** Any thread: zeroes the overrun count, the overrun meter and the decaying block peak, now
        and again at the next timed block (a value the audio thread was updating while this ran
        would otherwise come back). */
    void resetPeaks() noexcept;

    int clickRecordCount() const noexcept { return recordCount.load (std::memory_order_acquire); }
    const ClickRecord& clickRecord (int index) const noexcept { return records[(std::size_t) index]; }

private:
    template <typename Value>
    static void raise (std::atomic<Value>& maximum, Value value) noexcept;

    MillisecondClock clock;
    std::atomic<bool> enabled { false };
    double blockStartMs = 0.0;
    int monitoredCount = 0;
    std::array<std::array<std::uint8_t, 3>, maxMonitoredEvents> monitored {};
    float previous1 = 0.0f, previous2 = 0.0f; ///< the last and second-to-last sample of the previous block

    std::atomic<std::int64_t> timed { 0 }, overTime { 0 }, clicks { 0 };
    std::atomic<double> largestMs { 0.0 }, fallingMs { 0.0 }, stress { 0.0 };
    std::atomic<int> smallestBlock { 0 }, lastBlock { 0 };
    std::atomic<float> peakMax { 0.0f };
    std::atomic<double> secondLargestValue { 0.0 };
    std::atomic<int> secondSmallestValue { 0 };
    std::atomic<float> secondPeakValue { 0.0f };
    std::array<ClickRecord, maxClickRecords> records {};
    std::atomic<int> recordCount { 0 };
    std::atomic<bool> peakResetRequested { false };
};
} // namespace glimmerkey::processor
