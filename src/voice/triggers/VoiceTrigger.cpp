/*
 * Supplies the measures behind trigger teaching: levels, band tilt, similarity, a guess at the
 * kind of sound, and the trimming of recorded takes. effectiveTriggerType falls back on
 * classifyTriggerType when the pad is Auto, and that averages the stored takes, using triggerTilt
 * for the balance of bands. Only clearTeaching and trimTakeAudio change what they are given.
 */
#include "voice/triggers/VoiceTrigger.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::voice
{
VoiceTrigger VoiceTrigger::defaultKick()
{
    VoiceTrigger pad;
    pad.name = "Kick";
    pad.note = 36;
    pad.velocityFromHit = true;
    pad.guardMs = 30.0f;
    return pad;
}

void VoiceTrigger::clearTeaching()
{
    takeCount = 0;
    simLo = 1.0f;
    templateCount = 0;
    templ.fill (0.0f);
    for (int i = 0; i < maxTakes; ++i)
    {
        takeAudio[(size_t) i].setSize (0, 0);
        takeHasAudio[(size_t) i] = false;
    }
}

juce::String triggerTypeName (int type)
{
    switch (type)
    {
        case triggerKick: return "Kick";
        case triggerSnare: return "Snare";
        case triggerHiHat: return "Hi-hat";
        case triggerClick: return "Click";
        case triggerReject: return "Reject";
        default: return "Auto";
    }
}

float defaultGuardMs (int type) noexcept
{
    return type == triggerKick ? 45.0f : type == triggerSnare ? 40.0f : 30.0f;
}

float triggerLevelDb (float linear) noexcept
{
    // The inner floor keeps log10 away from zero and the outer one sets the bottom: 0.5 gives
    // about -6 dB, while 0 gives -100 and is raised to -60.
    return std::max (20.0f * std::log10 (std::max (linear, 0.00001f)), -60.0f);
}

float triggerTilt (const float* f) noexcept
{
    return ((f[0] + f[1] + f[2] + f[3]) - (f[12] + f[13] + f[14] + f[15])) / 4.0f;
}

double triggerCosine (const float* a, const float* b, int count, const float* weights) noexcept
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double w = weights != nullptr ? (double) weights[i] : 1.0;
        ab += w * a[i] * b[i];
        aa += w * a[i] * a[i];
        bb += w * b[i] * b[i];
    }
    return ab / std::max (std::sqrt (aa) * std::sqrt (bb), 0.000000001);
}

int classifyTriggerType (const VoiceTrigger& pad) noexcept
{
    const int n = std::min (pad.takeCount, VoiceTrigger::maxTakes);
    if (n < 2)
        return triggerAuto;
    double tilt = 0.0, brightness = 0.0, diff = 0.0;
    for (int i = 0; i < n; ++i)
    {
        tilt += triggerTilt (pad.bank[(size_t) i].data());
        brightness += pad.takeBrightness[(size_t) i];
        diff += pad.takeDb[(size_t) i] - pad.takeDbE[(size_t) i];
    }
    tilt /= n;
    brightness /= n;
    diff /= n;
    // The order of these tests matters, as tilt is asked before brightness. With tilt 0 and
    // brightness 0.5 none of the first four applies, so an average peak-to-decision gap of 6 dB
    // gives a snare and 4 dB a click.
    if (tilt > 0.12)
        return triggerKick;
    if (tilt < -0.1 && brightness > 0.5)
        return triggerHiHat;
    if (brightness < 0.4)
        return triggerKick;
    if (brightness > 0.58)
        return triggerHiHat;
    return diff > 5.0 ? triggerSnare : triggerClick;
}

int effectiveTriggerType (const VoiceTrigger& pad) noexcept
{
    return pad.type == triggerAuto ? classifyTriggerType (pad) : pad.type;
}

void trimTakeAudio (juce::AudioBuffer<float>& take)
{
    const int count = take.getNumSamples();
    if (take.getNumChannels() < 1 || count < 1)
        return;
    const float* s = take.getReadPointer (0);
    float peak = 0.0f;
    for (int i = 0; i < count; ++i)
        peak = std::max (peak, std::abs (s[i]));
    // With a peak of 0.5 the onset level is 0.05; an onset at sample 6000 starts the cut at 5520,
    // and a last sample of at least 0.01 at 12000 ends it at 14400, keeping 8881 samples.
    const float onsetLevel = std::max (0.1f * peak, 0.001f);
    int onset = 0;
    while (onset < count && std::abs (s[onset]) < onsetLevel)
        ++onset;
    if (onset >= count)
        onset = 0; // nothing reaches the onset level: keep the start
    const int start = onset > 480 ? onset - 480 : 0;
    const float tailLevel = std::max (0.02f * peak, 0.0005f);
    int tail = count - 1;
    while (tail > start && std::abs (s[tail]) < tailLevel)
        --tail;
    const int end = std::min (tail + 2400, count - 1);
    const int kept = end - start + 1;
    if (start == 0 && kept >= count)
        return;
    juce::AudioBuffer<float> trimmed (1, kept);
    // The copy must come before the move, which replaces the samples being read; only channel 0 is
    // kept.
    trimmed.copyFrom (0, 0, take, 0, start, kept);
    take = std::move (trimmed);
}
} // namespace glimmerkey::voice
