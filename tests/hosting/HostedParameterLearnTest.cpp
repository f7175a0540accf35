#include "FakeInstrument.h"

#include "hosting/HostedParameterLearn.h"

#include <gtest/gtest.h>

using glimmerkey::hosting::HostedParameterLearn;
using glimmerkey::test::FakeInstrument;

namespace
{
struct LearnTest : ::testing::Test
{
    FakeInstrument synth { "Cutoff", "Wobble", "Drive", "Mix" };
    HostedParameterLearn learn;
    juce::String name;

    int tick() { return learn.poll (&synth, name); }

    /** The 8 calibration ticks, with `jitter` moving parameter 1 by itself on each. */
    void calibrate (bool jitter)
    {
        for (int i = 0; i < HostedParameterLearn::calibrationTicks; ++i)
        {
            if (jitter)
                synth.move (1, i % 2 == 0 ? 0.1f : 0.0f);
            ASSERT_EQ (tick(), -1);
        }
    }
};
} // namespace

TEST_F (LearnTest, AfterCalibrationASmallChangeSelectsAParameter)
{
    learn.start (&synth);
    calibrate (false);
    synth.move (2, 0.015f);
    EXPECT_EQ (tick(), -1); // 0.015 is not above 0.02
    synth.move (2, 0.05f);
    EXPECT_EQ (tick(), 2);
    EXPECT_EQ (name, "Drive");
    EXPECT_FALSE (learn.isActive());
    EXPECT_EQ (tick(), -1);
}

TEST_F (LearnTest, AParameterThatMovesByItselfNeedsAJumpBetweenTwoTicks)
{
    learn.start (&synth);
    calibrate (true);
    synth.move (1, 0.15f); // calibration ended at 0: a drift of 0.15 is still jitter
    EXPECT_EQ (tick(), -1);
    synth.move (1, 0.5f); // 0.35 between two ticks: a real move
    EXPECT_EQ (tick(), 1);
    EXPECT_EQ (name, "Wobble");
}

TEST_F (LearnTest, TheFirstGestureWinsAtOnce)
{
    learn.start (&synth);
    synth.getParameters()[3]->beginChangeGesture();
    synth.getParameters()[0]->beginChangeGesture();
    EXPECT_EQ (tick(), 3);
    EXPECT_EQ (name, "Mix");
    synth.getParameters()[3]->endChangeGesture();
    synth.getParameters()[0]->endChangeGesture();
}

TEST_F (LearnTest, FinishingPicksTheLargestChangeAndTheLowerIndexOnATie)
{
    learn.start (&synth);
    synth.move (0, 0.3f);
    synth.move (3, 0.3f);
    EXPECT_EQ (learn.finish (&synth, name), 0);
    EXPECT_EQ (name, "Cutoff");

    learn.start (&synth);
    synth.move (2, 0.001f);
    EXPECT_EQ (learn.finish (&synth, name), -1); // not above 0.001

    learn.start (nullptr);
    EXPECT_EQ (tick(), -1);
    EXPECT_EQ (learn.finish (nullptr, name), -1);
}
