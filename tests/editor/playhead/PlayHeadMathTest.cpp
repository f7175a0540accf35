// Where the play head stands: the host's or the internal position, moved by the loop's start bar
// and wrapped into the cycle or the loop, without backwards jitter, smoothed between ticks.
#include "editor/playhead/PlayHeadMath.h"

#include <gtest/gtest.h>

using namespace glimmerkey::editor;

TEST (PlayHeadMath, PositionWrapsIntoTheCycleOrTheLoopWhilePassesLast)
{
    struct Case
    {
        const char* name;
        TransportSnapshot t;
        bool playing;
        double position;
    };
    auto host = [] (double position) {
        TransportSnapshot t;
        t.hostPlaying = true;
        t.hostPosition = position;
        return t;
    };
    auto internal = [] (double position) {
        TransportSnapshot t;
        t.internalPlaying = true;
        t.internalPosition = position;
        return t;
    };
    auto with = [] (TransportSnapshot t, auto change) {
        change (t);
        return t;
    };
    const Case cases[] = {
        { "stopped", {}, false, 0.0 },
        { "host position as it is", host (5.5), true, 5.5 },
        { "loop start bar 3 in 4/4 moves the host back 8 beats", with (host (10.0), [] (auto& t) { t.loopStartBar = 3.0; }), true, 2.0 },
        { "loop start bar 2 in 6/8 moves it back 3 beats", with (host (10.0), [] (auto& t) { t.loopStartBar = 2.0; t.numerator = 6; t.denominator = 8; }), true, 7.0 },
        { "the internal transport is not moved by the start bar", with (internal (10.0), [] (auto& t) { t.loopStartBar = 3.0; }), true, 10.0 },
        { "cycle wraps a position at its end", with (host (12.0), [] (auto& t) { t.cycleOn = true; t.cycleStart = 4.0; t.cycleEnd = 8.0; }), true, 4.0 },
        { "cycle wraps several passes", with (host (17.5), [] (auto& t) { t.cycleOn = true; t.cycleStart = 4.0; t.cycleEnd = 8.0; }), true, 5.5 },
        { "an empty cycle wraps nothing", with (host (17.5), [] (auto& t) { t.cycleOn = true; t.cycleStart = 8.0; t.cycleEnd = 8.0; }), true, 17.5 },
        { "endless loop wraps into [wrap start, end)", with (internal (19.0), [] (auto& t) { t.loopEndEffective = 8.0; t.loopWrapStart = 2.0; }), true, 7.0 },
        { "a wrap start within a beat of the end wraps from 0", with (internal (9.0), [] (auto& t) { t.loopEndEffective = 8.0; t.loopWrapStart = 7.5; }), true, 1.0 },
        { "loop count 3: the second pass still wraps", with (internal (12.0), [] (auto& t) { t.loopEndEffective = 8.0; t.loopCount = 3.0; }), true, 4.0 },
        { "loop count 3: past the last pass it runs on", with (internal (25.0), [] (auto& t) { t.loopEndEffective = 8.0; t.loopCount = 3.0; }), true, 25.0 },
        { "loop count 1 plays once", with (internal (9.0), [] (auto& t) { t.loopEndEffective = 8.0; t.loopCount = 1.0; }), true, 9.0 },
        { "playlist playback: the internal position, unwrapped", with (host (30.0), [] (auto& t) { t.playlistPlayback = true; t.internalPlaying = true; t.internalPosition = 12.0; t.loopEndEffective = 8.0; }), true, 12.0 },
        { "playlist playback under a preview is not playing", with (internal (1.0), [] (auto& t) { t.playlistPlayback = true; t.previewPlaying = true; }), false, 1.0 },
        { "playlist playback with a marker slot playing", with ({}, [] (auto& t) { t.playlistPlayback = true; t.anyMarkerActive = true; }), true, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto p = playPosition (c.t);
        EXPECT_EQ (p.playing, c.playing);
        EXPECT_NEAR (p.position, c.position, 1e-9);
    }
}

TEST (PlayHeadMath, ASmallStepBackKeepsLastTicksPositionAndALargeOneIsTaken)
{
    EXPECT_DOUBLE_EQ (withoutBackwardsJitter (9.99, 10.0, 120.0), 10.0);  // 0.01 < 0.1
    EXPECT_DOUBLE_EQ (withoutBackwardsJitter (9.95, 10.0, 120.0), 10.0);  // 0.05 < 0.1
    EXPECT_DOUBLE_EQ (withoutBackwardsJitter (9.85, 10.0, 120.0), 9.85);  // 0.15 > 0.1: a real jump
    EXPECT_DOUBLE_EQ (withoutBackwardsJitter (9.97, 10.0, 1.0), 9.97);    // tempo held at 20: 0.02
    EXPECT_DOUBLE_EQ (withoutBackwardsJitter (9.7, 10.0, 9000.0), 10.0);  // tempo held at 400: 0.333
    EXPECT_DOUBLE_EQ (withoutBackwardsJitter (9.5, 10.0, 9000.0), 9.5);
    EXPECT_DOUBLE_EQ (withoutBackwardsJitter (10.5, 10.0, 120.0), 10.5);  // forward is always taken
}

TEST (PlayHeadMath, TheShownBeatIsPulledFromThePredictionAndStopsShortOfTheLoopEnd)
{
    PlayHeadPrediction last;
    EXPECT_LT (last.extrapolate (1.0), 0.0); // nothing stored yet
    last.storedBeat = 4.0;
    last.storedSeconds = 10.0;
    last.storedBeatsPerSecond = 2.0;
    EXPECT_DOUBLE_EQ (last.extrapolate (10.1), 4.2);
    EXPECT_DOUBLE_EQ (last.extrapolate (12.0), 5.0); // at most half a second ahead
    EXPECT_DOUBLE_EQ (last.extrapolate (9.0), 4.0);  // never behind
    last.stopBeat = 4.1;
    EXPECT_NEAR (last.extrapolate (10.1), 4.1 - 1e-6, 1e-12);
    last.stopBeat = -1.0;

    // Close to the prediction: 15 % of the way to the reported position.
    EXPECT_NEAR (shownPlayHeadBeat (4.3, 2.0, last, 10.1, 0.0), 4.2 + 0.15 * 0.1, 1e-12);
    // Far from it, or stopped: the reported position.
    EXPECT_DOUBLE_EQ (shownPlayHeadBeat (6.0, 2.0, last, 10.1, 0.0), 6.0);
    EXPECT_DOUBLE_EQ (shownPlayHeadBeat (4.3, 0.0, last, 10.1, 0.0), 4.3);
    // The roll already drew a little further (its own extrapolation): it is not pulled back.
    EXPECT_DOUBLE_EQ (shownPlayHeadBeat (4.3, 2.0, last, 10.1, 4.3), 4.3);
    // ... unless it is a quarter beat or more ahead.
    EXPECT_NEAR (shownPlayHeadBeat (4.3, 2.0, last, 10.1, 4.6), 4.215, 1e-12);
}
