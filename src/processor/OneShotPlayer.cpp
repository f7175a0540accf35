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

void OneShotPlayer::publish (int index, juce::AudioBuffer<float>&& audio)
{
    const std::lock_guard<std::mutex> guard (soundWriters);
    const int length = audio.getNumSamples();
    std::shared_ptr<const Sound> sound;
    if (length > 0 && audio.getNumChannels() > 0)
    {
        auto made = std::make_shared<Sound>();
        made->audio = std::move (audio);
        made->serial = ++lastSerial;
        sound = std::move (made);
    }
    // The length first goes to 0 so no start takes the old length for the new sound, then to the
    // new one once it is in.
    lengths[(size_t) index].store (0);
    sounds[(size_t) index].publish (std::move (sound));
    lengths[(size_t) index].store (length > 0 ? length : 0);
}

void OneShotPlayer::setBuffer (int index, const juce::AudioBuffer<float>& sample)
{
    if (index < 0 || index >= numBuffers)
        return;
    padLoads.cancel (index); // the sound given now wins over one still decoding
    juce::AudioBuffer<float> copy;
    copy.makeCopyOf (sample);
    publish (index, std::move (copy));
}

juce::String OneShotPlayer::loadPadInBackground (int pad, const juce::String& path, double rate, voice::TriggerSampleLoaded done)
{
    if (pad < 0 || pad >= numVoices)
        return "there is no such pad";
    // A file that cannot be one (a pipe, a device, a missing or huge file) is refused here, at
    // once, and leaves the pad and a load under way for it as they are.
    if (const auto problem = voice::triggerSampleFileProblem (path); problem.isNotEmpty())
        return problem;
    padLoads.start (pad, [this, pad, path, rate, done = std::move (done)] (platform::SupersedingLoads::Ticket ticket) {
        voice::TriggerSampleLoad load;
        load.outcome = voice::TriggerSampleLoad::Outcome::superseded;
        if (padLoads.isLatest (pad, ticket))
        {
            auto decoded = decoder (path, rate, &load.problem);
            if (decoded.has_value())
            {
                load.thumb = decoded->thumb;
                if (padLoads.finish (pad, ticket, [&] { publish (pad, std::move (decoded->audio)); }))
                {
                    load.outcome = voice::TriggerSampleLoad::Outcome::loaded;
                    load.problem = {};
                }
            }
            else if (padLoads.finish (pad, ticket, {}))
                load.outcome = voice::TriggerSampleLoad::Outcome::failed; // the pad keeps what it had
        }
        if (load.outcome == voice::TriggerSampleLoad::Outcome::superseded)
            load.problem = {};
        if (done)
            done (load);
    });
    return {};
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
    chosen->serial = 0;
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
        const auto sound = sounds[(size_t) v.buffer].claim();
        // A sound replaced since the voice began (a pad given another sample) ends the voice.
        if (! sound || (v.serial != 0 && sound->serial != v.serial))
        {
            v.buffer = -1;
            continue;
        }
        v.serial = sound->serial;
        const auto& buffer = sound->audio;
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
