#include "EngineTestSupport.h"

#include "processor/engine/CCLaneOutput.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::processor;
using glimmerkey::test::dump;
using Lines = std::vector<std::string>;

namespace
{
struct FakeEvent
{
    int controller = 0, channel = 1, value = 0;
};

/** Stands in for the sequence's lane renderer: records the points, returns canned events. */
struct FakeLanes
{
    // Event i lands on sample point i, or on the last point once they run out. With canned events,
    // count must be at least 1 and the caller's arrays must hold them all.
    int renderCCLanes (const double* beats, const int* samples, int count, FakeEvent* out, int* offsets) noexcept
    {
        seenBeats.assign (beats, beats + count);
        seenSamples.assign (samples, samples + count);
        for (std::size_t i = 0; i < canned.size(); ++i)
        {
            out[i] = canned[i];
            offsets[i] = samples[std::min<int> ((int) i, count - 1)];
        }
        return (int) canned.size();
    }

    std::vector<FakeEvent> canned;
    std::vector<double> seenBeats;
    std::vector<int> seenSamples;
};

struct RecordingMacros : MacroParameterSink
{
    void setMacroValue (int index, float value) noexcept override
    {
        lastIndex = index;
        lastValue = value;
    }
    int lastIndex = -1;
    float lastValue = -1.0f;
};
} // namespace

TEST (CCLaneOutput, LanesAreSampledOncePer64SamplesAtMostEightTimes)
{
    struct Case
    {
        int samples;
        std::vector<int> expected;
    };
    // 2048 samples would need 32 points at 64 apart, so the cap of 8 widens the step to 256. 100
    // samples round up to two points, and an empty block still gets one.
    const Case cases[] = { { 512, { 0, 64, 128, 192, 256, 320, 384, 448 } },
                           { 2048, { 0, 256, 512, 768, 1024, 1280, 1536, 1792 } },
                           { 100, { 0, 50 } },
                           { 0, { 0 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.samples);
        FakeLanes lanes;
        juce::MidiBuffer midi;
        emitCCLanes<FakeEvent> (lanes, 4.0, 1.0, c.samples, midi, nullptr);
        EXPECT_EQ (lanes.seenSamples, c.expected);
        EXPECT_DOUBLE_EQ (lanes.seenBeats.front(), 4.0);
        if (c.expected.size() == 2)
        {
            // Sample 50 of 100 is halfway through a block one beat long: 4.0 + 0.5.
            EXPECT_DOUBLE_EQ (lanes.seenBeats[1], 4.5);
        }
    }
}

TEST (CCLaneOutput, EventsBecomeMessagesOrMacroValues)
{
    FakeLanes lanes;
    // The points are 64 samples apart, so these land on 0, 64, 128, 192 and 256. The macro event
    // at 192 leaves no message in the buffer.
    lanes.canned = { { 7, 0, 100 }, { -1, 0, 16383 }, { -2, 3, 300 }, { -1005, 1, 1000 }, { 74, 2, 5 } };
    juce::MidiBuffer midi;
    RecordingMacros macros;
    emitCCLanes<FakeEvent> (lanes, 0.0, 1.0, 512, midi, &macros);

    Lines expected;
    for (int c = 0; c < 16; ++c) // channel 0: every channel in order
        expected.push_back ("0: B" + juce::String::toHexString (c).toUpperCase().toStdString() + " 07 64");
    // 16383 fills both 7-bit halves. Channel 0 gives a single bend on the first channel here,
    // unlike the controller above.
    expected.push_back ("64: E0 7F 7F");
    // 300 is 256 + 44, and 44 is 2C.
    expected.push_back ("128: D2 2C"); // masked to 7 bits
    expected.push_back ("256: B1 4A 05");
    EXPECT_EQ (dump (midi), expected);
    EXPECT_EQ (macros.lastIndex, 5);
    EXPECT_FLOAT_EQ (macros.lastValue, 1.0f);
}
