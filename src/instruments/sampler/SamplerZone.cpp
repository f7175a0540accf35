/*
 * Prepares a zone's loop for playback without clicks, by precomputing a blended loop tail and by
 * finding sign changes near a given position. The blend is a snapshot: changed samples, loop
 * points or fade length need another rebuild.
 */
#include "instruments/sampler/SamplerZone.h"

#include <cmath>

namespace glimmerkey::instruments
{
void SamplerZone::rebuildCrossfade()
{
    int n = 0;
    // The fade reads n frames before the loop start, so it can't exceed loopStart: 1000 to 5000
    // with a fade of 3000 gives 1000.
    if (loopMode == 1 && loopStart < loopEnd)
        n = juce::jmin (loopStart, (loopEnd - loopStart) / 2, crossfade);
    // A single frame would divide by n - 1 = 0 below.
    if (n <= 1 || length <= 0 || left == nullptr)
    {
        crossfadeBuffer.setSize (0, 0);
        return;
    }
    const int channels = juce::jmin (numChannels, 2);
    crossfadeBuffer.setSize (channels, n);
    constexpr float quarterTurn = 1.5707964f;
    for (int c = 0; c < channels; ++c)
    {
        auto* out = crossfadeBuffer.getWritePointer (c);
        for (int j = 0; j < n; ++j)
        {
            // It replaces the loop's last n samples: from the loop's own tail to the material just
            // before the loop start, so the jump back to the start joins continuous audio.
            const float angle = (float) j / (float) (n - 1) * quarterTurn;
            // The last entry is the frame just before loopStart, so playback continues into
            // loopStart as in the file.
            out[j] = sample (c, loopStart - n + j) * std::sin (angle) + sample (c, loopEnd - n + j) * std::cos (angle);
        }
    }
}

int SamplerZone::findZeroCrossing (int position) const noexcept
{
    if (length < 2 || left == nullptr)
        return position;
    int best = position;
    int bestDistance = -1;
    const int from = juce::jmax (position - 256, 1), to = juce::jmin (position + 256, length - 1);
    for (int i = from; i < to; ++i)
    {
        const float a = left[i - 1], b = left[i];
        const bool crosses = (a > 1e-6f && b < -1e-6f) || (a < -1e-6f && b > 1e-6f);
        if (! crosses)
            continue;
        const int distance = std::abs (i - position);
        // On equal distances the earlier crossing stays; with none found, the position comes back
        // unchanged.
        if (bestDistance < 0 || distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}
} // namespace glimmerkey::instruments
