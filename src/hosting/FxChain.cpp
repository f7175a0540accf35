#include "hosting/FxChain.h"

#include "model/XmlValues.h"

#include <cmath>
#include <thread>

bool FxChain::tryLockSlots() noexcept
{
    int expected = 0;
    return slotLock.compare_exchange_strong (expected, 1, std::memory_order_acquire);
}

void FxChain::lockSlots() noexcept
{
    for (int attempt = 0;; ++attempt)
    {
        if (tryLockSlots())
            return;
        if (attempt >= 19)
            std::this_thread::yield();
    }
}

void FxChain::prepare (double rate, int block)
{
    lockSlots();
    sampleRate = rate;
    blockSize = block;
    for (auto& s : slots)
        if (s.plugin != nullptr)
            s.plugin->prepareToPlay (rate, block);
    prepared = true;
    unlockSlots();
}

void FxChain::release()
{
    lockSlots();
    for (auto& s : slots)
        if (s.plugin != nullptr)
            s.plugin->releaseResources();
    prepared = false;
    unlockSlots();
}

void FxChain::processBlock (juce::AudioBuffer<float>& audio, juce::AudioPlayHead* playHead, juce::MidiBuffer* midi)
{
    if (! tryLockSlots())
        return;
    juce::MidiBuffer none;
    for (auto& s : slots)
    {
        if (s.plugin == nullptr || s.bypass)
            continue;
        s.plugin->setPlayHead (playHead);
        s.plugin->processBlock (audio, (s.takesMidi && midi != nullptr) ? *midi : none);
    }
    unlockSlots();
}

bool FxChain::anySlotTakesMidi() const noexcept
{
    for (auto& s : slots)
        if (s.plugin != nullptr && s.takesMidi && ! s.bypass)
            return true;
    return false;
}

int FxChain::summedLatency() const
{
    int sum = 0;
    for (auto& s : slots)
        if (s.plugin != nullptr && ! s.bypass)
            sum += s.plugin->getLatencySamples();
    return sum;
}

std::unique_ptr<juce::XmlElement> FxChain::saveState() const
{
    if (keptState != nullptr)
        return std::make_unique<juce::XmlElement> (*keptState);
    auto e = std::make_unique<juce::XmlElement> ("FxChain");
    e->setAttribute ("masterGain", masterGain);
    e->setAttribute ("generatorGain", generatorGain);
    return e;
}

void FxChain::loadState (const juce::XmlElement& element, SynthHost&, std::function<void()> completion)
{
    const auto gain = [&element] (const char* name) {
        // Checked reading (and limiting before narrowing): the element comes from a saved state.
        return (float) juce::jlimit (0.0, 4.0, glimmerkey::model::xml::readReal (element, name, 1.0));
    };
    masterGain = gain ("masterGain");
    generatorGain = gain ("generatorGain");
    keptState = std::make_unique<juce::XmlElement> (element);
    if (completion)
        completion();
}
