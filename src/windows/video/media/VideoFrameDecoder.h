#pragma once

#include "windows/video/media/MediaInput.h"

#include <juce_graphics/juce_graphics.h>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace glimmerkey::windows
{
/** The decoder's threads: at most four, at least one. */
int videoDecoderThreads();

namespace videodecoding
{
/** The largest picture the engine takes (a file may claim any size). */
constexpr int maxSide = 16384;
constexpr double maxPixels = 8192.0 * 8192.0;
/** Decode errors in a row after which the stream counts as ended. */
constexpr int maxErrorsInARow = 64;
/** Frames within this distance ahead are reached by decoding on instead of seeking back. */
constexpr double decodeOnWithin = 1.0;
} // namespace videodecoding

/** The decoding side of the video engine: the first video stream of a file opened through
    MediaInput, decoded frame by frame (with the decoder's own threads), with the frame decoded
    next, the frame shown last, frame-accurate seeking (back to the key frame before the target,
    or on from the current frame when the target lies just ahead) and scaling into BGRA pictures
    from a small pool. Used by one thread at a time. */
struct VideoFrameDecoder
{
    MediaInput input;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* scratch = nullptr;
    AVFrame* next = nullptr; ///< decoded, not yet presented
    AVFrame* last = nullptr; ///< presented last (scaled again when the size changes)
    int streamIndex = -1;
    AVRational timeBase { 1, 1 };
    std::int64_t startPts = 0;
    bool hasNext = false, hasLast = false, draining = false, atEnd = false;
    double nextTime = 0.0, lastTime = -1.0, lastDecodedTime = -1.0;
    double frameSeconds = 1.0 / 30.0;
    std::vector<juce::Image> pool;

    ~VideoFrameDecoder()
    {
        av_frame_free (&scratch);
        av_frame_free (&next);
        av_frame_free (&last);
        av_packet_free (&packet);
        avcodec_free_context (&codec);
        sws_freeContext (scaler);
    }

    /** 0 when the first video stream is ready to decode, else the window's error code. */
    int open (const juce::File& file, const std::atomic<bool>* stop)
    {
        const int opened = input.open (file, stop);
        if (opened < 0)
            return openErrorCode (opened);
        auto* format = input.context();
        streamIndex = av_find_best_stream (format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (streamIndex < 0)
            return 4;
        auto* stream = format->streams[streamIndex];
        const auto* parameters = stream->codecpar;
        if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > videodecoding::maxSide || parameters->height > videodecoding::maxSide
            || (double) parameters->width * parameters->height > videodecoding::maxPixels)
            return 4;
        const AVCodec* found = avcodec_find_decoder (parameters->codec_id);
        if (found == nullptr)
            return 3;
        codec = avcodec_alloc_context3 (found);
        if (codec == nullptr || avcodec_parameters_to_context (codec, parameters) < 0)
            return 3;
        codec->thread_count = videoDecoderThreads();
        codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        if (avcodec_open2 (codec, found, nullptr) < 0)
            return 3;
        packet = av_packet_alloc();
        scratch = av_frame_alloc();
        next = av_frame_alloc();
        last = av_frame_alloc();
        if (packet == nullptr || scratch == nullptr || next == nullptr || last == nullptr)
            return 3;
        timeBase = stream->time_base.num > 0 && stream->time_base.den > 0 ? stream->time_base : AVRational { 1, 90000 };
        startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        if (const double fps = nominalFrameRate (*stream); fps > 0.0)
            frameSeconds = 1.0 / fps;
        return 0;
    }

    juce::Point<int> nativeSize() const
    {
        const auto* parameters = input.context()->streams[streamIndex]->codecpar;
        auto aspect = parameters->sample_aspect_ratio;
        int width = parameters->width;
        if (aspect.num > 0 && aspect.den > 0 && aspect.num != aspect.den)
            width = juce::jlimit (1, videodecoding::maxSide, (int) std::lround (width * av_q2d (aspect)));
        return { width, parameters->height };
    }

    /** Seconds of presentation time (from the stream's start). */
    double durationSeconds() const
    {
        const auto* format = input.context();
        const auto* stream = format->streams[streamIndex];
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            return (double) stream->duration * av_q2d (timeBase);
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            return (double) format->duration / AV_TIME_BASE;
        return std::numeric_limits<double>::quiet_NaN();
    }

    double timeOf (const AVFrame* frame) const
    {
        const auto stamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
        if (stamp == AV_NOPTS_VALUE)
            return lastDecodedTime < 0.0 ? 0.0 : lastDecodedTime + frameSeconds;
        return (double) (stamp - startPts) * av_q2d (timeBase);
    }

    /** Decodes the next frame into `next`: 1 with a frame, 0 at the end of the stream, or a
        negative error when reading fails. */
    int decodeNext (const std::atomic<bool>& stop)
    {
        int errorsInARow = 0;
        while (! stop.load())
        {
            const int received = avcodec_receive_frame (codec, scratch);
            if (received == 0)
            {
                av_frame_unref (next);
                av_frame_move_ref (next, scratch);
                nextTime = timeOf (next);
                lastDecodedTime = nextTime;
                hasNext = true;
                return 1;
            }
            if (received == AVERROR_EOF)
            {
                atEnd = true;
                return 0;
            }
            if (received != AVERROR (EAGAIN))
            {
                if (++errorsInARow > videodecoding::maxErrorsInARow)
                    return received;
                continue;
            }
            if (draining)
            {
                atEnd = true;
                return 0;
            }
            const int read = av_read_frame (input.context(), packet);
            if (read < 0)
            {
                if (read != AVERROR_EOF && stop.load())
                    return read;
                draining = true;
                avcodec_send_packet (codec, nullptr);
                continue;
            }
            if (packet->stream_index == streamIndex)
            {
                const int sent = avcodec_send_packet (codec, packet);
                if (sent < 0 && sent != AVERROR (EAGAIN) && ++errorsInARow > videodecoding::maxErrorsInARow)
                {
                    av_packet_unref (packet);
                    return sent;
                }
            }
            av_packet_unref (packet);
        }
        return AVERROR_EXIT;
    }

    /** Goes to `seconds` (from the stream's start): afterwards `next` holds the first frame within
        `tolerance` of it, or the last frame of the stream. False when it gave up (`abandon`). */
    bool seekTo (double seconds, double tolerance, const std::atomic<bool>& stop, const std::function<bool()>& abandon)
    {
        // The frame on screen, or the one decoded next, may already be the answer.
        if (hasLast && lastTime >= seconds - tolerance && lastTime <= seconds + tolerance)
        {
            av_frame_unref (next);
            av_frame_ref (next, last);
            nextTime = lastTime;
            hasNext = true;
            return true;
        }
        if (hasNext && nextTime >= seconds - tolerance && nextTime <= seconds + tolerance)
            return true;
        const bool ahead = hasLast && ! atEnd && lastDecodedTime >= 0.0 && seconds - tolerance > lastDecodedTime
                           && seconds - lastDecodedTime < videodecoding::decodeOnWithin;
        if (! ahead)
        {
            const auto stamp = startPts + (std::int64_t) std::floor (seconds / av_q2d (timeBase));
            if (av_seek_frame (input.context(), streamIndex, stamp, AVSEEK_FLAG_BACKWARD) < 0)
                avformat_seek_file (input.context(), streamIndex, std::numeric_limits<std::int64_t>::min(), stamp, stamp, 0);
            avcodec_flush_buffers (codec);
            draining = false;
            atEnd = false;
            lastDecodedTime = -1.0;
        }
        hasNext = false;
        bool kept = false;
        for (;;)
        {
            if (abandon())
                return false;
            const int result = decodeNext (stop);
            if (result <= 0)
                break;
            kept = true;
            if (nextTime >= seconds - tolerance)
                return true;
            // Keep the newest frame before the target: at the stream's end it is the one to show.
            av_frame_unref (last);
            av_frame_move_ref (last, next);
            lastTime = nextTime;
            hasLast = true;
            hasNext = false;
        }
        if (! kept && ! hasLast)
            return false;
        if (! hasNext && hasLast)
        {
            av_frame_unref (next);
            av_frame_ref (next, last);
            nextTime = lastTime;
            hasNext = true;
        }
        return hasNext;
    }

    /** Scales `frame` into a picture of `size` (a free one of the pool, or a new one). */
    juce::Image scale (const AVFrame* frame, juce::Point<int> size)
    {
        juce::Image target;
        for (auto& image : pool)
            if (image.getWidth() == size.x && image.getHeight() == size.y && image.getReferenceCount() == 1)
            {
                target = image;
                break;
            }
        if (target.isNull())
        {
            pool.erase (std::remove_if (pool.begin(), pool.end(),
                                        [&] (const juce::Image& image) {
                                            return image.getReferenceCount() == 1
                                                   && (image.getWidth() != size.x || image.getHeight() != size.y);
                                        }),
                        pool.end());
            target = juce::Image (juce::Image::ARGB, size.x, size.y, false, juce::SoftwareImageType());
            if (pool.size() < 6)
                pool.push_back (target);
        }
        scaler = sws_getCachedContext (scaler, frame->width, frame->height, (AVPixelFormat) frame->format, size.x, size.y,
                                       AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler == nullptr)
            return {};
        juce::Image::BitmapData pixels (target, juce::Image::BitmapData::writeOnly);
        std::uint8_t* planes[4] = { pixels.data, nullptr, nullptr, nullptr };
        int strides[4] = { pixels.lineStride, 0, 0, 0 };
        sws_scale (scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        return target;
    }
};

} // namespace glimmerkey::windows
