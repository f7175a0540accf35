// The voice tracker's frame beside aubio's yinfft on the same voice-like signal in one run: the
// figure the tracker's cost is held to (at most twice yinfft's per frame). aubio's frame is what the
// accuracy script runs it with (2048-sample buffer, hop 256); ours is the live form (1024-sample
// window, hop 128). Built only where Debian's libaubio-dev is installed (GK_HAVE_AUBIO).
#ifdef GK_HAVE_AUBIO
#include "voice/analysis/PitchTracker.h"

#include <aubio/aubio.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double benchRate = 48000.0;

/** A sung-like 196 Hz tone with vibrato and eight partials, one second. */
std::vector<float> sungTone()
{
    std::vector<float> x (48000);
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double t = (double) i / benchRate;
        const double hz = 196.0 * std::pow (2.0, 0.3 / 12.0 * std::sin (2.0 * M_PI * 5.5 * t));
        double v = 0.0;
        for (int h = 1; h <= 8; ++h)
            v += std::sin (2.0 * M_PI * hz * h * t) / h;
        x[i] = (float) (0.3 * v);
    }
    return x;
}
} // namespace

static void AubioYinFftFrame (benchmark::State& state)
{
    const auto x = sungTone();
    const uint_t hop = 256, buffer = 2048;
    aubio_pitch_t* pitch = new_aubio_pitch ("yinfft", buffer, hop, (uint_t) benchRate);
    fvec_t* in = new_fvec (hop);
    fvec_t* out = new_fvec (1);
    size_t at = 0;
    for (auto _ : state)
    {
        if (at + hop > x.size())
            at = 0;
        for (uint_t i = 0; i < hop; ++i)
            in->data[i] = x[at + i];
        aubio_pitch_do (pitch, in, out);
        benchmark::DoNotOptimize (out->data[0]);
        at += hop;
    }
    del_fvec (out);
    del_fvec (in);
    del_aubio_pitch (pitch);
    state.SetLabel ("aubio yinfft, buffer 2048, one frame");
}
BENCHMARK (AubioYinFftFrame)->Unit (benchmark::kMicrosecond);

static void TrackerFrameBesideAubio (benchmark::State& state)
{
    const auto x = sungTone();
    const int hop = 128;
    glimmerkey::voice::PitchTracker tracker;
    tracker.prepare (benchRate, hop);
    tracker.settings.fastTimbreEnabled.store (true);
    size_t at = 0;
    for (auto _ : state)
    {
        if (at + (size_t) hop > x.size())
            at = 0;
        tracker.feed (x.data() + at, hop, [] (const glimmerkey::voice::PitchTracker::Frame& f) { benchmark::DoNotOptimize (f.pitch); });
        at += (size_t) hop;
    }
    state.SetLabel ("our tracker, window 1024, one frame (hop 128)");
}
BENCHMARK (TrackerFrameBesideAubio)->Unit (benchmark::kMicrosecond);
#endif
