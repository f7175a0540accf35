#pragma once

#include "processor/recording/MidiRecorder.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::processor
{

/** One note being recorded, as the window draws it while it grows. */
struct LiveRecordView
{
    static constexpr int maxPoints = 128;
    /** (position 0..1 in the note so far, value) */
    using Points = std::array<std::array<float, 2>, maxPoints>;

    uint8_t active = 0;
    int note = 0;
    int velocity = 0;
    double startBeat = 0.0;
    double currentBeat = 0.0;
    Points pitch {}, pressure {}, slide {};
    int pitchCount = 0, pressureCount = 0, slideCount = 0;
};

/** The notes being recorded, copied for the window every eighth block while recording is armed.
    Written by the audio thread only, inside a sequence counter that is odd while it writes; the
    window takes copyViews, which retries a copy the writer overlapped. */
class LiveRecordDisplay
{
public:
    static constexpr int maxViews = 16;
    static constexpr int blocksPerUpdate = 8;

    /** Audio thread, once per played block: refreshes the views on every eighth block while
        recording is armed, and empties them once when it no longer is. */
    void update (int blockIndex, bool recordingArmed, double blockStartBeat, const MidiRecorder& recorder) noexcept;

    using Views = std::array<LiveRecordView, maxViews>;

    /** Window: a whole copy of the views and the change count it belongs to; false (and `out`
        unspecified) when every try met the audio thread writing. Never waits. */
    bool copyViews (Views& out, uint32_t& changeCount) const noexcept;

    Views views {};
    std::atomic<uint32_t> changeCounter { 0 };

private:
    void beginWrite() noexcept
    {
        sequence.fetch_add (1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
    }
    void publish() noexcept
    {
        changeCounter.fetch_add (1, std::memory_order_relaxed);
        sequence.fetch_add (1, std::memory_order_release);
    }

    std::atomic<uint32_t> sequence { 0 };
};

} // namespace glimmerkey::processor
