#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace glimmerkey::windows
{
/** The engine events the window counts, in the order of the sync trace's columns. */
enum class VideoEvent
{
    loadedMetadata = 0,
    canPlay,
    playing,
    waiting,
    seeking,
    seeked,
    error,
    rateChange,
    stalled,
    ended
};

/** What the engine says about itself from its own thread: the flags and counters it sets while
    it loads, decodes and presents. Atomics only; the message thread reads them without a lock. */
struct VideoEngineSignals
{
    std::atomic<bool> ready { false }, error { false };
    std::atomic<std::int32_t> errorCode { 0 };
    /** Per event kind, wrapping at 65536. */
    std::array<std::atomic<std::uint16_t>, 10> events {};

    void count (VideoEvent kind) noexcept { events[(size_t) kind].fetch_add (1, std::memory_order_relaxed); }
    void fail (int code) noexcept
    {
        count (VideoEvent::error);
        errorCode.store (code);
        error.store (true);
    }
    void reset() noexcept
    {
        ready.store (false);
        error.store (false);
        errorCode.store (0);
    }
};

/** A media engine that plays one video file: it loads in the background, plays at rate 1.0,
    pauses, seeks, and hands its newest picture, scaled to the destination size, to the window.
    Times are engine time: the file's presentation time plus the time offset given at load. The
    FFmpeg engine is the real one; tests use fakes. Every call but those reading `signals` and
    the current picture is for the message thread. */
class VideoBackend
{
public:
    virtual ~VideoBackend() = default;

    /** Starts loading; an empty string when loading could start, else a failure text. Readiness
        or an error arrive later through `signals`. */
    virtual juce::String load (const juce::File& file, double timeOffset) = 0;
    /** Stops every thread of the engine and frees it; nothing of it runs after this returns. */
    virtual void shutdown() = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek (double engineSeconds) = 0;
    virtual void setMuted (bool muted) = 0;
    virtual bool isPaused() const = 0;
    virtual bool isEnded() const = 0;
    virtual bool isSeeking() const = 0;
    /** 0 nothing, 1 metadata, 2 current data, 3 future data, 4 enough data. */
    virtual int readyState() const = 0;
    virtual double currentTime() const = 0;
    /** The engine-time length (the offset included); may be NaN or infinite when unknown. */
    virtual double duration() const = 0;
    /** The picture's size with its pixel aspect applied; 0 x 0 before the metadata. */
    virtual juce::Point<int> nativeSize() const = 0;
    /** Statistic 0 frames presented, 1 frames dropped, 5 jitter, 7 total frame delay; NaN when
        the engine keeps no such figure. */
    virtual double statistic (int id) const = 0;
    /** The size in physical pixels the pictures are scaled to. */
    virtual void setDestinationSize (int width, int height) = 0;
    /** Any thread: the newest picture (null before the first one) and a counter that moves with
        every new picture. */
    virtual juce::Image currentPicture() const = 0;
    virtual std::uint32_t pictureSerial() const = 0;

    VideoEngineSignals signals;
};
} // namespace glimmerkey::windows
