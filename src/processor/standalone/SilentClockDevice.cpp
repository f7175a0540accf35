#include "processor/standalone/SilentClockDevice.h"

#include "platform/CheckedNumbers.h"
#include "platform/Clock.h"

#include <cmath>
#include <memory>

namespace glimmerkey::processor
{
namespace
{
constexpr int silentClockChannels = 2;

/** Calls its callback with silent output blocks, paced by the high-resolution clock as a sound
    card's interrupts would pace them. The callback pointer changes only while the thread is
    stopped, so the thread reads it without a lock. */
class SilentClockDevice final : public juce::AudioIODevice, private juce::Thread
{
public:
    SilentClockDevice()
        : juce::AudioIODevice (SilentClockDeviceType::deviceName, SilentClockDeviceType::typeName), juce::Thread ("Silent clock")
    {
    }

    ~SilentClockDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "Output 1", "Output 2" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0, 88200.0, 96000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 64, 128, 256, 512, 1024, 2048 }; }
    int getDefaultBufferSize() override { return 512; }

    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputChannels, double sampleRate, int bufferSize) override
    {
        close();
        // A saved setup is outside input: a rate or size the device does not offer falls back.
        rate = getAvailableSampleRates().contains (sampleRate) ? sampleRate : 48000.0;
        blockSize = getAvailableBufferSizes().contains (bufferSize) ? bufferSize : getDefaultBufferSize();
        activeOutputs.clear();
        for (int channel = 0; channel < silentClockChannels; ++channel)
            activeOutputs.setBit (channel, outputChannels[channel]);
        output.setSize (silentClockChannels, blockSize);
        output.clear();
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (! opened || newCallback == nullptr || newCallback == callback)
            return;
        stop();
        newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
        startThread (juce::Thread::Priority::highest);
    }

    void stop() override
    {
        if (callback == nullptr)
            return;
        // The thread answers the exit request within a block; the limit is for a callback that hangs.
        stopThread (10000);
        auto* stopped = callback;
        callback = nullptr;
        stopped->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    void run() override
    {
        const double ticksPerSecond = (double) platform::Clock::ticksPerSecond();
        const double ticksPerBlock = (double) blockSize / rate * ticksPerSecond;
        float* outputs[silentClockChannels] = {};
        int numOutputs = 0;
        for (int channel = 0; channel < silentClockChannels; ++channel)
            if (activeOutputs[channel])
                outputs[numOutputs++] = output.getWritePointer (channel);
        const float* noInputs[1] = { nullptr };
        double due = (double) platform::Clock::ticks();

        while (! threadShouldExit())
        {
            // Cleared through the raw pointers: the buffer's own clear() would skip it, believing
            // the buffer still clear since nothing wrote through the buffer itself.
            for (int channel = 0; channel < numOutputs; ++channel)
                juce::FloatVectorOperations::clear (outputs[channel], blockSize);
            callback->audioDeviceIOCallbackWithContext (noInputs, 0, outputs, numOutputs, blockSize, {});
            // Blocks are due on a fixed grid, so the rate holds over time however long each call
            // took; after a stall (a suspended machine, a debugger) the grid starts again from now
            // instead of racing to catch up. No block is called before it is due: the wait rounds
            // up and is repeated when it ends early.
            due += ticksPerBlock;
            if ((double) platform::Clock::ticks() - due > 4.0 * ticksPerBlock)
                due = (double) platform::Clock::ticks();
            for (double now = (double) platform::Clock::ticks(); now < due && ! threadShouldExit();
                 now = (double) platform::Clock::ticks())
                wait (juce::jmax (1, (int) std::ceil ((due - now) / ticksPerSecond * 1000.0)));
        }
    }

    double rate = 48000.0;
    int blockSize = 512;
    juce::BigInteger activeOutputs;
    juce::AudioBuffer<float> output;
    juce::AudioIODeviceCallback* callback = nullptr;
    bool opened = false;
};
} // namespace

SilentClockDeviceType::SilentClockDeviceType() : juce::AudioIODeviceType (typeName)
{
}

juce::StringArray SilentClockDeviceType::getDeviceNames (bool wantInputNames) const
{
    if (wantInputNames)
        return {};
    return { deviceName };
}

int SilentClockDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    return forInput ? -1 : 0;
}

int SilentClockDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return ! asInput && dynamic_cast<SilentClockDevice*> (device) != nullptr ? 0 : -1;
}

juce::AudioIODevice* SilentClockDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String&)
{
    return outputDeviceName == deviceName ? new SilentClockDevice() : nullptr;
}

namespace silentclock
{
bool openWhenNeeded (juce::AudioDeviceManager& manager, const juce::XmlElement* savedSetup)
{
    const auto isSilentClock = [] (juce::AudioIODevice* device) { return dynamic_cast<SilentClockDevice*> (device) != nullptr; };
    if (isSilentClock (manager.getCurrentAudioDevice()))
        return true;
    const bool chosen = savedSetup != nullptr && savedSetup->getTagName().equalsIgnoreCase ("DEVICESETUP")
                        && savedSetup->getStringAttribute ("deviceType") == SilentClockDeviceType::typeName;
    if (manager.getCurrentAudioDevice() != nullptr && ! chosen)
        return false;

    bool known = false;
    for (auto* type : manager.getAvailableDeviceTypes())
        known = known || type->getTypeName() == SilentClockDeviceType::typeName;
    if (! known)
        manager.addAudioDeviceType (std::make_unique<SilentClockDeviceType>());
    manager.setCurrentAudioDeviceType (SilentClockDeviceType::typeName, true);

    if (chosen)
    {
        // The user picked this clock's rate and block size in the audio settings last time.
        auto setup = manager.getAudioDeviceSetup();
        setup.sampleRate = platform::CheckedNumbers::doubleAttribute (*savedSetup, "audioDeviceRate", setup.sampleRate);
        setup.bufferSize = platform::CheckedNumbers::intAttribute (*savedSetup, "audioDeviceBufferSize", setup.bufferSize);
        manager.setAudioDeviceSetup (setup, true);
    }
    return isSilentClock (manager.getCurrentAudioDevice());
}
} // namespace silentclock
} // namespace glimmerkey::processor
