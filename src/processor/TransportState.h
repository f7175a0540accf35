#pragma once

#include "model/TransportRegion.h"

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
    and cycle region are the model's transport region (one writer, the message thread, and one reader,
    the audio thread, joined by its sequence counter); unchanged values leave the counter alone. */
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
    void setPlaybackRange (double start, double end) noexcept { region.setPlaybackRange (start, end); }
    /** Message thread: the range last set (start, end). */
    std::pair<double, double> playbackRange() const noexcept;
    /** Message thread. Nothing happens when all three values are unchanged. */
    void setCycleRegion (bool on, double start, double end) noexcept { region.setCycleRegion (on, start, end); }
    /** Message thread (the only writer): the range and cycle region as last set. */
    TransportRange writtenRange() const noexcept { return toRange (region.written()); }

    /** Audio thread, never waits: a consistent copy, or the previous one after four colliding tries. */
    TransportRange readTransportRange() noexcept { return toRange (region.read()); }
    /** The region's sequence counter (even while no write is in progress). */
    int rangeSequence() const noexcept { return region.sequence(); }

    /** Test hook: holds the counter odd, as a writer in the middle of a change would. */
    void beginWriteForTest() noexcept { region.beginWriteForTest(); }
    void endWriteForTest() noexcept { region.endWriteForTest(); }

    /** A beat wrapped into a loop that ends at `loopEnd` and restarts at `loopStart`, plus the offset. */
    static double loopBeat (double beat, double offset, double loopEnd, double loopStart) noexcept;

    /** The bend range in use: the override when above 0, else the mono range in pitch-wheel output
        (mode 1), else the MPE range; 48 when the result is not positive. */
    static int pitchBendRange (int mpeRange, int monoRange, int outputMode, int overrideRange) noexcept;

private:
    static TransportRange toRange (const model::TransportRegion::Values& v) noexcept
    {
        return { v.playbackRangeStart, v.playbackRangeEnd, v.cycleOn, v.cycleStart, v.cycleEnd };
    }

    std::atomic<int32_t> packedTimeSignature { (4 << 16) | 4 };
    model::TransportRegion region { 0.0, 16.0 };
};

} // namespace glimmerkey::processor
