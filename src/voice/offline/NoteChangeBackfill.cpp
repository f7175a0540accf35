#include "voice/offline/NoteChangeBackfill.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
namespace
{
/** A run of frames whose pitch moves smoothly from frame to frame: [begin, end). */
struct PitchRun
{
    int begin = 0, end = 0;
    int length() const noexcept { return end - begin; }
};

float medianPitch (const std::vector<float>& pitch, int begin, int end)
{
    std::vector<float> values (pitch.begin() + begin, pitch.begin() + end);
    const auto middle = values.begin() + (std::ptrdiff_t) (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}
} // namespace

void NoteChangeBackfill::apply (std::vector<TrackerFrame>& frames, double hopSeconds)
{
    const int count = (int) frames.size();
    if (count < 2 || ! (hopSeconds > 0.0))
        return;

    const auto framesIn = [hopSeconds] (double seconds) { return std::max (1, (int) std::lround (seconds / hopSeconds)); };
    // A new pitch counts once it has held for 40 ms. The window (21 ms at 48 kHz) plus a slow attack
    // keep the old note in view for up to 80 ms. Its pitch is taken from its first 20 ms. A doubled
    // period lasts until the old note's ringing has died down: 150 ms after a release of 80 ms.
    const int confirmFrames = framesIn (0.04);
    const int reachFrames = framesIn (0.08);
    const int leadFrames = framesIn (0.02);
    const int octaveFrames = framesIn (0.25);
    // Frame-to-frame steps of one run: a wide vibrato moves about 40 semitones a second at its steepest.
    const double step = std::max (0.35, 60.0 * hopSeconds);
    constexpr float plateauMargin = 0.01f;

    std::vector<float> pitch ((size_t) count);
    for (int f = 0; f < count; ++f)
        pitch[(size_t) f] = frames[(size_t) f].pitch > 0.0f ? frames[(size_t) f].pitch : 0.0f;

    std::vector<PitchRun> runs;
    std::vector<int> runOf ((size_t) count, -1);
    for (int f = 0; f < count; ++f)
    {
        if (pitch[(size_t) f] <= 0.0f)
            continue;
        const bool continues = f > 0 && runOf[(size_t) f - 1] >= 0 && std::abs (pitch[(size_t) f] - pitch[(size_t) f - 1]) < step;
        if (! continues)
            runs.push_back ({ f, f });
        runs.back().end = f + 1;
        runOf[(size_t) f] = (int) runs.size() - 1;
    }

    const auto isHeld = [&] (int f) { return runs[(size_t) runOf[(size_t) f]].length() >= confirmFrames; };

    for (const auto& run : runs)
    {
        if (run.length() < confirmFrames)
            continue;
        const float target = medianPitch (pitch, run.begin, std::min (run.end, run.begin + leadFrames));

        // An octave-low start, possibly with short stretches of other pitches between it and the note.
        int begin = run.begin;
        for (;;)
        {
            int probe = begin;
            while (probe > 0 && runOf[(size_t) probe - 1] >= 0 && ! isHeld (probe - 1)
                   && begin - runs[(size_t) runOf[(size_t) probe - 1]].begin <= reachFrames)
                probe = runs[(size_t) runOf[(size_t) probe - 1]].begin;
            if (probe == 0 || runOf[(size_t) probe - 1] < 0)
                break;
            const auto& low = runs[(size_t) runOf[(size_t) probe - 1]];
            if (low.length() > octaveFrames || std::abs (medianPitch (pitch, low.begin, low.end) - (target - 12.0f)) >= 0.5f)
                break;
            for (int f = low.begin; f < begin; ++f)
                frames[(size_t) f].pitch = target;
            begin = low.begin;
        }

        const int reach = std::max (0, begin - reachFrames);
        float plateau = 0.0f;
        for (int f = std::max (0, reach - leadFrames); f < begin; ++f)
            if (pitch[(size_t) f] > 0.0f)
                plateau = std::max (plateau, frames[(size_t) f].confidence);

        for (int f = begin - 1; f >= reach && pitch[(size_t) f] > 0.0f; --f)
        {
            if (isHeld (f) && frames[(size_t) f].confidence >= plateau - plateauMargin)
                break;
            frames[(size_t) f].pitch = target;
        }
    }
}
} // namespace glimmerkey::voice
