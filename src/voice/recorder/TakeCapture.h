#pragma once

#include "voice/analysis/TrackerFrame.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace glimmerkey::voice
{
/** The frames of a voice take, collected by the analysis thread while a capture runs.

    The room for 262,144 frames is made once, on the message thread, before the first capture, and
    never again: appending and restarting share a small lock, so a restart can never move the list
    under an append in progress. */
class TakeCapture
{
public:
    static constexpr int maxFrames = 262144;

    /** Message thread: empties the list and starts collecting. */
    void start (double startTime);
    /** Message thread: the take ends at `streamEnd`, a place in the stream of samples handed to
        the analysis. What was heard before it may still wait for the analysis (a busy machine
        runs it late): those frames still come in as it reaches them, nothing heard after does. */
    void stopAt (int64_t streamEnd) noexcept;
    /** Message thread: the take ends here; no frame comes in any more. */
    void stop() noexcept;
    /** Collecting, with no end yet. */
    bool isCapturing() const noexcept { return capturing.load(); }
    /** Ended at a place the analysis may not have reached yet (see `stopAt`). */
    bool isEnding() const noexcept { return ending.load(); }
    int64_t endOfStream() const noexcept { return end.load(); }
    double startTime() const noexcept { return start_.load(); }
    /** The beat at which the take's first frame was heard (-1 before any frame, or when no beat
        was noted yet): where the take's notes begin. */
    double firstFrameBeat() const noexcept { return firstBeat.load(); }

    /** Where a stretch of the take's audio begins: frames from `firstFrame` on were heard without
        a break, the first at `beat` (-1 unknown). A take is cut into stretches wherever audio was
        left out between two frames (a file that stood still before it was played again, samples
        dropped) and wherever the playhead went back (a loop, a jump), so that each stretch's
        notes start where the playhead was when it was heard. */
    struct Stretch
    {
        size_t firstFrame = 0;
        double beat = -1.0;
    };
    static constexpr int maxStretches = 4096;

    /** Analysis thread: appends a frame while capturing (or, once the take ends at a place, when
        its window, ending at `windowEnd` in the analysed stream, came before it) and there is
        room; `beat` is the beat of its newest sample (-1 unknown), kept for the frame that begins
        a stretch. */
    void append (const TrackerFrame& frame, int64_t positionShift, double beat = -1.0, int64_t windowEnd = 0);

    /** A copy of the frames collected so far. */
    std::vector<TrackerFrame> frames() const;
    /** A copy of the frames collected so far and of the stretches they fall into (the first
        stretch begins at frame 0; none without frames), taken together. */
    void copy (std::vector<TrackerFrame>& framesOut, std::vector<Stretch>& stretchesOut) const;
    int64_t size() const noexcept { return published.load (std::memory_order_acquire); }

private:
    mutable std::mutex lock;
    std::vector<TrackerFrame> list;
    std::vector<Stretch> stretchList;
    int64_t lastShift = 0;
    double lastBeat = -1.0;
    std::atomic<int64_t> published { 0 };
    std::atomic<double> start_ { 0.0 };
    std::atomic<double> firstBeat { -1.0 };
    std::atomic<bool> capturing { false }, ending { false };
    std::atomic<int64_t> end { 0 };
};
} // namespace glimmerkey::voice
