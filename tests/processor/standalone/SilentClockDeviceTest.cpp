// The stand-alone app's clock on a machine without a sound card: it must open where no device did,
// call the processor with silent blocks at its own pace (never early), and come back as the
// user's choice with the rate and block size they saved.
#include "processor/standalone/SilentClockDevice.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace silentclocktest
{
using glimmerkey::processor::SilentClockDeviceType;
namespace silentclock = glimmerkey::processor::silentclock;
namespace platform = glimmerkey::platform;

/** Counts blocks, checks each arrives silent and of the device's size, then dirties the output so
    a device that stopped clearing it is caught on the next block. */
struct CountingCallback final : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        if (numSamples != expectedSize || numOutputs < 1)
            wrongShape.store (true);
        for (int c = 0; c < numOutputs; ++c)
            for (int i = 0; i < numSamples; ++i)
            {
                if (outputs[c][i] != 0.0f)
                    notSilent.store (true);
                outputs[c][i] = 1.0f;
            }
        const int n = blocks.fetch_add (1) + 1;
        if (n == 1)
            firstTicks.store (platform::Clock::ticks());
        if (n == wanted)
        {
            lastTicks.store (platform::Clock::ticks());
            reached.signal();
        }
    }
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { expectedSize = device->getCurrentBufferSizeSamples(); }
    void audioDeviceStopped() override { stopped.store (true); }

    int expectedSize = 0, wanted = 24;
    std::atomic<int> blocks { 0 };
    std::atomic<std::int64_t> firstTicks { 0 }, lastTicks { 0 };
    std::atomic<bool> wrongShape { false }, notSilent { false }, stopped { false };
    juce::WaitableEvent reached;
};

std::unique_ptr<juce::XmlElement> savedSetup (const juce::String& type, double rate, int bufferSize)
{
    auto xml = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    xml->setAttribute ("deviceType", type);
    xml->setAttribute ("audioOutputDeviceName", SilentClockDeviceType::deviceName);
    xml->setAttribute ("audioDeviceRate", rate);
    xml->setAttribute ("audioDeviceBufferSize", bufferSize);
    return xml;
}
} // namespace silentclocktest

using namespace silentclocktest;

TEST (SilentClockDevice, OpensWhereNoDeviceDidAndCallsSilentBlocks)
{
    juce::AudioDeviceManager manager;
    ASSERT_EQ (manager.getCurrentAudioDevice(), nullptr);
    ASSERT_TRUE (silentclock::openWhenNeeded (manager, nullptr));
    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getName(), SilentClockDeviceType::deviceName);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), SilentClockDeviceType::typeName);
    // Asked again (a second window, a settings reload), it keeps the device it has.
    EXPECT_TRUE (silentclock::openWhenNeeded (manager, nullptr));
    EXPECT_EQ (manager.getCurrentAudioDevice(), device);

    CountingCallback callback;
    manager.addAudioCallback (&callback);
    ASSERT_TRUE (callback.reached.wait (60000)) << "the clock called " << callback.blocks.load() << " blocks";
    manager.removeAudioCallback (&callback);
    EXPECT_TRUE (callback.stopped.load());
    EXPECT_FALSE (callback.wrongShape.load());
    EXPECT_FALSE (callback.notSilent.load()) << "a block arrived with the last block's output in it";
    manager.closeAudioDevice();
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
}

TEST (SilentClockDevice, NoBlockIsCalledBeforeItIsDue)
{
    // A busy machine may only make the clock late, never early: counted from before the device
    // started, the last of the blocks cannot arrive before its place on the grid.
    SilentClockDeviceType type;
    std::unique_ptr<juce::AudioIODevice> device (type.createDevice (SilentClockDeviceType::deviceName, {}));
    ASSERT_NE (device, nullptr);
    juce::BigInteger outputs;
    outputs.setRange (0, 2, true);
    ASSERT_TRUE (device->open ({}, outputs, 96000.0, 256).isEmpty());
    CountingCallback callback;
    const auto before = platform::Clock::ticks();
    device->start (&callback);
    ASSERT_TRUE (callback.reached.wait (60000)) << "the clock called " << callback.blocks.load() << " blocks";
    device->stop();
    const double blockSeconds = 256.0 / 96000.0;
    const double elapsed = platform::Clock::ticksToSeconds (callback.lastTicks.load() - before);
    EXPECT_GE (elapsed + 1.0e-6, (callback.wanted - 1) * blockSeconds);
    EXPECT_FALSE (callback.wrongShape.load());
}

TEST (SilentClockDevice, ASavedChoiceComesBackWithItsRateAndBlockSizeAndBadValuesFallBack)
{
    struct Case
    {
        const char* what;
        juce::String type;
        double rate;
        int bufferSize;
        bool opens;
        double expectedRate;
        int expectedSize;
    };
    const Case cases[] = {
        { "chosen at 96 kHz, 256", SilentClockDeviceType::typeName, 96000.0, 256, true, 96000.0, 256 },
        { "chosen with a rate and size it does not offer", SilentClockDeviceType::typeName, 12345.0, 7, true, 48000.0, 512 },
        { "another type saved, nothing open", "ALSA", 96000.0, 256, true, 48000.0, 512 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::AudioDeviceManager manager;
        const auto xml = savedSetup (c.type, c.rate, c.bufferSize);
        ASSERT_EQ (silentclock::openWhenNeeded (manager, xml.get()), c.opens);
        auto* device = manager.getCurrentAudioDevice();
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getCurrentSampleRate(), c.expectedRate);
        EXPECT_EQ (device->getCurrentBufferSizeSamples(), c.expectedSize);
    }
}
