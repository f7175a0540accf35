/*
 * Wraps one video backend, made anew by each open() and taken down by close(), so that the window
 * can call it in any state. Calls that need a loaded video check ready() first, which must be
 * false while there is no backend. Seek, play and pause record 0 when passed on and notIssued when
 * skipped.
 */
#include "windows/video/window/VideoPlayer.h"

#include "windows/video/media/FfmpegVideoBackend.h"

#include <cmath>

namespace glimmerkey::windows
{
VideoPlayer::VideoPlayer()
{
    makeBackend = [] { return std::make_unique<FfmpegVideoBackend>(); };
}

VideoPlayer::~VideoPlayer()
{
    close();
}

juce::String VideoPlayer::open (const juce::File& file, double timeOffset)
{
    close();
    // An empty factory and one that returns null both end in the message below.
    backend = makeBackend ? makeBackend() : nullptr;
    if (backend == nullptr)
    {
        errorText = "Video needs the FFmpeg libraries (libavformat, libavcodec) - install them, then reopen the window.";
        return errorText;
    }
    errorText = {};
    const auto failure = backend->load (file, timeOffset);
    if (failure.isNotEmpty())
        return failure;
    // Passes on a mute that was set before this backend existed.
    backend->setMuted (muted);
    return {};
}

void VideoPlayer::close()
{
    // Does nothing when already closed, so open() and the destructor can call it freely.
    if (backend != nullptr)
    {
        backend->pause();
        backend->shutdown();
        backend.reset();
    }
}

bool VideoPlayer::isRunning() const
{
    return ready() && ! backend->isPaused() && ! backend->isEnded();
}

void VideoPlayer::pause()
{
    // Needs just a backend, not a ready one, so a video still loading can be paused.
    if (backend == nullptr)
    {
        hrPause = notIssued;
        return;
    }
    backend->pause();
    hrPause = 0;
}

void VideoPlayer::seekTo (double seconds)
{
    if (! ready())
    {
        hrSeek = notIssued;
        return;
    }
    backend->seek (juce::jmax (seconds, 0.0));
    hrSeek = 0;
}

void VideoPlayer::play()
{
    if (! ready())
    {
        hrPlay = notIssued;
        return;
    }
    backend->play();
    hrPlay = 0;
}

double VideoPlayer::currentTime() const
{
    return ready() ? backend->currentTime() : 0.0;
}

bool VideoPlayer::isSeeking() const
{
    return backend != nullptr && backend->isSeeking();
}

juce::Point<int> VideoPlayer::nativeSize() const
{
    return ready() ? backend->nativeSize() : juce::Point<int>();
}

double VideoPlayer::duration() const
{
    if (! ready())
        return 0.0;
    const double d = backend->duration();
    // An unknown length becomes 0, which the timeline treats as no length.
    return std::isfinite (d) ? d : 0.0;
}

double VideoPlayer::readStatistic (int id, std::int32_t* result, std::int32_t* variantType) const
{
    const double value = backend != nullptr ? backend->statistic (id) : std::nan ("");
    const bool kept = std::isfinite (value);
    if (result != nullptr)
        *result = backend == nullptr ? notIssued : 0;
    // The two outputs are separate: a backend that gives no finite value still reports result 0,
    // but type -1 and NaN.
    if (variantType != nullptr)
        *variantType = kept ? 5 : -1;
    return kept ? value : std::nan ("");
}

int VideoPlayer::updateVideoStream()
{
    // 1 means that no size was sent, 0 that it was.
    if (! ready() || surfaceRect.getWidth() < 1 || surfaceRect.getHeight() < 1)
        return 1;
    backend->setDestinationSize (surfaceRect.getWidth(), surfaceRect.getHeight());
    return 0;
}

void VideoPlayer::setMuted (bool shouldMute)
{
    muted = shouldMute;
    if (backend != nullptr)
        backend->setMuted (muted);
}
} // namespace glimmerkey::windows
