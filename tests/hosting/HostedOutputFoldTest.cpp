#include "hosting/HostedOutputFold.h"

#include <gtest/gtest.h>

using glimmerkey::hosting::HostedOutputFold;

TEST (HostedOutputFold, ExtraOutputsGoOntoTheFirstTwoChannelsAtUnityGain)
{
    // Output k holds the constant k + 1; the buffer's channels get their own and every other third.
    struct Case
    {
        int outputs, bufferChannels;
        float first, second;
    };
    for (const auto& c : { Case { 6, 2, 1 + 3 + 5, 2 + 4 + 6 }, Case { 3, 2, 1 + 3, 2 }, Case { 2, 1, 1, 0 },
                           Case { 5, 1, 1 + 3 + 5, 0 } })
    {
        SCOPED_TRACE (juce::String (c.outputs) + " outputs into " + juce::String (c.bufferChannels));
        HostedOutputFold fold;
        fold.prepare (c.outputs, 64);
        ASSERT_EQ (fold.view (65), nullptr);
        auto* view = fold.view (16);
        ASSERT_NE (view, nullptr);
        ASSERT_EQ (view->getNumSamples(), 16);
        for (int k = 0; k < c.outputs; ++k)
            juce::FloatVectorOperations::fill (view->getWritePointer (k), (float) (k + 1), 16);

        juce::AudioBuffer<float> buffer (c.bufferChannels, 32);
        buffer.clear();
        HostedOutputFold::foldInto (buffer, 8, *view);
        EXPECT_EQ (buffer.getSample (0, 7), 0.0f);
        EXPECT_EQ (buffer.getSample (0, 8), c.first);
        EXPECT_EQ (buffer.getSample (0, 23), c.first);
        EXPECT_EQ (buffer.getSample (0, 24), 0.0f);
        if (c.bufferChannels > 1)
        {
            EXPECT_EQ (buffer.getSample (1, 15), c.second);
        }
    }
}

TEST (HostedOutputFold, ASilentRenderClearsTheBuffersPart)
{
    HostedOutputFold fold;
    fold.prepare (4, 32);
    auto* view = fold.view (32);
    view->clear();
    juce::AudioBuffer<float> buffer (2, 32);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 32);
    HostedOutputFold::foldInto (buffer, 0, *view);
    EXPECT_EQ (buffer.getMagnitude (0, 32), 0.0f);
}
