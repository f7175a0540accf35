#include "instruments/SoftClipOutput.h"

#include <cmath>

namespace glimmerkey::instruments
{
float SoftClipOutput::clip (float x) noexcept
{
    const float magnitude = std::abs (x);
    if (magnitude <= 0.8f)
        return x;
    const float y = 0.8f + 0.2f * std::tanh ((magnitude - 0.8f) * 5.0f);
    return x < 0.0f ? -y : y;
}

void SoftClipOutput::apply (juce::AudioBuffer<float>& audio, float& currentGain, float targetGain, float coefficient) noexcept
{
    if (audio.getNumChannels() < 2)
        return;
    auto* left = audio.getWritePointer (0);
    auto* right = audio.getWritePointer (1);
    const int n = audio.getNumSamples();
    float gain = currentGain;
    int i = 0;
    for (; i < n; ++i)
    {
        const float next = gain + (targetGain - gain) * coefficient;
        if (next == gain)
            break; // settled: the glide gives this gain to every later sample too
        gain = next;
        left[i] = clip (left[i] * gain);
        right[i] = clip (right[i] * gain);
    }
    currentGain = gain;
    // The rest at one gain: scaled in one pass, and clipped only where a sample is loud enough.
    for (auto* channel : { left, right })
    {
        juce::FloatVectorOperations::multiply (channel + i, gain, n - i);
        if (i >= n)
            continue;
        if (const auto range = juce::FloatVectorOperations::findMinAndMax (channel + i, n - i);
            range.getStart() < -0.8f || range.getEnd() > 0.8f)
            for (int k = i; k < n; ++k)
                if (std::abs (channel[k]) > 0.8f)
                    channel[k] = clip (channel[k]);
    }
}
} // namespace glimmerkey::instruments
