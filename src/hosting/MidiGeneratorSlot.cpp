#include "hosting/MidiGeneratorSlot.h"

#include <thread>

bool MidiGeneratorSlot::tryLock() noexcept
{
    int expected = 0;
    return spinLock.compare_exchange_strong (expected, 1, std::memory_order_acquire);
}

void MidiGeneratorSlot::lock() noexcept
{
    for (int attempt = 0;; ++attempt)
    {
        if (tryLock())
            return;
        if (attempt >= 19)
            std::this_thread::yield();
    }
}

void MidiGeneratorSlot::prepare (double rate, int block)
{
    sampleRate = rate;
    blockSize = juce::jmax (16, block);
    scratch.setSize (2, blockSize);
    scratch.clear();
    lock();
    if (plugin != nullptr)
    {
        plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
        plugin->prepareToPlay (sampleRate, blockSize);
    }
    prepared.store (true);
    unlock();
}

void MidiGeneratorSlot::release()
{
    lock();
    if (plugin != nullptr)
        plugin->releaseResources();
    prepared.store (false);
    unlock();
}

void MidiGeneratorSlot::processBlock (juce::MidiBuffer& midi, juce::AudioPlayHead* playHead, int numSamples)
{
    if (plugin == nullptr || ! prepared.load() || numSamples > scratch.getNumSamples() || ! tryLock())
        return;
    plugin->setPlayHead (playHead);
    juce::AudioBuffer<float> view (scratch.getArrayOfWritePointers(), scratch.getNumChannels(), numSamples);
    view.clear();
    plugin->processBlock (view, midi);
    unlock();
}

std::unique_ptr<juce::XmlElement> MidiGeneratorSlot::saveState() const
{
    if (keptState != nullptr)
        return std::make_unique<juce::XmlElement> (*keptState);
    auto e = std::make_unique<juce::XmlElement> ("MidiGenerator");
    e->setAttribute ("bypass", 0);
    return e;
}

void MidiGeneratorSlot::loadState (const juce::XmlElement& element, SynthHost&, std::function<void()> completion)
{
    keptState = std::make_unique<juce::XmlElement> (element);
    if (completion)
        completion();
}
