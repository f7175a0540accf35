/*
 * Plays a video file on one worker thread that decodes, paces and publishes pictures, while the
 * playback controls only change flags and the clock under lock and wake it. The worker acts on
 * those flags between frames, in run. The picture has its own mutex, so fetching it does not wait
 * for the playback state. Public times are stream times plus timeOffset. load ends the previous
 * worker before it resets the state, and shutdown joins the worker before it frees the decoder.
 */
#include "windows/video/media/FfmpegVideoBackend.h"

#include "windows/video/media/MediaInput.h"
#include "windows/video/media/VideoFrameDecoder.h"
#include "windows/video/media/VideoFileChecks.h"
#include "platform/UsableCpus.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <cmath>

namespace glimmerkey::windows
{

//==============================================================================
FfmpegVideoBackend::FfmpegVideoBackend() = default;

FfmpegVideoBackend::~FfmpegVideoBackend()
{
    shutdown();
}

int videoDecoderThreads()
{
    return juce::jlimit (1, 4, platform::usableCpuCount());
}

double FfmpegVideoBackend::wallSeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

juce::String FfmpegVideoBackend::sniff (const juce::File& file)
{
    if (! isReadableRegularFile (file))
        return "Load failed " + hexResult (AVERROR (ENOENT)) + " - the file could not be read";
    // The first bytes tell the container: anything but MP4, QuickTime or Matroska is refused at
    // once, so the caller can say so while the user still looks at the file they chose.
    std::vector<std::uint8_t> head (4096 + AVPROBE_PADDING_SIZE, 0);
    juce::FileInputStream in (file);
    const int got = in.openedOk() ? in.read (head.data(), 4096) : -1;
    if (got <= 0)
        return "Load failed " + hexResult (AVERROR (EIO)) + " - the file could not be read";
    // By content only: a name ending in ".mp4" must not make a text file a video.
    AVProbeData probe {};
    probe.filename = "";
    probe.buf = head.data();
    // Only the bytes read are counted; the zeroed padding behind them is required by FFmpeg's
    // probing.
    probe.buf_size = got;
    int score = 0;
    // Both the format name and the allowed list may hold several comma-separated names; one name
    // in common is enough.
    const AVInputFormat* format = av_probe_input_format3 (&probe, 1, &score);
    if (format == nullptr || av_match_list (format->name, MediaInput::allowedFormats(), ',') <= 0)
        return "Load failed " + hexResult (AVERROR_INVALIDDATA) + " - not an MP4, MOV or MKV video";
    return {};
}

// An empty result means only that the worker was started. Failures in opening or decoding come
// later, through signals.
juce::String FfmpegVideoBackend::load (const juce::File& file, double offset)
{
    shutdown();
    if (auto refused = sniff (file); refused.isNotEmpty())
        return refused;
    // shutdown has left this set, and a worker started that way would leave its loop at once.
    stopRequested.store (false);
    signals.reset();
    {
        const std::lock_guard<std::mutex> guard (lock);
        clock = {};
        clock.position = offset;
        timeOffset = offset;
        playWanted = ended = seeking = seekPending = rescalePending = false;
        state = 0;
        native = {};
        durationSeconds = std::numeric_limits<double>::quiet_NaN();
        presented = dropped = latenessSum = latenessSquares = 0.0;
    }
    {
        const std::lock_guard<std::mutex> guard (pictureLock);
        // The serial is not reset, so the first picture of the new file also shows up as a change.
        picture = {};
    }
    decoder = std::make_unique<VideoFrameDecoder>();
    worker = std::thread ([this, file] { run (file); });
    return {};
}

void FfmpegVideoBackend::shutdown()
{
    stopRequested.store (true);
    {
        // Taking the lock keeps the notification from falling between the worker's test of the
        // flag and its sleep, where it would be lost. It is released before the join because the
        // worker may need it to finish.
        const std::lock_guard<std::mutex> guard (lock);
        wake.notify_all();
    }
    if (worker.joinable())
        worker.join();
    decoder.reset();
}

// Sleeps until there is a stop, a seek, a rescale or something to play; returns false only for a
// stop.
bool FfmpegVideoBackend::waitForWork()
{
    std::unique_lock<std::mutex> guard (lock);
    wake.wait (guard, [this] { return stopRequested.load() || seekPending || rescalePending || (playWanted && ! ended && ! seeking); });
    return ! stopRequested.load();
}

void FfmpegVideoBackend::run (juce::File file)
{
    auto& d = *decoder;
    const int failure = d.open (file, &stopRequested);
    if (failure != 0)
    {
        if (! stopRequested.load())
            signals.fail (failure);
        return;
    }
    {
        const std::lock_guard<std::mutex> guard (lock);
        native = d.nativeSize();
        durationSeconds = d.durationSeconds() + timeOffset;
        frameSeconds = d.frameSeconds;
        state = 1;
    }
    signals.count (VideoEvent::loadedMetadata);

    // This takes lock itself, and std::mutex is not recursive, so the loop must release its guard
    // before calling it or presentNext.
    auto destinationSize = [this] {
        const std::lock_guard<std::mutex> guard (lock);
        return destinationWidth >= 1 && destinationHeight >= 1 ? juce::Point<int> (destinationWidth, destinationHeight) : native;
    };
    auto publish = [this] (juce::Image image) {
        if (image.isNull())
            return;
        const std::lock_guard<std::mutex> guard (pictureLock);
        picture = std::move (image);
        // The serial rises while the mutex is still held, so a reader who sees the new number then
        // gets this picture or a later one.
        serial.fetch_add (1);
    };
    auto presentNext = [&] {
        publish (d.scale (d.next, destinationSize()));
        // The shown frame moves to last, so that a size change can be served while paused.
        // av_frame_move_ref does not release what its destination held, hence the unref first.
        av_frame_unref (d.last);
        av_frame_move_ref (d.last, d.next);
        d.lastTime = d.nextTime;
        d.hasLast = true;
        d.hasNext = false;
    };

    // The first picture makes the engine ready.
    if (d.decodeNext (stopRequested) <= 0)
    {
        if (! stopRequested.load())
            signals.fail (3);
        return;
    }
    presentNext();
    {
        const std::lock_guard<std::mutex> guard (lock);
        state = 4;
    }
    signals.count (VideoEvent::canPlay);
    signals.ready.store (true);

    double lastPresentWall = wallSeconds();
    bool lateEpisode = false;
    while (waitForWork())
    {
        std::unique_lock<std::mutex> guard (lock);
        if (seekPending)
        {
            const double target = seekTarget;
            // Cleared before decoding, so a newer seek can set it again. The callback then reports
            // that, and the completion below is left to the newest seek.
            seekPending = false;
            const double tolerance = 0.5 * frameSeconds;
            guard.unlock();
            const bool found = d.seekTo (juce::jmax (0.0, target - timeOffset), tolerance, stopRequested, [this] {
                const std::lock_guard<std::mutex> inner (lock);
                return seekPending || stopRequested.load();
            });
            if (found)
            {
                presentNext();
                lastPresentWall = wallSeconds();
            }
            guard.lock();
            if (! seekPending)
            {
                seeking = false;
                clock.position = target;
                // Counting from this moment keeps the time spent on the seek out of the media
                // clock.
                clock.since = wallSeconds();
                clock.running = playWanted && ! ended;
                signals.count (VideoEvent::seeked);
            }
            continue;
        }
        if (rescalePending)
        {
            rescalePending = false;
            guard.unlock();
            if (d.hasLast)
                publish (d.scale (d.last, destinationSize()));
            continue;
        }

        // Playing.
        if (! d.hasNext && ! d.atEnd)
        {
            guard.unlock();
            const int result = d.decodeNext (stopRequested);
            if (result < 0 && ! stopRequested.load())
                d.atEnd = true;
            continue;
        }
        const double now = clock.now (wallSeconds());
        if (d.hasNext)
        {
            const double due = d.nextTime + timeOffset;
            // A frame due within 2 ms is shown now. Longer waits release the lock and last at most
            // 50 ms; waking early does no harm, since the loop works out the time again.
            if (due > now + 0.002)
            {
                wake.wait_for (guard, std::chrono::duration<double> (juce::jmin (due - now, 0.05)));
                continue;
            }
            const double lateness = now - due;
            guard.unlock();
            const bool late = lateness > frameSeconds;
            if (late && ! lateEpisode)
                signals.count (VideoEvent::waiting);
            lateEpisode = late;
            // A late frame is dropped only if a picture was shown in the last 0.1 s, so the view
            // keeps moving when decoding lags. At 30 frames a second, a frame 50 ms late is
            // dropped 30 ms after the last picture but shown after 120 ms.
            if (late && wallSeconds() - lastPresentWall < 0.1)
            {
                d.hasNext = false;
                const std::lock_guard<std::mutex> relock (lock);
                dropped += 1.0;
                continue;
            }
            presentNext();
            lastPresentWall = wallSeconds();
            const std::lock_guard<std::mutex> relock (lock);
            presented += 1.0;
            latenessSum += lateness;
            latenessSquares += lateness * lateness;
            continue;
        }
        // The stream ended: the clock runs out the last frame, then stops.
        const double end = (d.lastTime >= 0.0 ? d.lastTime + frameSeconds : 0.0) + timeOffset;
        if (now < end)
        {
            wake.wait_for (guard, std::chrono::duration<double> (juce::jmin (end - now, 0.05)));
            continue;
        }
        // As a media element does at its end: ended, and paused.
        ended = true;
        playWanted = false;
        // An end noticed late is pulled back: now at 10.03 with duration and end at 10.0 gives
        // 10.0. An unknown duration is NaN and leaves now as it is.
        clock.position = std::isfinite (durationSeconds) ? juce::jmin (now, juce::jmax (durationSeconds, end)) : now;
        clock.running = false;
        signals.count (VideoEvent::ended);
    }
}

void FfmpegVideoBackend::play()
{
    const std::lock_guard<std::mutex> guard (lock);
    if (playWanted && ! ended)
        return;
    if (ended)
    {
        // Playing an ended video starts it again from its first frame.
        ended = false;
        seekPending = seeking = true;
        seekTarget = timeOffset;
        clock.position = timeOffset;
        signals.count (VideoEvent::seeking);
    }
    playWanted = true;
    clock.since = wallSeconds();
    // During a seek the clock stands; the worker starts it when the seek completes.
    clock.running = ! seeking;
    signals.count (VideoEvent::playing);
    wake.notify_all();
}

void FfmpegVideoBackend::pause()
{
    const std::lock_guard<std::mutex> guard (lock);
    if (! playWanted)
        return;
    // The position must be taken before running is cleared, since a stopped clock returns its old
    // position: started at 2.0 and run for 1.5 s, it gives 3.5.
    clock.position = clock.now (wallSeconds());
    clock.running = false;
    playWanted = false;
    wake.notify_all();
}

// The clock jumps to the target at once and stands there until the worker has finished. A seek
// made while the file is still opening stays pending until the loop starts.
void FfmpegVideoBackend::seek (double engineSeconds)
{
    const std::lock_guard<std::mutex> guard (lock);
    seekTarget = engineSeconds;
    seekPending = seeking = true;
    ended = false;
    clock.position = engineSeconds;
    clock.running = false;
    signals.count (VideoEvent::seeking);
    wake.notify_all();
}

bool FfmpegVideoBackend::isPaused() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return ! playWanted;
}

bool FfmpegVideoBackend::isEnded() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return ended;
}

bool FfmpegVideoBackend::isSeeking() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return seeking;
}

int FfmpegVideoBackend::readyState() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return state;
}

double FfmpegVideoBackend::currentTime() const
{
    const std::lock_guard<std::mutex> guard (lock);
    const double now = clock.now (wallSeconds());
    // The clock can run a little past the duration before the worker stops it, so the result is
    // capped; an unknown or zero duration caps nothing.
    return std::isfinite (durationSeconds) && durationSeconds > 0.0 ? juce::jmin (now, durationSeconds) : now;
}

double FfmpegVideoBackend::duration() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return durationSeconds;
}

juce::Point<int> FfmpegVideoBackend::nativeSize() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return native;
}

double FfmpegVideoBackend::statistic (int id) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const double n = presented;
    switch (id)
    {
        case 0:
            return presented;
        case 1:
            return dropped;
        case 5:
        {
            if (n < 2.0)
                return 0.0;
            const double mean = latenessSum / n;
            // Standard deviation from the running sums: lateness 0.01 and 0.03 gives sqrt (0.0005
            // - 0.0004) = 0.01. Rounding can push the difference below zero, hence the floor.
            return std::sqrt (juce::jmax (0.0, latenessSquares / n - mean * mean));
        }
        case 7:
            return n > 0.0 ? latenessSum / n : 0.0;
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
}

void FfmpegVideoBackend::setDestinationSize (int width, int height)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (width == destinationWidth && height == destinationHeight)
        return;
    destinationWidth = width;
    destinationHeight = height;
    // Makes the worker rescale the last frame even when paused. A size below 1 selects the native
    // size.
    rescalePending = true;
    wake.notify_all();
}

juce::Image FfmpegVideoBackend::currentPicture() const
{
    const std::lock_guard<std::mutex> guard (pictureLock);
    return picture;
}

std::uint32_t FfmpegVideoBackend::pictureSerial() const
{
    return serial.load();
}
} // namespace glimmerkey::windows
