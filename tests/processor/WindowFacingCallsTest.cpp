// The window's calls into the processor that decide something on its behalf, driven through the
// facets the window holds.

#include "ProcessorHarness.h"

#include "processor/OneShotPlayer.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingTransport.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace glimmerkey;

namespace
{
juce::AudioBuffer<float> sampleOf (int length)
{
    juce::AudioBuffer<float> sample (1, length);
    sample.clear();
    sample.setSample (0, 0, 1.0f);
    return sample;
}

TEST (WindowFacingCalls, AnAuditionPlaysFromItsOwnBufferAndLeavesEveryPadItsSample)
{
    testsupport::ProcessorHarness h;
    processor::WindowFacingTransport& window = h.processor;
    for (int pad = 0; pad < 8; ++pad)
        window.setOneShotSample (pad, sampleOf (100 + pad));

    window.auditionSample (sampleOf (4800));

    auto& shots = h.processor.oneShots();
    for (int pad = 0; pad < 8; ++pad)
        EXPECT_EQ (shots.bufferLength (pad), 100 + pad) << "pad " << pad;
    constexpr int audition = processor::OneShotPlayer::numBuffers - 1;
    EXPECT_EQ (shots.bufferLength (audition), 4800);
    int playing = 0;
    for (int v = 0; v < processor::OneShotPlayer::numVoices; ++v)
        playing += shots.voiceBuffer (v) == audition ? 1 : 0;
    EXPECT_EQ (playing, 1);
}

TEST (WindowFacingCalls, InputWaitsForTheHostOnlyWhileMessagesWaitAndBlocksStoppedOverAQuarterSecond)
{
    struct Case
    {
        const char* name;
        bool inputOpen;
        bool messageWaiting;
        std::uint32_t lastBlockMs;
        std::uint32_t nowMs;
        bool waits;
    };
    const Case cases[] = {
        { "blocks stopped", true, true, 1000, 1251, true },
        { "a quarter second is not yet stopped", true, true, 1000, 1250, false },
        { "no block ever ran", true, true, 0, 5000, false },
        { "nothing waits", true, false, 1000, 5000, false },
        { "no input open", false, true, 1000, 5000, false },
        { "the clock wrapped", true, true, 0xffffff00u, 0x100u, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GlimmerkeyAudioProcessor p;
        auto& in = p.externalMidiInput();
        in.setQueueOpenForTesting (true);
        if (c.messageWaiting)
            in.handleIncoming ({}, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        in.setQueueOpenForTesting (c.inputOpen);
        in.stampBlockTime (c.lastBlockMs);
        const processor::WindowFacingMidi& window = p;
        EXPECT_EQ (window.midiInputWaitsForHost (c.nowMs), c.waits);
    }
}

TEST (WindowFacingCalls, AWatchedInputsClockTicksCountAsActivityButNotAsChannelMessages)
{
    GlimmerkeyAudioProcessor p;
    processor::WindowFacingMidi& window = p;
    window.watchMidiInputs ({ "port-a", "port-b" });

    p.externalMidiInput().handleIncoming ("port-b", juce::MidiMessage::midiClock());
    EXPECT_EQ (window.watchedInputActivity (0).anyMs, 0u);
    EXPECT_NE (window.watchedInputActivity (1).anyMs, 0u);
    EXPECT_EQ (window.watchedInputActivity (1).channelMs, 0u);

    p.externalMidiInput().handleIncoming ("port-b", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    EXPECT_NE (window.watchedInputActivity (1).channelMs, 0u);
    EXPECT_EQ (window.watchedInputActivity (0).channelMs, 0u);
}
} // namespace
