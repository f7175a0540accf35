#pragma once

#include "windows/video/media/VideoBackend.h"

#include <functional>
#include <memory>

namespace glimmerkey::windows
{
/** The video window's player: it owns one engine per opened file (none before the first open and
    after close), issues the sync's commands only where they can act (a missing or not yet ready
    engine leaves `notIssued` as their result), and keeps the size of the surface the engine draws
    for. The engine itself (FFmpeg, or a test's fake) comes from `makeBackend`. */
struct VideoPlayer
{
    static constexpr std::int32_t notIssued = 2147483647;

    VideoPlayer();
    ~VideoPlayer();

    /** Builds the engine of each open; the FFmpeg engine unless a test replaces it. */
    std::function<std::unique_ptr<VideoBackend>()> makeBackend;

    /** The surface's size in physical pixels (the engine's destination size). */
    juce::Rectangle<int> surfaceRect;
    bool muted = true;
    std::int32_t hrSeek = notIssued, hrPlay = notIssued, hrPause = notIssued;
    juce::String errorText;

    /** Shuts any engine down, creates a new one and starts loading `file`; empty on success, else
        the failure text. */
    juce::String open (const juce::File& file, double timeOffset);
    /** Stops and frees the engine (nothing of it runs afterwards). */
    void close();

    VideoBackend* engine() const noexcept { return backend.get(); }
    bool exists() const noexcept { return backend != nullptr; }
    bool ready() const noexcept { return backend != nullptr && backend->signals.ready.load(); }
    bool failed() const noexcept { return backend != nullptr && backend->signals.error.load(); }
    int errorCode() const noexcept { return backend != nullptr ? backend->signals.errorCode.load() : 0; }

    bool isRunning() const;
    void pause();
    void seekTo (double seconds);
    void play();
    double currentTime() const;
    bool isSeeking() const;
    juce::Point<int> nativeSize() const;
    /** 0 without a ready engine or a known, finite length. */
    double duration() const;
    /** A statistic of the engine; NaN when it keeps none. The call's result code and the value's
        type (5, a double; -1 none) go where asked. */
    double readStatistic (int id, std::int32_t* result = nullptr, std::int32_t* variantType = nullptr) const;
    /** Hands the surface size to the engine: 1 (and nothing done) without a ready engine or with an
        empty surface, else 0. */
    int updateVideoStream();
    void setMuted (bool shouldMute);

private:
    std::unique_ptr<VideoBackend> backend;
};
} // namespace glimmerkey::windows
