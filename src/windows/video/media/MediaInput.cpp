/*
 * Opens video files through FFmpeg and turns its error and frame-rate values into what callers act
 * on. An open drops any earlier context, checks the file, then probes it under restricted options,
 * leaving a context only on success. The stop flag stored on the way is polled by the interrupt
 * callback for as long as that context lives.
 */
#include "windows/video/media/MediaInput.h"

#include "windows/video/media/VideoFileChecks.h"

extern "C"
{
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <cerrno>

namespace glimmerkey::windows
{
MediaInput::~MediaInput()
{
    close();
}

const char* MediaInput::allowedFormats() noexcept
{
    return "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
}

int MediaInput::interrupted (void* opaque)
{
    const auto* input = static_cast<const MediaInput*> (opaque);
    // A null flag never interrupts; a nonzero result makes FFmpeg abandon the blocking call with
    // an error.
    return input->stopFlag != nullptr && input->stopFlag->load (std::memory_order_relaxed) ? 1 : 0;
}

int MediaInput::open (const juce::File& file, const std::atomic<bool>* stop)
{
    // A broken file makes the decoders complain on every frame; the window says what matters.
    static const bool quiet = [] {
        av_log_set_level (AV_LOG_FATAL);
        return true;
    }();
    juce::ignoreUnused (quiet);
    close();
    stopFlag = stop;
    if (! file.existsAsFile())
        return AVERROR (ENOENT);
    if (! isReadableRegularFile (file))
        return AVERROR (EACCES);

    format = avformat_alloc_context();
    if (format == nullptr)
        return AVERROR (ENOMEM);
    format->interrupt_callback.callback = &MediaInput::interrupted;
    // FFmpeg keeps this raw pointer, so the object must stay in place while the context is open.
    format->interrupt_callback.opaque = this;

    AVDictionary* options = nullptr;
    av_dict_set (&options, "protocol_whitelist", "file", 0);
    av_dict_set (&options, "format_whitelist", allowedFormats(), 0);
    // The explicit prefix keeps a colon in the path from being parsed as a protocol name.
    const auto url = "file:" + file.getFullPathName();
    int result = avformat_open_input (&format, url.toRawUTF8(), nullptr, &options);
    av_dict_free (&options);
    if (result < 0)
    {
        format = nullptr; // freed by avformat_open_input on failure
        return result;
    }
    result = avformat_find_stream_info (format, nullptr);
    if (result < 0)
    {
        close();
        return result;
    }
    return 0;
}

void MediaInput::close()
{
    if (format != nullptr)
        avformat_close_input (&format);
    format = nullptr;
}

juce::String hexResult (int error)
{
    // Going through uint32_t stops sign extension: -2 gives (0xfffffffe), not sixteen digits.
    return "(0x" + juce::String::toHexString ((juce::int64) (std::uint32_t) error) + ")";
}

double nominalFrameRate (const AVStream& stream)
{
    for (const auto rate : { stream.r_frame_rate, stream.avg_frame_rate })
        if (rate.num > 0 && rate.den > 0)
        {
            // 30000/1001 gives 29.97 and is kept; 90000/1 is rejected and the average is tried.
            const double fps = av_q2d (rate);
            if (fps > 1.0 && fps < 1000.0)
                return fps;
        }
    return 0.0;
}

int openErrorCode (int error)
{
    if (error == AVERROR_EXIT)
        return 1;
    if (error == AVERROR (ENOENT) || error == AVERROR (EACCES) || error == AVERROR (EIO) || error == AVERROR (EPERM)
        || error == AVERROR (EISDIR))
        return 2;
    return 4;
}
} // namespace glimmerkey::windows
