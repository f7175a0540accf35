// Which clock drives the video window: the roll's play position, the playlist's pattern beat,
// the play-head marker, or the host's cursor once it has moved.
#include "editor/video/VideoClockChoice.h"

#include <gtest/gtest.h>

using glimmerkey::editor::VideoClockChoice;

// Each row builds its own input and is judged with fresh cursor memory, so rows can be added or
// reordered without affecting one another.
TEST (VideoClockChoice, LabelsPositionsAndPlayingFlags)
{
    struct Case
    {
        const char* name;
        VideoClockChoice::Input in;
        const char* label;
        bool hasBeat;
        // Compared only when hasBeat is true; the 0.0 in the silent pattern's row is a filler.
        double beat;
        bool playing;
    };
    // The roll position (6.5) and the marker (3.0) differ, and the playlist row adds 1.25, so the
    // beat alone shows which source was chosen. Fields a row leaves alone keep Input's defaults.
    auto with = [] (auto change) {
        VideoClockChoice::Input in;
        in.position = 6.5;
        in.markerBeat = 3.0;
        change (in);
        return in;
    };
    const Case cases[] = {
        { "host playing the roll", with ([] (auto& i) { i.playing = true; }), "roll", true, 6.5, true },
        { "stand-alone playing the roll", with ([] (auto& i) { i.playing = true; i.standalone = true; }), "", true, 6.5, true },
        { "playlist over the shown pattern", with ([] (auto& i) { i.playing = true; i.playlistMode = true; i.patternBeat = 1.25; }), "playlist",
          true, 1.25, true },
        { "playlist, pattern silent", with ([] (auto& i) { i.playing = true; i.playlistMode = true; }), "playlist (pattern silent)", false, 0.0,
          false },
        { "host stopped without a cursor", with ([] (auto&) {}), "roll marker", true, 3.0, false },
        { "stand-alone stopped", with ([] (auto& i) { i.standalone = true; }), "", true, 3.0, false },
        { "stand-alone stopped in playlist mode", with ([] (auto& i) { i.standalone = true; i.playlistMode = true; }), "roll marker", true,
          3.0, false },
        { "stand-alone never follows a host cursor", with ([] (auto& i) { i.standalone = true; i.hostPositionReported = true; }), "", true,
          3.0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VideoClockChoice::CursorMemory cursor;
        const auto choice = VideoClockChoice::choose (c.in, cursor);
        EXPECT_EQ (choice.label, c.label);
        EXPECT_EQ (choice.beat.has_value(), c.hasBeat);
        // A silent pattern gives no beat, and dereferencing the empty optional would be undefined.
        if (c.hasBeat)
        {
            EXPECT_DOUBLE_EQ (*choice.beat, c.beat);
        }
        EXPECT_EQ (choice.playing, c.playing);
    }
}

TEST (VideoClockChoice, TheHostCursorTakesOverOnceItMoves)
{
    // One memory serves all the steps, so their order matters: the fourth repeats the first one's
    // cursor, 16.0, yet expects beat 8.0 instead of the marker's 3.0, because the third has moved
    // the cursor in between.
    VideoClockChoice::CursorMemory cursor;
    VideoClockChoice::Input in;
    in.markerBeat = 3.0;
    in.hostPositionReported = true;
    struct Step
    {
        double cursor, cursorBeat;
        const char* label;
        // The second step's shift of 1e-7 must still count as idle, while 16.0 to 20.0 counts as a
        // move. In the last step the cursor beat is negative (-6.0), so the beat falls back to 3.0
        // though the label stays with the cursor.
        double beat;
    } steps[] = {
        { 16.0, 8.0, "roll marker (DAW cursor idle)", 3.0 },
        { 16.0 + 1e-7, 8.0, "roll marker (DAW cursor idle)", 3.0 },
        { 20.0, 12.0, "DAW cursor", 12.0 },
        { 16.0, 8.0, "DAW cursor", 8.0 },     // once moved, it stays in charge
        { 2.0, -6.0, "DAW cursor", 3.0 },     // before the loop's start bar: the marker
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.cursor);
        in.hostCursor = s.cursor;
        in.hostCursorBeat = s.cursorBeat;
        const auto choice = VideoClockChoice::choose (in, cursor);
        EXPECT_EQ (choice.label, s.label);
        EXPECT_DOUBLE_EQ (*choice.beat, s.beat);
        EXPECT_FALSE (choice.playing);
    }
}
