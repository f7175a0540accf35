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
    float gain = currentGain;
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        gain += (targetGain - gain) * coefficient;
        left[i] = clip (left[i] * gain);
        right[i] = clip (right[i] * gain);
    }
    currentGain = gain;
}
} // namespace glimmerkey::instruments
