#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace glimmerkey::processor
{

/** The playback range and cycle region as the audio thread sees them. */
struct TransportRange
{
    double start = 0.0;
    double end = 16.0;
    bool cycleOn = false;
    double cycleStart = 0.0;
    double cycleEnd = 0.0;
};

/** The processor's shared notion of time: time signature, playback range and cycle region. The range
    has one writer (the message thread) and one reader (the audio thread), joined by a sequence counter. */
class TransportState
{
public:
    TransportState() = default;

    void setTimeSignature (int numerator, int denominator) noexcept;
    void setPackedTimeSignature (int32_t packed) noexcept { packedTimeSignature.store (packed); }
    int32_t getPackedTimeSignature() const noexcept { return packedTimeSignature.load(); }
    /** (numerator, denominator) of the packed time signature. */
    std::pair<int, int> timeSignature() const noexcept;

    /** Message thread. Nothing happens when both values are unchanged. */
    void setPlaybackRange (double start, double end) noexcept;
    /** Message thread: the range last set (start, end). */
    std::pair<double, double> playbackRange() const noexcept { return { rangeStart.load(), rangeEnd.load() }; }
    /** Message thread. */
    void setCycleRegion (bool on, double start, double end) noexcept;
    /** Message thread (the only writer): the range and cycle region as last set. */
    TransportRange writtenRange() const noexcept;

    /** Audio thread, never waits: a consistent copy, or the previous one after four colliding tries. */
    TransportRange readTransportRange() noexcept;

    /** Test hook: holds the counter odd, as a writer in the middle of a change would. */
    void beginWriteForTest() noexcept { writeCounter.fetch_add (1); }
    void endWriteForTest() noexcept { writeCounter.fetch_add (1); }

    /** A beat wrapped into a loop that ends at `loopEnd` and restarts at `loopStart`, plus the offset. */
    static double loopBeat (double beat, double offset, double loopEnd, double loopStart) noexcept;

    /** The bend range in use: the override when above 0, else the mono range in pitch-wheel output
        (mode 1), else the MPE range; 48 when the result is not positive. */
    static int pitchBendRange (int mpeRange, int monoRange, int outputMode, int overrideRange) noexcept;

private:
    std::atomic<int32_t> packedTimeSignature { (4 << 16) | 4 };
    std::atomic<uint32_t> writeCounter { 0 };
    std::atomic<double> rangeStart { 0.0 }, rangeEnd { 16.0 };
    std::atomic<bool> cycleOn { false };
    std::atomic<double> cycleStart { 0.0 }, cycleEnd { 0.0 };
    TransportRange readerCopy;
};

} // namespace glimmerkey::processor
