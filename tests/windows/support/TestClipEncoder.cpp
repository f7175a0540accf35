/*
 * Encodes one clip in a single pass: write picks the muxer, opens the requested encoders, writes
 * the header, then feeds in a 440 Hz tone followed by numbered pictures, and ends with the
 * trailer. A ClipEncoding holds the libav objects for the whole run, and its drain moves finished
 * packets from an encoder to the muxer after each frame sent. frameNumberOf reads back the bar
 * pattern that write paints, so a change to the layout or levels of the bars must be made in both.
 */
#include "windows/support/TestClipEncoder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <cmath>

namespace glimmerkey::test
{
namespace
{
// Releases the libav objects on whichever return leaves write. The two stream pointers are only
// borrowed: they belong to format and go with it.
struct ClipEncoding
{
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~ClipEncoding()
    {
        // These free functions accept a null pointer, so an encode that stopped halfway can be
        // torn down the same way as a complete one.
        av_frame_free (&frame);
        av_packet_free (&packet);
        avcodec_free_context (&video);
        avcodec_free_context (&audio);
        if (format != nullptr)
        {
            // avformat_free_context does not close the output handle, so it is closed first, while
            // format is still there to reach it.
            if (format->pb != nullptr)
                avio_closep (&format->pb);
            avformat_free_context (format);
        }
    }

    // Empties the encoder into the muxer. EAGAIN means it wants another frame and EOF that a flush
    // has finished; both count as success here, and any other negative code goes back to the
    // caller.
    int drain (AVCodecContext* codec, AVStream* stream)
    {
        for (;;)
        {
            const int r = avcodec_receive_packet (codec, packet);
            if (r == AVERROR (EAGAIN) || r == AVERROR_EOF)
                return 0;
            if (r < 0)
                return r;
            // The encoder stamps packets in its own time base, while avformat_write_header may
            // have given the stream another. With 1/30 and 1/15360, a pts of 3 becomes 1536;
            // without this the clip would run at the wrong speed.
            av_packet_rescale_ts (packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's reference and leaves it blank, so the same packet
            // can be reused on the next round.
            const int w = av_interleaved_write_frame (format, packet);
            if (w < 0)
                return w;
        }
    }
};

juce::String encoderErrorText (int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror (code, text, sizeof (text));
    return text;
}
} // namespace

bool TestClip::write (const juce::File& file, juce::String& error) const
{
    // The log level is global to the process, so this also quiets FFmpeg for whatever runs after
    // the clip is written.
    av_log_set_level (AV_LOG_FATAL);
    ClipEncoding e;
    const auto path = file.getFullPathName();
    if (avformat_alloc_output_context2 (&e.format, nullptr, container.toRawUTF8(), path.toRawUTF8()) < 0 || e.format == nullptr)
    {
        error = "no muxer " + container;
        return false;
    }
    e.packet = av_packet_alloc();
    e.frame = av_frame_alloc();

    if (videoCodec.isNotEmpty())
    {
        const AVCodec* codec = avcodec_find_encoder_by_name (videoCodec.toRawUTF8());
        if (codec == nullptr)
        {
            error = "no encoder " + videoCodec;
            return false;
        }
        e.videoStream = avformat_new_stream (e.format, nullptr);
        e.video = avcodec_alloc_context3 (codec);
        e.video->width = width;
        e.video->height = height;
        // One tick per frame, which lets the frame index serve directly as the pts.
        e.video->time_base = { 1, fps };
        e.video->framerate = { fps, 1 };
        e.video->gop_size = gop;
        e.video->max_b_frames = bFrames;
        // Both formats are planar 4:2:0, so the one painting loop below serves either. Only the
        // range differs, and the bar levels 16 and 235 stay far apart in both.
        e.video->pix_fmt = videoCodec == "mjpeg" ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
        if (videoCodec == "libx264")
        {
            // ultrafast and zerolatency are x264 settings without B-frames, so a clip that asks
            // for them gets veryfast and film instead. The option holds one string, so the later
            // tune replaces the earlier, and it has to be set before avcodec_open2 reads it.
            av_opt_set (e.video->priv_data, "preset", bFrames > 0 ? "veryfast" : "ultrafast", 0);
            av_opt_set (e.video->priv_data, "tune", "zerolatency", 0);
            if (bFrames > 0)
                av_opt_set (e.video->priv_data, "tune", "film", 0);
        }
        // Containers such as MP4 keep the codec headers once in the file header rather than in the
        // stream. The encoder must know this before it is opened.
        if (e.format->oformat->flags & AVFMT_GLOBALHEADER)
            e.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int r = avcodec_open2 (e.video, codec, nullptr);
        if (r < 0)
        {
            error = "video encoder: " + encoderErrorText (r);
            return false;
        }
        // Copied only after opening, because the encoder creates its extradata then and the muxer
        // needs it for the header.
        avcodec_parameters_from_context (e.videoStream->codecpar, e.video);
        e.videoStream->time_base = e.video->time_base;
    }
    if (audioCodec.isNotEmpty())
    {
        const AVCodec* codec = avcodec_find_encoder_by_name (audioCodec.toRawUTF8());
        if (codec == nullptr)
        {
            error = "no encoder " + audioCodec;
            return false;
        }
        e.audioStream = avformat_new_stream (e.format, nullptr);
        e.audio = avcodec_alloc_context3 (codec);
        e.audio->sample_rate = sampleRate;
        // The sample loop below writes just these two formats. With one channel, plane 0 holds all
        // the sound in both the planar and the interleaved one.
        e.audio->sample_fmt = audioCodec == "aac" ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        av_channel_layout_copy (&e.audio->ch_layout, &mono);
        e.audio->time_base = { 1, sampleRate };
        e.audio->bit_rate = 64000;
        if (e.format->oformat->flags & AVFMT_GLOBALHEADER)
            e.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int r = avcodec_open2 (e.audio, codec, nullptr);
        if (r < 0)
        {
            error = "audio encoder: " + encoderErrorText (r);
            return false;
        }
        avcodec_parameters_from_context (e.audioStream->codecpar, e.audio);
        e.audioStream->time_base = e.audio->time_base;
    }

    // The file is created only after the encoders have accepted their settings, so a refusal above
    // leaves nothing on disk.
    int r = avio_open (&e.format->pb, path.toRawUTF8(), AVIO_FLAG_WRITE);
    if (r >= 0)
        r = avformat_write_header (e.format, nullptr);
    if (r < 0)
    {
        error = "header: " + encoderErrorText (r);
        return false;
    }

    // Sound first (it is short work), interleaved by the muxer.
    if (e.audio != nullptr)
    {
        // Without an explicit length the sound matches the pictures: 30 frames at 30 fps give 1.0
        // s, or 48000 samples at 48 kHz.
        const double seconds = audioSeconds > 0.0 ? audioSeconds : (double) frames / fps;
        const std::int64_t total = (std::int64_t) std::llround (seconds * sampleRate);
        // PCM encoders report a frame size of 0 because they take any length. With chunks of 1024,
        // 48000 samples make 46 full chunks and a last one of 896.
        const int chunk = e.audio->frame_size > 0 ? e.audio->frame_size : 1024;
        for (std::int64_t done = 0; done < total; done += chunk)
        {
            // Unref drops the old buffer and resets the fields, so format, layout and rate are set
            // again each time. A new buffer is needed because the encoder may still hold a
            // reference to the previous one.
            av_frame_unref (e.frame);
            e.frame->nb_samples = (int) std::min<std::int64_t> (chunk, total - done);
            e.frame->format = e.audio->sample_fmt;
            av_channel_layout_copy (&e.frame->ch_layout, &e.audio->ch_layout);
            e.frame->sample_rate = sampleRate;
            if (av_frame_get_buffer (e.frame, 0) < 0)
                return false;
            for (int i = 0; i < e.frame->nb_samples; ++i)
            {
                // The phase comes from the absolute sample position, so the tone runs on without
                // clicks where chunks meet.
                const double v = amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (double) (done + i) / sampleRate);
                if (e.audio->sample_fmt == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float*> (e.frame->data[0])[i] = (float) v;
                else
                    reinterpret_cast<std::int16_t*> (e.frame->data[0])[i] = (std::int16_t) std::lround (v * 32767.0);
            }
            e.frame->pts = done;
            if (avcodec_send_frame (e.audio, e.frame) < 0 || e.drain (e.audio, e.audioStream) < 0)
                return false;
        }
        // A null frame tells the encoder that no more input follows; the drain after it collects
        // the packets still held back.
        avcodec_send_frame (e.audio, nullptr);
        e.drain (e.audio, e.audioStream);
    }

    if (e.video != nullptr)
    {
        for (int n = 0; n < frames; ++n)
        {
            av_frame_unref (e.frame);
            e.frame->format = e.video->pix_fmt;
            e.frame->width = width;
            e.frame->height = height;
            if (av_frame_get_buffer (e.frame, 0) < 0)
                return false;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    std::uint8_t luma;
                    // The top half carries the number. The lower half is a ramp from 16 to 215
                    // that shifts by four levels per frame, so the picture also moves there.
                    if (y < height / 2)
                    {
                        // At width 160 each bar is 20 pixels wide: x = 45 falls in bar 2, which is
                        // bit 5, and frame 45 (00101101) has that bit set, so it is white. Eight
                        // bits hold 0 to 255, so frame 256 shows 0 again.
                        const int bit = 7 - juce::jmin (7, x * 8 / width);
                        luma = ((n >> bit) & 1) != 0 ? 235 : 16;
                    }
                    else
                        luma = (std::uint8_t) (16 + ((x + n * 4) % 200));
                    // Rows are linesize bytes apart, which can be more than the width because of
                    // padding.
                    e.frame->data[0][y * e.frame->linesize[0] + x] = luma;
                }
            // The colour planes have half the size each way, and 128 is neutral, which leaves the
            // picture grey.
            for (int y = 0; y < height / 2; ++y)
                for (int x = 0; x < width / 2; ++x)
                {
                    e.frame->data[1][y * e.frame->linesize[1] + x] = 128;
                    e.frame->data[2][y * e.frame->linesize[2] + x] = 128;
                }
            e.frame->pts = n;
            if (avcodec_send_frame (e.video, e.frame) < 0 || e.drain (e.video, e.videoStream) < 0)
                return false;
        }
        // With B-frames the encoder still holds reordered frames at this point; without the flush
        // the clip would lose its last pictures.
        avcodec_send_frame (e.video, nullptr);
        e.drain (e.video, e.videoStream);
    }
    // The trailer completes the file, in MP4 by writing the index, so it must follow both flushes.
    r = av_write_trailer (e.format);
    if (r < 0)
    {
        error = "trailer: " + encoderErrorText (r);
        return false;
    }
    return true;
}

// Samples the centre of each bar at a quarter of the height, the middle of the top half. Positions
// are relative to the picture size, so a scaled picture reads the same. A black picture gives 0,
// like frame 0.
int TestClip::frameNumberOf (const juce::Image& picture)
{
    if (picture.isNull())
        return -1;
    int number = 0;
    const int y = picture.getHeight() / 4;
    for (int bit = 7; bit >= 0; --bit)
    {
        // At width 160 bit 7 is read at x = 10, bit 2 at 110 and bit 0 at 150. Frame 5 is bright
        // at the last two: 4 + 1.
        const int x = (int) ((7 - bit + 0.5) * picture.getWidth() / 8.0);
        const float brightness = picture.getPixelAt (x, y).getBrightness();
        // Mid grey is neither level, as in a blurred or blended picture. One such bar rejects the
        // whole number rather than guessing a bit.
        if (brightness > 0.35f && brightness < 0.65f)
            return -1;
        if (brightness >= 0.65f)
            number |= 1 << bit;
    }
    return number;
}
} // namespace glimmerkey::test
