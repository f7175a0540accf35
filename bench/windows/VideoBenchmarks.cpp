// The video window's engine: decoding and scaling 1080p30 H.264 (as a share of one core at 30
// frames a second), and how long a seek takes to show its frame.
#include "windows/support/TestClipEncoder.h"
#include "windows/video/media/FfmpegVideoBackend.h"
#include "windows/video/media/VideoFrameDecoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace windows = glimmerkey::windows;

namespace
{
/** A 1080p30 H.264 clip (B-frames, a key frame every `gop` frames), encoded once per run. */
juce::File clip1080 (int gop)
{
    static std::map<int, juce::File> made;
    if (auto found = made.find (gop); found != made.end())
        return found->second;
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("gk-bench-1080p-gop" + juce::String (gop) + "-" + juce::Uuid().toString() + ".mp4");
    glimmerkey::test::TestClip clip;
    clip.videoCodec = "libx264";
    clip.width = 1920;
    clip.height = 1080;
    clip.fps = 30;
    clip.frames = 2 * gop;
    clip.gop = gop;
    clip.bFrames = 2;
    juce::String error;
    if (! clip.write (file, error))
        return {};
    made[gop] = file;
    return file;
}

struct ClipsGone
{
    ~ClipsGone()
    {
        for (const auto& f : juce::File::getSpecialLocation (juce::File::tempDirectory).findChildFiles (juce::File::findFiles, false, "gk-bench-1080p-*"))
            f.deleteFile();
    }
} clipsGone;

/** Decodes and scales one frame after another (arg: the picture's width; 16:9), looping at the end.
    The counter is the CPU time (all the decoder's threads) per frame as a share of one core at 30
    frames a second. */
void BM_VideoDecodeAndScale1080p30 (benchmark::State& st)
{
    const int width = (int) st.range (0);
    const juce::Point<int> size (width, width * 9 / 16);
    const auto file = clip1080 (30);
    windows::VideoFrameDecoder decoder;
    std::atomic<bool> stop { false };
    if (file == juce::File() || decoder.open (file, &stop) != 0)
    {
        st.SkipWithError ("no clip");
        return;
    }
    std::int64_t frames = 0;
    const auto cpuStart = std::clock();
    for (auto _ : st)
    {
        if (decoder.decodeNext (stop) <= 0)
        {
            decoder.seekTo (0.0, 0.0, stop, [] { return false; });
            if (! decoder.hasNext)
                decoder.decodeNext (stop);
        }
        auto picture = decoder.scale (decoder.next, size);
        benchmark::DoNotOptimize (picture);
        decoder.hasNext = false;
        ++frames;
    }
    const double cpuPerFrame = (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC / (double) std::max<std::int64_t> (1, frames);
    st.counters["cpu_ms_per_frame"] = cpuPerFrame * 1000.0;
    st.counters["one_core_pct_at_30fps"] = cpuPerFrame * 30.0 * 100.0;
}
BENCHMARK (BM_VideoDecodeAndScale1080p30)->Arg (1920)->Arg (1280)->Arg (640)->Unit (benchmark::kMillisecond)->UseRealTime();

/** From a seek to the picture of its frame on the engine's thread, paused (arg: 1 the frame
    just before a key frame, 59 frames to decode on; 0 a key frame). Key frames every 60 frames. */
void BM_VideoSeekShowsItsFrame (benchmark::State& st)
{
    const auto file = clip1080 (60);
    windows::FfmpegVideoBackend engine;
    if (file == juce::File() || engine.load (file, 0.0).isNotEmpty())
    {
        st.SkipWithError ("no clip");
        return;
    }
    while (! engine.signals.ready.load() && ! engine.signals.error.load())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    const bool worst = st.range (0) != 0;
    int round = 0;
    for (auto _ : st)
    {
        // Alternate between the two halves so every seek goes back to a key frame.
        const int frame = (round++ % 2 == 0 ? 60 : 0) + (worst ? 59 : 0);
        const auto serial = engine.pictureSerial();
        engine.seek (frame / 30.0 + 0.001);
        while (engine.isSeeking() || engine.pictureSerial() == serial)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
}
BENCHMARK (BM_VideoSeekShowsItsFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
