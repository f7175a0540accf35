#pragma once

#include <atomic>

namespace glimmerkey::model
{
/** The transport's playback range and cycle region, written on the message thread and read by the
    audio thread as one consistent copy without a lock. Writers bump a sequence counter to odd
    before storing and to even afterwards; the reader retries a torn read and, after four failed
    tries, keeps the last copy it accepted. */
class TransportRegion
{
public:
    struct Values
    {
        double playbackRangeStart = 0.0;
        double playbackRangeEnd = 0.0;
        bool cycleOn = false;
        double cycleStart = 0.0;
        double cycleEnd = 0.0;
    };

    TransportRegion() = default;
    /** A region whose playback range starts as given (the reader's first copy holds it too). */
    TransportRegion (double rangeStart, double rangeEnd) noexcept;

    /** Message thread: stores the cycle region; unchanged values leave the counter alone. */
    void setCycleRegion (bool on, double start, double end) noexcept;

    /** Message thread: stores the playback range; unchanged values leave the counter alone. */
    void setPlaybackRange (double start, double end) noexcept;

    /** Audio thread: a consistent copy of the five fields. */
    Values read() noexcept;
    /** Message thread (the only writer): the values as last stored. */
    Values written() const noexcept;

    /** The sequence counter (even while no write is in progress). */
    int sequence() const noexcept { return transportSequence.load(); }

    /** Test hooks: hold the counter odd, as a writer in the middle of a change would. */
    void beginWriteForTest() noexcept { transportSequence.fetch_add (1); }
    void endWriteForTest() noexcept { transportSequence.fetch_add (1); }

private:
    template <typename Store>
    void write (Store&& store) noexcept;

    std::atomic<double> playbackRangeStart { 0.0 };
    std::atomic<double> playbackRangeEnd { 0.0 };
    std::atomic<bool> cycleOn { false };
    std::atomic<double> cycleStart { 0.0 };
    std::atomic<double> cycleEnd { 0.0 };
    std::atomic<int> transportSequence { 0 };

    Values lastGood; ///< audio thread only; starts as the initial values
};
} // namespace glimmerkey::model
