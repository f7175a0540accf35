#pragma once

#include "windows/video/media/VideoBackend.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace glimmerkey::windows
{
struct VideoFrameDecoder;

/** The video engine on Debian's FFmpeg libraries: one thread per loaded file demuxes and decodes
    the first video stream, keeps the media clock (rate 1.0 from the moment play starts), presents
    each frame when its time comes (a frame more than one frame late is dropped), scales it to the
    destination size as a BGRA picture, and serves seeks, newest first, by decoding forward from
    the key frame before the target to the first frame within half a frame of it. The sound of the
    video is not played. */
class FfmpegVideoBackend final : public VideoBackend
{
public:
    FfmpegVideoBackend();
    ~FfmpegVideoBackend() override;

    juce::String load (const juce::File& file, double timeOffset) override;
    void shutdown() override;

    void play() override;
    void pause() override;
    void seek (double engineSeconds) override;
    void setMuted (bool) override {}
    bool isPaused() const override;
    bool isEnded() const override;
    bool isSeeking() const override;
    int readyState() const override;
    double currentTime() const override;
    double duration() const override;
    juce::Point<int> nativeSize() const override;
    double statistic (int id) const override;
    void setDestinationSize (int width, int height) override;
    juce::Image currentPicture() const override;
    std::uint32_t pictureSerial() const override;

    /** Reads the first bytes of `file`: empty when it looks like a video of an allowed container,
        else the failure text. Only regular files are read. */
    static juce::String sniff (const juce::File& file);


private:
    /** The media clock: where it stood when it last started or stopped, and since when it runs. */
    struct Clock
    {
        double position = 0.0;
        double since = 0.0;
        bool running = false;
        double now (double wallSeconds) const { return running ? position + (wallSeconds - since) : position; }
    };

    void run (juce::File file);
    bool waitForWork();
    static double wallSeconds();

    std::unique_ptr<VideoFrameDecoder> decoder;
    std::thread worker;
    std::atomic<bool> stopRequested { false };

    mutable std::mutex lock;
    std::condition_variable wake;
    Clock clock;
    bool playWanted = false, ended = false, seeking = false, seekPending = false, rescalePending = false;
    double seekTarget = 0.0;
    int destinationWidth = 0, destinationHeight = 0;
    double timeOffset = 0.0;
    double durationSeconds = std::numeric_limits<double>::quiet_NaN();
    double frameSeconds = 1.0 / 30.0;
    int state = 0;
    juce::Point<int> native;
    double presented = 0.0, dropped = 0.0, latenessSum = 0.0, latenessSquares = 0.0;

    mutable std::mutex pictureLock;
    juce::Image picture;
    std::atomic<std::uint32_t> serial { 0 };

};
} // namespace glimmerkey::windows
