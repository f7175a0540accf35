/*
 * Drives the whole video window and its player against a scripted engine that logs the commands it
 * receives and whose clock the test sets by hand. tick(beat, playing) is the centre: it turns the
 * beat into a video time through the link's anchor, seeks, plays or pauses, updates the texts and
 * adds a trace record. Time comes from the bench's own now value, so the tests advance it
 * themselves between ticks. The clip files are real, because the rate probe and the sound-track
 * job read them, even though the fake engine does the playing.
 */
#include "windows/support/ClipLibrary.h"
#include "windows/support/VideoWindowBench.h"

#include "platform/AppFolders.h"
#include "windows/video/media/VideoJobs.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace glimmerkey;
using glimmerkey::test::ClipLibrary;
using glimmerkey::test::VideoWindowBench;

namespace
{
// Searches the entire log for an exact entry, regardless of order or of when it was written. Where
// an earlier command could satisfy the check, clear the log first or compare its last entry.
bool logged (const VideoWindowBench& b, const juce::String& entry)
{
    return std::find (b.script->log.begin(), b.script->log.end(), entry) != b.script->log.end();
}

// The text character is 0, so the window has to recognise the key by its code and modifiers alone.
juce::KeyPress key (int code, juce::ModifierKeys mods = {})
{
    return juce::KeyPress (code, mods, 0);
}
} // namespace

TEST (VideoWindow, OpeningProbesTheRateOnlyWhileItIsUnknown)
{
    VideoWindowBench b;
    auto& w = *b.window;
    const auto clip = ClipLibrary::h264WithBFrames().getFullPathName();
    EXPECT_EQ (w.openVideo (clip), juce::String());
    EXPECT_TRUE (w.isVideoOpen());
    EXPECT_DOUBLE_EQ (w.link().fps, 30.0);
    // The clip's B-frames give it an edit offset, which must reach the engine at load as well as
    // being kept in the link.
    EXPECT_GT (w.link().timeOffset, 0.0);
    EXPECT_DOUBLE_EQ (b.script->loadedOffset, w.link().timeOffset);
    EXPECT_EQ (w.getName(), "h264-bframes.mp4 - Glimmerkey");
    EXPECT_EQ (b.linkChanges, 1);

    // A known rate is kept with its offset; the old engine goes before the new one comes.
    w.link().fps = 24.0;
    w.link().timeOffset = 0.5;
    EXPECT_EQ (w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName()), juce::String());
    EXPECT_DOUBLE_EQ (w.link().fps, 24.0);
    EXPECT_DOUBLE_EQ (w.link().timeOffset, 0.5);
    EXPECT_EQ (b.script->engines, 2);
    EXPECT_GE (b.script->shutdowns, 1);
    EXPECT_EQ (b.linkChanges, 2);

    // Suppressed notices (the owner copying a link in) reach no one.
    w.suppressNotifications = true;
    w.clearVideo();
    EXPECT_EQ (b.linkChanges, 2);
    EXPECT_FALSE (w.isVideoOpen());
    // Clearing closes the engine but keeps the path, which lets the window offer the file again
    // later.
    EXPECT_EQ (w.link().path, ClipLibrary::mpeg4WithSound().getFullPathName());
    EXPECT_EQ (w.content().statusText, "NO VIDEO");
}

TEST (VideoWindow, AFailedOpenSaysWhyAndStillReadsTheSoundTrack)
{
    test::TempFolder folder;
    struct Case
    {
        const char* name;
        juce::String path;
        // Left empty for the missing file, so the message expected there can't be the scripted
        // one.
        juce::String failure; ///< what the engine answers at load
        juce::String startsWith;
    } cases[] = {
        { "engine refuses", ClipLibrary::mpeg4WithSound().getFullPathName(), "Load failed (0xbebbb1b7) - not an MP4, MOV or MKV video",
          "Load failed (0xbebbb1b7)" },
        { "missing file", (folder / "gone.mp4").getFullPathName(), {}, "Load failed (0xfffffffe) - the file could not be read" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VideoWindowBench b;
        b.script->loadFailure = c.failure;
        const auto result = b.window->openVideo (c.path);
        EXPECT_TRUE (result.startsWith (c.startsWith)) << result;
        EXPECT_FALSE (b.window->isVideoOpen());
        EXPECT_EQ (b.window->getName(), "Video - Glimmerkey");
        // The job works in the background and delivers through the message loop, so the test has
        // to pump messages. Either a length or a status text counts as its report.
        EXPECT_EQ (b.content().errorText, result);
        // The sound-track job runs all the same and reports.
        EXPECT_TRUE (test::runMessagesUntil ([&] { return b.content().waveDuration > 0.0 || b.content().waveStatus.isNotEmpty(); }));
    }
}

TEST (VideoWindow, MarkersAreNumberedSortedAndRemovedNearTheFrame)
{
    VideoWindowBench b;
    auto& w = *b.window;
    w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
    w.tick (0.0, false);
    b.script->time = 3.0;
    w.tick (0.0, false); // clears the pending seek: the engine is where it was sent
    b.script->time = 3.0;
    auto& c = w.content();
    // Labels follow the order of creation, while the list is sorted by time. M1 is set at 3.0 and
    // M2 at 1.0, so the list reads intro, M2, M1, with the negative time of intro raised to 0.
    EXPECT_TRUE (c.keyPressed (key ('m')));
    b.script->time = 1.0;
    c.keyPressed (key ('m'));
    w.addMarker (-2.0, "intro");
    ASSERT_EQ (w.link().markers.size(), 3u);
    EXPECT_EQ (w.link().markers[0].label, "intro");
    EXPECT_EQ (w.link().markers[0].t, 0.0);
    EXPECT_EQ (w.link().markers[1].label, "M2");
    EXPECT_EQ (w.link().markers[2].label, "M1");

    b.script->time = 4.2; // the nearest (M1 at 3.0) is 1.2 s away
    // The key counts as handled even though no marker is close enough to be removed.
    EXPECT_TRUE (c.keyPressed (key (juce::KeyPress::deleteKey)));
    EXPECT_EQ (w.link().markers.size(), 3u);
    b.script->time = 3.5;
    // M1 at 3.0 is 0.5 s away, near enough to be taken. M2 lies 2.5 s off and stays.
    EXPECT_TRUE (c.keyPressed (key (juce::KeyPress::backspaceKey)));
    ASSERT_EQ (w.link().markers.size(), 2u);
    EXPECT_EQ (w.link().markers[1].label, "M2");
    // An index past the end returns false and changes nothing.
    EXPECT_FALSE (w.removeMarker (5));
    EXPECT_TRUE (w.removeMarker (0));
}

TEST (VideoWindow, TicksBeforeReadyAndAfterFailureOnlyRecord)
{
    VideoWindowBench b;
    auto& w = *b.window;
    // Switched on before the first tick, so that even ticks with no video open leave a record.
    w.setSyncTraceEnabled (true);
    w.tick (1.0, true); // nothing open
    b.script->readyAtLoad = false;
    w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
    // Passes in the two times measured before the tick, and the next record must carry them
    // unchanged.
    w.markTickTimes (99.5, 99.75);
    w.tick (2.0, false);
    // The load is still the last command: a tick on an engine that isn't ready must not seek or
    // play.
    EXPECT_TRUE (b.script->log.back() == "load");

    const auto records = w.syncTracer().ordered();
    ASSERT_EQ (records.size(), 2u);
    EXPECT_EQ (records[0].state, 1);
    const auto& notReady = records[1];
    EXPECT_EQ (notReady.state, 3);
    EXPECT_EQ (notReady.beat, 2.0);
    EXPECT_EQ (notReady.bpm, 120.0);
    EXPECT_EQ (notReady.tickEntry, 99.5);
    EXPECT_EQ (notReady.beatRead, 99.75);
    // From here the command and statistics fields keep a fresh record's defaults, which tells "not
    // asked" apart from a call that returned 0.
    EXPECT_EQ (notReady.hrSeek, 2147483647);
    EXPECT_EQ (notReady.statResult, 2147483647);
    EXPECT_EQ (notReady.readyState, -1);
    EXPECT_EQ (notReady.statVariantType, -1);
    EXPECT_EQ (notReady.statAge, -1.0);
    EXPECT_EQ (notReady.framesRendered, 0.0);
    EXPECT_EQ (w.content().statusText, "LOADING");

    struct Case
    {
        int code;
        const char* text;
    } cases[] = { { 1, "Loading was aborted." },
                  { 2, "The file could not be read." },
                  { 3, "This video could not be decoded" },
                  { 4, "This file cannot be played" },
                  { 17, "Video error 17" } };
    // The engine is still scripted not to be ready, so each failure arrives during loading. It
    // must win over the loading state: the record says 2, not 3. Code 17 has no text of its own
    // and falls back to one showing the number.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        // Reopening creates a new engine, which clears the failure left by the previous case.
        w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
        b.engine().signals.fail (c.code);
        // The signal by itself only sets state in the engine; the window shows the error once a
        // tick has seen it.
        w.tick (2.0, true);
        EXPECT_TRUE (w.content().errorText.startsWith (c.text)) << w.content().errorText;
        EXPECT_EQ (w.content().statusText, "FAILED");
        EXPECT_EQ (w.syncTracer().ordered().back().state, 2);
        // A failure is terminal: nothing is sought or played.
        const auto logSize = b.script->log.size();
        w.tick (3.0, true);
        EXPECT_EQ (b.script->log.size(), logSize);
    }
}

TEST (VideoWindow, TicksSeekPlayPauseAndShowTheSoughtTime)
{
    VideoWindowBench b;
    auto& w = *b.window;
    w.link().anchorBeat = 0.0;
    w.link().anchorSec = 1.0;
    w.link().fps = 30.0;
    w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
    // Seeks are logged but no longer move the fake's clock, which imitates an engine that is still
    // on its way to the target.
    b.script->seeksLand = false;

    w.tick (4.0, true); // beat 4 at 120 BPM: 2 s after the anchor
    // Anchor 1.0 s plus 4 beats of 0.5 s gives 3.0.
    EXPECT_TRUE (logged (b, "seek 3.0000"));
    EXPECT_EQ (b.script->log.back(), "play");
    EXPECT_TRUE (w.content().player.isRunning());

    b.now += 0.5;
    w.tick (5.0, false); // stopped: pause, then the first stopped tick seeks
    EXPECT_TRUE (logged (b, "pause"));
    // Beat 5 is 2.5 s after the anchor, so the target is 1.0 + 2.5 = 3.5.
    EXPECT_TRUE (logged (b, "seek 3.5000"));
    EXPECT_DOUBLE_EQ (w.pendingSeek(), 3.5);
    b.script->time = 3.2;
    EXPECT_DOUBLE_EQ (w.videoTime(), 3.5); // the paused picture shows where it was sent
    // At 3.2 the engine is nine frames off and the sought time is shown. At 0.4 of a frame from
    // the target it counts as arrived: its own time is reported and the pending seek is dropped
    // without another tick.
    b.script->time = 3.5 + 0.4 / 30.0;
    EXPECT_NEAR (w.videoTime(), 3.5 + 0.4 / 30.0, 1e-12);
    EXPECT_EQ (w.pendingSeek(), windows::VideoSyncPolicy::none);

    // Hold pauses a running video; the next playing tick restarts it (reason start).
    w.tick (6.0, true);
    // Emptied so that the comparison below sees what the hold does and nothing earlier.
    b.script->log.clear();
    w.setSyncTraceEnabled (true);
    w.holdVideo();
    EXPECT_EQ (b.script->log, std::vector<juce::String> { "pause" });
    b.now += 0.1;
    w.tick (6.2, true);
    const auto last = w.syncTracer().ordered().back();
    EXPECT_EQ (last.reason, 1);
    EXPECT_TRUE (last.cmdPlay);
    EXPECT_EQ (last.hrPlay, 0);
    EXPECT_EQ (last.statResult, 0);
    // 42 is what the scripted engine answers for this statistic.
    EXPECT_EQ (last.framesRendered, 42.0);
    EXPECT_EQ (last.clock, 0);
    // Tracing was switched on just before the hold, so the first record is the hold's own, marked
    // with state 4.
    EXPECT_EQ (w.syncTracer().ordered().front().state, 4);
}

TEST (VideoWindow, EdgesShowInTheReadout)
{
    VideoWindowBench b;
    auto& w = *b.window;
    w.link().fps = 25.0;
    w.link().anchorBeat = 8.0;
    w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
    // The anchor at beat 8 lies 8 x 0.5 = 4 s ahead, so the video time would be -4 and the edge is
    // 1.
    w.tick (0.0, false); // 4 s before the video starts
    EXPECT_EQ (w.lastEdge(), 1);
    EXPECT_EQ (w.content().statusText, "BEFORE START");
    b.now += 0.2;
    w.tick (8.0 + 2.0 * 20.0, false); // 20 s in, the video is 10 s long
    EXPECT_EQ (w.lastEdge(), 2);
    EXPECT_EQ (w.content().statusText, "PAST END");
    // Past the end the picture rests on the last frame, one frame before the length: 10 - 1/25 =
    // 9.96.
    EXPECT_TRUE (logged (b, "seek 9.9600"));
}

TEST (VideoWindow, FitSizesTheWindowToThePicture)
{
    struct Case
    {
        // windowW is the width set before the clip is opened. A result 640 wide has 360 px of
        // picture plus 32 for the top bar, 58 for the strip and 66 for two control rows, 516 in
        // total. At 1920 the sum would be 1080 + 32 + 58 + 36 = 1206, and at 580 the upright
        // picture alone needs 1160; both heights stop at 1200.
        int nativeW, nativeH, windowW;
        int width, height;
    } cases[] = { { 3840, 2160, 4000, 1920, 1200 }, { 640, 360, 620, 640, 516 }, { 1280, 720, 1400, 640, 516 }, { 400, 800, 500, 580, 1200 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.nativeW);
        VideoWindowBench b;
        b.script->size = { c.nativeW, c.nativeH };
        b.window->setSize (c.windowW, 600);
        b.window->openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
        // The size is checked after a tick, because the picture's dimensions come from an open,
        // ready engine.
        b.window->requestFit();
        b.window->tick (0.0, false);
        EXPECT_EQ (b.window->getWidth(), c.width);
        EXPECT_EQ (b.window->getHeight(), c.height);
    }
}

TEST (VideoWindow, AlignmentEditsResetThePolicyAndNotify)
{
    VideoWindowBench b;
    auto& w = *b.window;
    auto& c = w.content();
    w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
    // With no known rate one nudge is 1/30 s. Once the rate is 25 it becomes 1/25 = 0.04 s. The
    // anchor may go below 0 this way, so it must not be clamped here.
    w.link().fps = 0.0;
    const int before = b.linkChanges;
    c.nudgeAlignment (-1);
    EXPECT_NEAR (w.link().anchorSec, -1.0 / 30.0, 1e-12);
    w.link().fps = 25.0;
    c.nudgeAlignment (1);
    EXPECT_NEAR (w.link().anchorSec, -1.0 / 30.0 + 0.04, 1e-12);
    EXPECT_EQ (b.linkChanges, before + 2);
    // The policy has forgotten the previous tick, so the next one doesn't compare its position
    // with one from before the edit.
    EXPECT_FALSE (w.syncPolicy().hasPrev);

    // FRAME = PLAYHEAD after a seek the paused engine has not reached: the sought time anchors.
    b.script->seeksLand = false;
    w.tick (0.0, false);
    b.now += 0.1;
    w.tick (4.0, false);
    b.markerBeat = 6.0;
    c.anchorFrameToPlayhead();
    EXPECT_DOUBLE_EQ (w.link().anchorBeat, 6.0);
    // Beat 4 lies 2 s after the anchor, which the two nudges left at -1/30 + 0.04. The sum, about
    // 2.0067, is the time sought, and it is used although the engine's clock hasn't got there.
    EXPECT_NEAR (w.link().anchorSec, 2.0 - 1.0 / 30.0 + 0.04, 1e-9);

    c.lineUpWithRollStart();
    EXPECT_EQ (w.link().anchorBeat, 0.0);
    EXPECT_EQ (w.link().anchorSec, 0.0);

    c.chooseFrameRate (13);
    EXPECT_DOUBLE_EQ (w.link().fps, 29.97);
    EXPECT_EQ (c.frameRate.label, "29.970 fps");
    // Entry 0 discards the chosen rate and asks the file again, which gives this clip's 30 fps.
    c.chooseFrameRate (0); // probed again from the file
    EXPECT_DOUBLE_EQ (w.link().fps, 30.0);
    EXPECT_EQ (c.frameRate.label, "30 fps");
}

TEST (VideoWindow, FrameStepsAndScrubsMoveTheRollMarker)
{
    VideoWindowBench b;
    auto& w = *b.window;
    auto& c = w.content();
    EXPECT_FALSE (c.keyPressed (key (juce::KeyPress::rightKey))); // no video: not taken
    w.link().fps = 25.0;
    w.link().anchorBeat = 2.0;
    w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
    b.script->time = 1.0;
    EXPECT_TRUE (c.keyPressed (key (juce::KeyPress::rightKey)));
    // With Shift held the arrow isn't handled, and the count of two moves below confirms that it
    // sent nothing.
    EXPECT_TRUE (c.keyPressed (key (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier)) == false);
    b.script->time = 0.0;
    c.stepBack.onClick();
    ASSERT_EQ (b.markerMoves.size(), 2u);
    // One frame forward from 1.0 s at 25 fps is 1.04 s, or 2.08 beats after the anchor at beat 2,
    // which makes 4.08.
    EXPECT_NEAR (b.markerMoves[0], 2.0 + 1.04 * 2.0, 1e-9);
    // One frame back from 0 would be -0.04 s. It is held at 0, which is the anchor's beat.
    EXPECT_NEAR (b.markerMoves[1], 2.0, 1e-9); // clamped at the video's start

    // A press on the strip sends the marker to that time; the anchor's handle drags instead.
    const auto strip = c.layout().strip;
    c.scrubTimeline (strip.getX() + 6 + (strip.getWidth() - 12) / 2);
    // The middle of the strip is 5 s of the 10 s clip. The tolerance allows for the pixel being a
    // whole number.
    EXPECT_NEAR (b.markerMoves.back(), w.beatForVideoTime (5.0), 0.05);
    c.dragAnchor (strip.getX() - 50);
    // Dragging past either end of the strip stops at 0 or at the clip's length.
    EXPECT_EQ (w.link().anchorSec, 0.0);
    c.dragAnchor (strip.getRight() + 50);
    EXPECT_EQ (w.link().anchorSec, 10.0);
}

TEST (VideoWindow, TraceKeysAndExport)
{
    test::TempFolder folder;
    // Sends the export into the temporary folder. The inner block destroys the window before the
    // override is taken back at the end.
    platform::AppFolders::overrideRootForTesting (folder.get());
    {
        VideoWindowBench b;
        auto& w = *b.window;
        auto& c = w.content();
        const auto ctrlShift = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier;
        EXPECT_TRUE (c.keyPressed (key ('E', ctrlShift)));
        EXPECT_EQ (b.notices.back(), "Video sync trace is empty - turn it on first (Ctrl+Shift+T)");
        EXPECT_TRUE (c.keyPressed (key ('T', ctrlShift)));
        EXPECT_EQ (b.notices.back(), "Video sync trace ON - play the clip, then Ctrl+Shift+E in the video window to export");
        w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
        for (int i = 0; i < 5; ++i)
        {
            b.now += 0.3;
            // 0.6 beats at 120 BPM last 0.3 s, the same step as the clock, so beat and time
            // advance together over the five ticks.
            w.tick (i * 0.6, true);
        }
        EXPECT_TRUE (c.infoItems[c.infoItems.size() - 1].startsWith ("trace 5 | drift "));
        c.applyDiagnosticsMenu (1);
        EXPECT_EQ (b.notices.back(), "Video sync trace off");
        // Exporting works with tracing off, because switching it off keeps the five records.
        c.applyDiagnosticsMenu (2);
        ASSERT_TRUE (juce::String (b.notices.back()).startsWith ("Video sync trace -> "));
        const juce::File file (juce::String (b.notices.back()).fromFirstOccurrenceOf ("-> ", false, false));
        // The file is written by a background job, so reading it before the jobs have finished
        // could find it empty or incomplete.
        ASSERT_TRUE (windows::waitForVideoJobs (5000));
        const auto lines = juce::StringArray::fromLines (file.loadFileAsString().trimEnd());
        EXPECT_EQ (lines[0], "# Glimmerkey video sync trace - diagnostic only (F-107); times are monotonic seconds");
        EXPECT_EQ (lines[1], "# records 5 of 8192");
        EXPECT_EQ (lines[3], "# file mpeg4-sound.mp4");
        EXPECT_TRUE (lines[4].startsWith ("# native 640x360 | fps_model 30.0000 | frame_dur 0.033333 | duration 10.0000"));
        EXPECT_EQ (lines[7], "# env one");
        // Nine report lines, four legend lines, the column line and five records make 19.
        EXPECT_EQ (lines.size(), 9 + 4 + 1 + 5);
    }
    platform::AppFolders::overrideRootForTesting ({});
}

TEST (VideoWindow, SoundTrackResultsOfAnOlderJobAreDropped)
{
    VideoWindowBench b;
    auto& w = *b.window;
    auto& c = w.content();
    w.openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
    w.link().fps = 0.0;
    const int current = c.waveJobId;
    // One number below the current job, as if an earlier clip's job had finished late. Neither its
    // length nor its rate may be taken over.
    windows::VideoWindow::Content::WaveJobResult stale { current - 1, { 0.5f }, 7.0, {}, 24.0 };
    c.applyWaveResult (stale);
    EXPECT_NE (c.waveDuration, 7.0);
    windows::VideoWindow::Content::WaveJobResult fresh { current, std::vector<float> (1200, 0.25f), 9.0, {}, 24.0 };
    const int before = b.linkChanges;
    c.applyWaveResult (fresh);
    EXPECT_EQ (c.waveDuration, 9.0);
    EXPECT_EQ (w.link().fps, 24.0);
    // Learning the rate changes the link, so the owner is told, exactly once.
    EXPECT_EQ (b.linkChanges, before + 1);
    EXPECT_EQ (c.frameRate.label, "24 fps");
    fresh.frameRate = 60.0; // a rate is taken only while none is known
    c.applyWaveResult (fresh);
    EXPECT_EQ (w.link().fps, 24.0);
}

TEST (VideoWindow, ClosingPausesOnlyARunningVideo)
{
    VideoWindowBench b;
    b.window->openVideo (ClipLibrary::mpeg4WithSound().getFullPathName());
    b.window->closeButtonPressed();
    // Nothing has played yet, so no pause is issued, but the owner still hears about the close.
    EXPECT_EQ (b.player().hrPause, windows::VideoPlayer::notIssued);
    EXPECT_EQ (b.closes, 1);
    b.window->tick (2.0, true);
    b.window->closeButtonPressed();
    EXPECT_EQ (b.player().hrPause, 0);
    EXPECT_TRUE (b.script->paused);
    EXPECT_EQ (b.closes, 2);

    // Without an owner's callbacks nothing is called and the defaults hold.
    VideoWindowBench bare ({}, false);
    // Built without callbacks, so a close that called one unconditionally would fail here. The
    // tempo falls back to 120 BPM and the palette to its default.
    bare.window->closeButtonPressed();
    EXPECT_EQ (bare.window->currentTempo(), 120.0);
    EXPECT_TRUE (bare.window->palette() == windows::VideoPalette());
}

TEST (VideoWindow, ClockNamesMapToTraceCodes)
{
    struct Case
    {
        const char* name;
        int code;
    } cases[] = { { "", 0 },           { "playlist", 1 }, { "DAW cursor", 2 }, { "roll marker", 3 }, { "roll marker (DAW cursor idle)", 3 },
                  { "roll", 4 },       { "playlist (pattern silent)", 4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (windows::VideoWindow::clockCode (c.name), c.code);
    }
}

TEST (VideoPlayer, CommandsReachOnlyAReadyEngine)
{
    auto script = std::make_shared<test::FakeVideoBackend::Script>();
    script->readyAtLoad = false;
    windows::VideoPlayer player;
    player.makeBackend = test::FakeVideoBackend::factory (script);

    // No engine: nothing issued, no statistics.
    player.seekTo (1.0);
    player.play();
    player.pause();
    EXPECT_EQ (player.hrSeek, windows::VideoPlayer::notIssued);
    EXPECT_EQ (player.hrPlay, windows::VideoPlayer::notIssued);
    EXPECT_EQ (player.hrPause, windows::VideoPlayer::notIssued);
    // Start values that differ from the expected ones, so the call has to write both even without
    // an engine.
    std::int32_t result = 0, type = 0;
    EXPECT_TRUE (std::isnan (player.readStatistic (0, &result, &type)));
    EXPECT_EQ (result, windows::VideoPlayer::notIssued);
    EXPECT_EQ (type, -1);

    // Loading: pause reaches the engine, seek and play wait for it to be ready.
    ASSERT_EQ (player.open (juce::File ("/nowhere/clip.mp4"), 0.0), juce::String());
    player.seekTo (-2.0);
    player.pause();
    EXPECT_EQ (player.hrSeek, windows::VideoPlayer::notIssued);
    EXPECT_EQ (player.hrPause, 0);
    EXPECT_EQ (player.duration(), 0.0);
    // Returns 1 when nothing was applied and 0 when the picture was placed, as the surface checks
    // below show.
    EXPECT_EQ (player.updateVideoStream(), 1);

    script->current->becomeReady();
    player.seekTo (-2.0);
    EXPECT_EQ (script->log.back(), "seek 0.0000"); // negative times go to 0
    EXPECT_EQ (player.readStatistic (0, &result, &type), 42.0);
    EXPECT_EQ (type, 5);
    EXPECT_TRUE (std::isnan (player.readStatistic (5)));

    // A surface without size changes nothing; with one, the engine scales to it.
    player.surfaceRect = { 0, 0, 0, 90 };
    EXPECT_EQ (player.updateVideoStream(), 1);
    EXPECT_TRUE (player.errorText.isEmpty());
    player.surfaceRect = { 10, 10, 320, 180 };
    EXPECT_EQ (player.updateVideoStream(), 0);
    // The engine gets the surface's size alone, not its position at 10, 10.
    EXPECT_EQ (script->destination, juce::Point<int> (320, 180));

    // The event counters wrap at 65536.
    auto& counter = script->current->signals.events[(size_t) windows::VideoEvent::seeking];
    // Starts one step below the limit so that a single event shows the wrap to 0.
    counter.store (65535);
    script->current->signals.count (windows::VideoEvent::seeking);
    EXPECT_EQ (counter.load(), 0);

    // An infinite length reads as 0; after close no engine is left.
    script->length = std::numeric_limits<double>::infinity();
    EXPECT_EQ (player.duration(), 0.0);
    player.close();
    EXPECT_FALSE (player.exists());
    EXPECT_EQ (script->shutdowns, 1);
}
