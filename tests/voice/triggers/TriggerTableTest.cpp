// The detector table built from the taught pads: ranges, weights and the similarity floor, the
// values each kind of sound gets, and the engine's active flag.
#include "voice/engine/VoiceEngine.h"
#include "voice/triggers/TriggerTable.h"

#include <gtest/gtest.h>

using namespace glimmerkey::voice;

namespace
{
VoiceTrigger padWithTakes (int type, const std::vector<std::array<float, 3>>& takes)
{
    VoiceTrigger pad;
    pad.type = type;
    pad.takeCount = (int) takes.size();
    pad.templateCount = (int) takes.size();
    for (size_t i = 0; i < takes.size(); ++i)
    {
        pad.bank[i][0] = takes[i][0];
        pad.bank[i][13] = takes[i][1];
        pad.takeBrightness[i] = takes[i][2];
        pad.takeDb[i] = -20.0f + 4.0f * (float) i;
        pad.takeDbE[i] = pad.takeDb[i] - 3.0f;
    }
    return pad;
}
} // namespace

TEST (TriggerTable, RangesFloorsAndWeightsFollowTheTakes)
{
    // Two takes: the floor stays 0.7 and the weights 1; the ranges come from the takes.
    TriggerTable table;
    buildTriggerTable ({ padWithTakes (triggerSnare, { { 1, 0, 0.4f }, { 1, 0.5f, 0.6f } }) }, 2.67, table);
    const auto& two = table.slots[0];
    EXPECT_EQ (table.count, 1);
    EXPECT_FLOAT_EQ (two.similarityFloor, 0.7f);
    EXPECT_FLOAT_EQ (two.weights[5], 1.0f);
    EXPECT_FLOAT_EQ (two.levelDb, -20.0f);
    EXPECT_FLOAT_EQ (two.levelTopDb, -16.0f);
    EXPECT_FLOAT_EQ (two.velocityHeadroomDb, 3.0f);
    EXPECT_FLOAT_EQ (two.brightLow, 0.4f);
    EXPECT_FLOAT_EQ (two.brightHigh, 0.6f);
    EXPECT_FLOAT_EQ (two.tiltHigh, 0.25f);
    EXPECT_FLOAT_EQ (two.tiltLow, (1.0f - 0.5f) / 4.0f);
    EXPECT_FLOAT_EQ (two.templates[1][32], 0.6f / 4.0f); // brightness / 4 is the 33rd dimension
    EXPECT_EQ (two.guardFrames, (int) std::lround (30.0 / 2.67));
    EXPECT_EQ (two.minFrames, 2);
    EXPECT_FLOAT_EQ (two.quietMarginDb, 22.0f);

    // Takes that agree perfectly: worst = 1, so the floor is 1 - margin.
    for (auto [type, floor] : { std::pair { (int) triggerKick, 0.88f }, { (int) triggerClick, 0.91f } })
    {
        buildTriggerTable ({ padWithTakes (type, { { 1, 0, 0.5f }, { 1, 0, 0.5f }, { 1, 0, 0.5f } }) }, 2.67, table);
        EXPECT_NEAR (table.slots[0].similarityFloor, floor, 1e-6f) << type;
    }
    // Takes that barely agree get the lowest floor.
    buildTriggerTable ({ padWithTakes (triggerSnare, { { 1, 0, 0 }, { 0, 1, 0 }, { -1, -1, 0 } }) }, 2.67, table);
    EXPECT_FLOAT_EQ (table.slots[0].similarityFloor, 0.52f);
}

TEST (TriggerTable, GlobalWeightsNeedTwoWellTaughtPads)
{
    const auto kick = padWithTakes (triggerKick, { { 1, 0, 0.3f }, { 0.9f, 0, 0.3f }, { 1.1f, 0, 0.3f } });
    const auto hat = padWithTakes (triggerHiHat, { { 0, 1, 0.8f }, { 0, 0.9f, 0.8f }, { 0.1f, 1, 0.8f } });
    TriggerTable one, two;
    buildTriggerTable ({ kick }, 2.67, one);
    // One pad: its weights are 1 / (variance + eps). Dimension 0 varies (variance 2/300).
    double total = 2.0 / 300.0;
    const double eps = 0.1 * total / 33.0 + 0.000001;
    EXPECT_NEAR (one.slots[0].weights[0], 1.0 / (2.0 / 300.0 + eps), 1e-2);
    EXPECT_NEAR (one.slots[0].weights[7], 1.0 / eps, 1.0);

    buildTriggerTable ({ kick, hat }, 2.67, two);
    // Dimension 0 separates the pads (between far above within): its weight grows up to 3 times.
    EXPECT_GT (two.slots[0].weights[0] / one.slots[0].weights[0], 2.9f);
    EXPECT_FLOAT_EQ (two.slots[1].minFrames, 1);     // hi-hat decides on one frame
    EXPECT_FLOAT_EQ (two.slots[1].sustainRatio, 0.3f);
}

TEST (TriggerTable, KindsRejectAndTheActiveFlag)
{
    VoiceEngine engine;
    // An Auto pad with one take publishes the row without a kind.
    auto single = padWithTakes (triggerAuto, { { 1, 0, 0.5f } });
    auto reject = padWithTakes (triggerReject, { { 0, 1, 0.5f }, { 0, 1, 0.5f } });
    EXPECT_TRUE (computeTriggerFeatures ({ single, reject }, engine, true));
    EXPECT_TRUE (engine.settings.triggersActive.load());
    TriggerTable table;
    buildTriggerTable ({ single, reject }, engine.getHopMs(), table);
    EXPECT_FLOAT_EQ (table.slots[0].quietMarginDb, 20.0f);
    EXPECT_EQ (table.slots[0].minFrames, 2);
    EXPECT_TRUE (table.slots[1].holdBack);
    EXPECT_FLOAT_EQ (table.slots[1].pitchedVeto, 2.0f);

    // The switch off: still published, never active; untaught pads never make it active.
    EXPECT_FALSE (computeTriggerFeatures ({ single }, engine, false));
    EXPECT_FALSE (engine.settings.triggersActive.load());
    EXPECT_FALSE (computeTriggerFeatures ({ VoiceTrigger::defaultKick() }, engine, true));
    EXPECT_FALSE (computeTriggerFeatures ({}, engine, true));
}

TEST (TriggerTable, KindGuessAndTrimmedTakes)
{
    struct Case
    {
        float low, high, brightness, diffDb;
        int kind;
    };
    for (const auto& c : { Case { 1, 0, 0.5f, 0, triggerKick }, Case { 0, 1, 0.6f, 0, triggerHiHat }, Case { 0, 0, 0.3f, 0, triggerKick },
                           Case { 0, 0, 0.6f, 0, triggerHiHat }, Case { 0, 0, 0.5f, 6, triggerSnare }, Case { 0, 0, 0.5f, 2, triggerClick } })
    {
        auto pad = padWithTakes (triggerAuto, { { c.low, c.high, c.brightness }, { c.low, c.high, c.brightness } });
        for (int i = 0; i < 2; ++i)
            pad.takeDbE[(size_t) i] = pad.takeDb[(size_t) i] - c.diffDb;
        EXPECT_EQ (classifyTriggerType (pad), c.kind) << c.low << " " << c.high << " " << c.brightness;
    }
    EXPECT_EQ (classifyTriggerType (padWithTakes (triggerAuto, { { 1, 0, 0.5f } })), 0);

    // A 0.5 s take at 48 kHz with a 20 ms hit in the middle keeps 10 ms before it and 50 ms after.
    juce::AudioBuffer<float> take (1, 24000);
    take.clear();
    for (int i = 12000; i < 12960; ++i)
        take.setSample (0, i, 0.5f);
    trimTakeAudio (take);
    EXPECT_EQ (take.getNumSamples(), 480 + 960 + 2400);
    EXPECT_FLOAT_EQ (take.getSample (0, 480), 0.5f);
    juce::AudioBuffer<float> none;
    trimTakeAudio (none);
    EXPECT_EQ (none.getNumSamples(), 0);
}
