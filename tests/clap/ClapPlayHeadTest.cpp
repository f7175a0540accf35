// The host's transport as the processor's play head.
#include "clap/ClapPlayHead.h"

#include <gtest/gtest.h>

namespace
{
// The cast drops any remainder toward zero. Inputs such as 10.5 and 6.5625 (105/16) are exact in
// binary, so the conversion to fixed point starts from no rounding error.
int64_t fixed (double v)
{
    return (int64_t) (v * clapabi::fixedPointFactor);
}
} // namespace

TEST (ClapPlayHead, ReadsOnlyWhatTheTransportFlagsVouchFor)
{
    clapabi::TransportEvent t {};
    t.tempo = 96.0;
    t.songPosBeats = fixed (10.5);
    // Agrees with the beat position: 10.5 beats at 96 bpm take 10.5 * 60 / 96 = 6.5625 seconds.
    t.songPosSeconds = fixed (6.5625);
    t.loopStartBeats = fixed (8.0);
    t.loopEndBeats = fixed (16.0);
    t.barStart = fixed (8.0);
    t.barNumber = 2;
    t.timeSigNumerator = 7;
    t.timeSigDenominator = 8;

    ClapPlayHead head;
    // The fields above stay filled in while no flag is set, so a value that still showed up would
    // have been read without its flag.
    t.flags = 0;
    head.update (&t, 48000.0);
    auto info = *head.getPosition();
    EXPECT_FALSE (info.getBpm().hasValue());
    EXPECT_FALSE (info.getPpqPosition().hasValue());
    EXPECT_FALSE (info.getTimeSignature().hasValue());
    EXPECT_FALSE (info.getIsPlaying());

    t.flags = clapabi::transportHasTempo | clapabi::transportHasBeatsTimeline | clapabi::transportHasSecondsTimeline
              | clapabi::transportHasTimeSignature | clapabi::transportIsPlaying | clapabi::transportIsLoopActive;
    head.update (&t, 48000.0);
    info = *head.getPosition();
    EXPECT_DOUBLE_EQ (*info.getBpm(), 96.0);
    EXPECT_DOUBLE_EQ (*info.getPpqPosition(), 10.5);
    EXPECT_DOUBLE_EQ (*info.getPpqPositionOfLastBarStart(), 8.0);
    EXPECT_EQ (*info.getBarCount(), 2);
    EXPECT_DOUBLE_EQ (*info.getTimeInSeconds(), 6.5625);
    // The sample position follows from the seconds and the rate given to update: 6.5625 * 48000 =
    // 315000.
    EXPECT_EQ (*info.getTimeInSamples(), 315000);
    EXPECT_EQ (info.getTimeSignature()->numerator, 7);
    EXPECT_EQ (info.getTimeSignature()->denominator, 8);
    EXPECT_TRUE (info.getIsPlaying());
    EXPECT_TRUE (info.getIsLooping());
    EXPECT_DOUBLE_EQ (info.getLoopPoints()->ppqStart, 8.0);
    EXPECT_DOUBLE_EQ (info.getLoopPoints()->ppqEnd, 16.0);

    // A nonsense tempo or signature is left out rather than passed on.
    t.tempo = 0.0;
    // The flags from the second update are still set, so the values themselves must cause the
    // omission.
    t.timeSigDenominator = 0;
    head.update (&t, 48000.0);
    EXPECT_FALSE (head.getPosition()->getBpm().hasValue());
    EXPECT_FALSE (head.getPosition()->getTimeSignature().hasValue());

    // The update before this one left the head playing with a beat position, so a null transport
    // has to clear old state.
    head.update (nullptr, 48000.0); // no transport: stopped, nothing known
    EXPECT_FALSE (head.getPosition()->getIsPlaying());
    EXPECT_FALSE (head.getPosition()->getPpqPosition().hasValue());
}
