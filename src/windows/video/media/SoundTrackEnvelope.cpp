/*
 * Builds a fixed-length peak strip from a file's best audio stream and looks up a video's frame
 * rate. The decoder helper fetches one frame, converts it to floats and then reads peaks from
 * them, so its calls must run in that order. The track's duration picks between seeking to each
 * bin and decoding straight through, where every sample is placed by its own time. Failures before
 * decoding leave a status text and an empty strip, while a seek or read that fails midway keeps
 * the bins already filled.
 */
#include "windows/video/media/SoundTrackEnvelope.h"

#include "windows/video/media/MediaInput.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <cmath>

namespace glimmerkey::windows
{
namespace
{
bool cancelled (const std::atomic<bool>* cancel)
{
    return cancel != nullptr && cancel->load();
}

/** The audio decoder of one stream with its conversion to interleaved float. */
struct AudioDecoder
{
    AVCodecContext* codec = nullptr;
    SwrContext* converter = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    std::vector<float> converted;
    int channels = 1;

    // FFmpeg's free functions accept null pointers, so this also cleans up after an open that
    // stopped halfway.
    ~AudioDecoder()
    {
        av_frame_free (&frame);
        av_packet_free (&packet);
        swr_free (&converter);
        avcodec_free_context (&codec);
    }

    /** 0 when ready, else the FFmpeg error (`converterFailed` tells which step refused). */
    int open (const AVStream& stream, bool& converterFailed)
    {
        converterFailed = false;
        const AVCodec* found = avcodec_find_decoder (stream.codecpar->codec_id);
        if (found == nullptr)
            return AVERROR_DECODER_NOT_FOUND;
        codec = avcodec_alloc_context3 (found);
        if (codec == nullptr)
            return AVERROR (ENOMEM);
        int result = avcodec_parameters_to_context (codec, stream.codecpar);
        if (result >= 0)
            result = avcodec_open2 (codec, found, nullptr);
        if (result < 0)
            return result;
        channels = juce::jmax (1, codec->ch_layout.nb_channels);
        // Set before the converter steps and cleared after them, so a failure in between is blamed
        // on the converter and not on the codec.
        converterFailed = true;
        // Input and output share layout and rate, so only the sample format changes and convert
        // can size its buffer by the input count.
        result = swr_alloc_set_opts2 (&converter, &codec->ch_layout, AV_SAMPLE_FMT_FLT, codec->sample_rate, &codec->ch_layout,
                                      codec->sample_fmt, codec->sample_rate, 0, nullptr);
        if (result >= 0)
            result = swr_init (converter);
        if (result < 0)
            return result;
        converterFailed = false;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return packet != nullptr && frame != nullptr ? 0 : AVERROR (ENOMEM);
    }

    /** The next decoded frame of stream `index` into `frame`: 1, 0 at the end, negative on a
        read failure. */
    int next (AVFormatContext* format, int index, const std::atomic<bool>* cancel)
    {
        // The count starts afresh on each call: 64 decoder errors are passed over by feeding more
        // packets, and the 65th is returned.
        for (int errors = 0; ! cancelled (cancel);)
        {
            const int received = avcodec_receive_frame (codec, frame);
            if (received == 0)
                return 1;
            if (received == AVERROR_EOF)
                return 0;
            if (received != AVERROR (EAGAIN) && ++errors > 64)
                return received;
            const int read = av_read_frame (format, packet);
            if (read < 0)
            {
                if (read != AVERROR_EOF)
                    return read;
                // A null packet starts draining, so frames the decoder still holds come out before
                // it reports its end.
                avcodec_send_packet (codec, nullptr);
                continue;
            }
            if (packet->stream_index == index)
                avcodec_send_packet (codec, packet);
            av_packet_unref (packet);
        }
        // Negative, so callers that stop on zero or less also stop on cancelling.
        return AVERROR_EXIT;
    }

    /** The frame's samples as interleaved float; the number of sample frames. */
    int convert()
    {
        const int count = frame->nb_samples;
        if (count <= 0)
            return 0;
        converted.resize ((size_t) count * (size_t) channels);
        auto* out = reinterpret_cast<std::uint8_t*> (converted.data());
        const int made = swr_convert (converter, &out, count, (const std::uint8_t**) frame->extended_data, count);
        return juce::jmax (0, made);
    }

    // Valid only for indexes below the count the last convert returned. Decoded floats may pass
    // full scale, hence the cap at 1.
    float framePeak (int sampleFrame) const
    {
        float peak = 0.0f;
        const float* values = converted.data() + (size_t) sampleFrame * (size_t) channels;
        for (int c = 0; c < channels; ++c)
            peak = juce::jmax (peak, std::abs (values[c]));
        return juce::jmin (peak, 1.0f);
    }
};

double streamDuration (const AVFormatContext& format, const AVStream& stream)
{
    // A stream duration of 2880000 at a time base of 1/48000 is 60 s; the container's fallback
    // counts in AV_TIME_BASE units instead.
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return (double) stream.duration * av_q2d (stream.time_base);
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return (double) format.duration / AV_TIME_BASE;
    return 0.0;
}
} // namespace

int SoundTrackEnvelope::binOf (double seconds, double duration) noexcept
{
    if (! (duration > 0.0) || ! std::isfinite (seconds))
        return 0;
    const double bin = std::floor (seconds / duration * bins);
    // In a 60 s track, 30 s falls in bin 600; 60 s gives 1200 and is clamped to 1199, and negative
    // times go to 0.
    return (int) juce::jlimit (0.0, (double) bins - 1.0, bin);
}

std::vector<float> SoundTrackEnvelope::decode (const juce::File& file, double& duration, SharedStatusText& status,
                                               const std::atomic<bool>* cancel)
{
    std::vector<float> envelope;
    duration = 0.0;
    MediaInput input;
    const int opened = input.open (file, cancel);
    if (opened < 0)
    {
        // An interrupted read comes back as an error too, so the flag is asked first to tell the
        // two apart.
        status.set (cancelled (cancel) ? juce::String ("cancelled") : "could not read the file " + hexResult (opened));
        return envelope;
    }
    auto* format = input.context();
    const int index = av_find_best_stream (format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
    {
        status.set ("no sound track in this file");
        return envelope;
    }
    const auto& stream = *format->streams[index];
    // Set before the decoder opens, so the caller gets the length even when the codec is refused.
    duration = streamDuration (*format, stream);

    AudioDecoder decoder;
    bool converterFailed = false;
    if (const int result = decoder.open (stream, converterFailed); result < 0)
    {
        status.set ((converterFailed ? "audio output type refused " : "the sound track's codec is not supported ") + hexResult (result));
        return envelope;
    }
    if (! (duration > 0.0))
    {
        status.set ("no duration from the source");
        return envelope;
    }

    envelope.assign ((size_t) bins, 0.0f);
    const double timeBase = av_q2d (stream.time_base);
    const std::int64_t start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    auto stopForCancel = [&] {
        status.set ("cancelled");
        envelope.clear();
    };

    if (seeksPerBin (duration))
    {
        for (int i = 0; i < bins; ++i)
        {
            if (cancelled (cancel))
            {
                stopForCancel();
                break;
            }
            // In a 600 s track, bin 600 starts at 300 s; with a time base of 1/48000 that is
            // 14400000 units past the stream's start.
            const auto stamp = start + (std::int64_t) ((double) i / bins * duration / timeBase);
            if (av_seek_frame (format, index, stamp, AVSEEK_FLAG_BACKWARD) < 0)
                break;
            // Drops frames left from the previous position and lets a decoder that reached its end
            // take packets again.
            avcodec_flush_buffers (decoder.codec);
            float peak = 0.0f;
            for (int read = 0; read < 3; ++read)
            {
                if (decoder.next (format, index, cancel) <= 0)
                    break;
                const int frames = decoder.convert();
                for (int j = 0; j < frames; ++j)
                    peak = juce::jmax (peak, decoder.framePeak (j));
            }
            // Cancelling inside next ends the inner loop early, so the peak may be partial and
            // must not be stored.
            if (cancelled (cancel))
            {
                stopForCancel();
                break;
            }
            envelope[(size_t) i] = peak;
        }
    }
    else
    {
        // At least 1 to avoid dividing by zero, and a double so that j / rate keeps its fraction:
        // sample 480 at 48 kHz is 0.01 s into the frame.
        const double rate = juce::jmax (1, decoder.codec->sample_rate);
        for (int decoded = 0; decoded < maxSequentialFrames; ++decoded)
        {
            if (cancelled (cancel))
            {
                stopForCancel();
                break;
            }
            if (decoder.next (format, index, cancel) <= 0)
            {
                if (cancelled (cancel))
                    stopForCancel();
                break;
            }
            const auto stamp = decoder.frame->best_effort_timestamp != AV_NOPTS_VALUE ? decoder.frame->best_effort_timestamp
                                                                                      : decoder.frame->pts;
            const double t = stamp == AV_NOPTS_VALUE ? 0.0 : (double) (stamp - start) * timeBase;
            const int frames = decoder.convert();
            for (int j = 0; j < frames; ++j)
            {
                // A frame can straddle two bins, so the bin is looked up per sample.
                auto& bin = envelope[(size_t) binOf (t + j / rate, duration)];
                bin = juce::jmax (bin, decoder.framePeak (j));
            }
        }
    }

    if (! envelope.empty() && std::any_of (envelope.begin(), envelope.end(), [] (float v) { return v > silentBelow; }))
        return envelope;
    // Keeps an earlier text such as the one for cancelling, which also arrives here with an empty
    // envelope.
    if (status.isEmpty())
        status.set ("audio decoded but silent");
    envelope.clear();
    return envelope;
}

double SoundTrackEnvelope::queryFrameRate (const juce::File& file, const std::atomic<bool>* cancel)
{
    MediaInput input;
    if (input.open (file, cancel) < 0)
        return 0.0;
    const int index = av_find_best_stream (input.context(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return 0.0;
    // The stream belongs to input, so the rate is read before its destructor closes the file.
    return nominalFrameRate (*input.context()->streams[index]);
}
} // namespace glimmerkey::windows
