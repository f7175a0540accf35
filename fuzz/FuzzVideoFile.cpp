// A video file as the video window reads it: the container probe over the bytes, then the
// engine's opening path (the content sniff, FFmpeg's demuxer and decoder on the first frames)
// and the sound-track reader's opening, over the same bytes written to a file.
#include "support/FuzzJuce.h"

#include "windows/video/media/FfmpegVideoBackend.h"
#include "windows/video/media/SoundTrackEnvelope.h"
#include "windows/video/media/VideoFrameDecoder.h"
#include "windows/video/media/VideoTimingProbe.h"

#include <unistd.h>

namespace
{
juce::File scratchFile()
{
    static const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("gk-fuzz-video-" + juce::String ((int) ::getpid()) + ".mp4");
    return file;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::windows;
    juce::MemoryInputStream stream (data, size, false);
    double offset = 0.0;
    const double fps = VideoTimingProbe::probe (stream, &offset);
    if (! (fps >= 0.0) || ! (offset == offset))
        __builtin_trap();

    const auto file = scratchFile();
    file.replaceWithData (data, size);
    if (FfmpegVideoBackend::sniff (file).isEmpty())
    {
        std::atomic<bool> stop { false };
        VideoFrameDecoder decoder;
        if (decoder.open (file, &stop) == 0)
        {
            for (int i = 0; i < 4 && decoder.decodeNext (stop) > 0; ++i)
            {
                auto picture = decoder.scale (decoder.next, { 64, 36 });
                juce::ignoreUnused (picture);
            }
            decoder.seekTo (0.5, 0.02, stop, [] { return false; });
        }
        // The sound-track reader's opening: a cancelled read stops at its first check.
        double duration = 0.0;
        SharedStatusText status;
        std::atomic<bool> cancel { true };
        SoundTrackEnvelope::decode (file, duration, status, &cancel);
    }
    return 0;
}
