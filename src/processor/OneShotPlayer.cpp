#include "processor/OneShotPlayer.h"

#include <cmath>
#include <thread>

namespace glimmerkey::processor
{

bool OneShotPlayer::tryLock() noexcept
{
    bool expected = false;
    return spin.compare_exchange_strong (expected, true, std::memory_order_acquire);
}

void OneShotPlayer::lock() noexcept
{
    while (! tryLock())
        std::this_thread::yield();
}

void OneShotPlayer::setBuffer (int index, const juce::AudioBuffer<float>& sample)
{
    if (index < 0 || index >= numBuffers)
        return;
    lock();
    for (auto& v : voices)
        if (v.buffer == index)
            v.buffer = -1;
    buffers[(size_t) index].makeCopyOf (sample);
    lengths[(size_t) index].store (sample.getNumSamples());
    unlock();
}

void OneShotPlayer::startOneShot (int bufferIndex, float gain, bool exclusive) noexcept
{
    lock();
    startLocked (bufferIndex, gain, exclusive);
    unlock();
}

void OneShotPlayer::startLocked (int bufferIndex, float gain, bool exclusive) noexcept
{
    if (bufferIndex < 0 || bufferIndex >= numBuffers)
        return;
    if (exclusive)
        for (auto& v : voices)
            if (v.buffer == bufferIndex)
                v.buffer = -1;

    Voice* chosen = nullptr;
    for (auto& v : voices)
        if (v.buffer < 0)
        {
            chosen = &v;
            break;
        }
    if (chosen == nullptr)
    {
        chosen = &voices[0];
        for (auto& v : voices)
            if (v.position > chosen->position)
                chosen = &v;
    }
    chosen->buffer = bufferIndex;
    chosen->position = 0;
    chosen->gain = gain;
}

void OneShotPlayer::process (juce::AudioBuffer<float>& audio, int n) noexcept
{
    // A start request stays until a block can take it: while the message thread holds the
    // buffers, this block plays nothing and the next one starts the sound.
    if (! tryLock())
        return;
    const int request = startRequest.exchange (-1);

    if (request >= 0)
    {
        const int index = juce::jmin (request, 8);
        if (lengths[(size_t) index].load() > 0)
            startLocked (index, 0.9f, true);
    }
    const int counter = triggerEvent.counter.load (std::memory_order_acquire);
    if (counter != lastTriggerCounter)
    {
        lastTriggerCounter = counter;
        const int pad = juce::jlimit (0, 7, triggerEvent.pad.load());
        if (lengths[(size_t) pad].load() > 0)
            startLocked (pad, 0.75f * (float) triggerEvent.velocity.load() / 127.0f + 0.25f, triggerEvent.exclusive.load());
    }

    for (auto& v : voices)
    {
        if (v.buffer < 0)
            continue;
        const auto& buffer = buffers[(size_t) v.buffer];
        const int length = buffer.getNumSamples();
        const int count = juce::jmin (n, length - v.position);
        if (count > 0 && buffer.getNumChannels() > 0)
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                audio.addFrom (ch, 0, buffer, juce::jmin (ch, buffer.getNumChannels() - 1), v.position, count, v.gain);
        v.position += juce::jmax (0, count);
        if (v.position >= length)
            v.buffer = -1;
    }
    unlock();
}

void TestTone::process (juce::AudioBuffer<float>& audio, int n, double sampleRate) noexcept
{
    if (sampleRate <= 0.0)
        return;
    // A start asked for during the previous block is taken here, whole, never overwritten.
    if (const int requested = startRequest.exchange (-1); requested >= 0)
    {
        remaining.store (requested);
        phase = 0.0;
    }
    const int r = remaining.load();
    if (r <= 0)
        return;
    const int count = juce::jmin (r, n);
    const int fade = (int) (sampleRate * 0.002);
    const double step = juce::MathConstants<double>::twoPi * 1000.0 / sampleRate;
    for (int i = 0; i < count; ++i)
    {
        const double amplitude = (fade > 0 && r - i < fade) ? (double) (r - i) / fade : 1.0;
        const auto value = (float) (0.5 * amplitude * std::sin (phase));
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            audio.addSample (ch, i, value);
        phase += step;
    }
    const int left = r - count;
    remaining.store (left);
    if (left == 0)
        phase = 0.0;
}

} // namespace glimmerkey::processor
