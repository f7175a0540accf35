// The video window on the desktop, with the real engine, following the stand-alone app's play
// head: opened from the import command, it plays with the transport and stops on the frame of
// the play-head marker.
#include "editor/bench/EditorBench.h"
#include "processor/LocalPlayback.h"
#include "windows/support/TestClipEncoder.h"
#include "windows/video/window/VideoWindowContent.h"

#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

TEST (VideoFollowsPlayHead, AStandaloneWindowPlaysAndStopsWithTheTransport)
{
    glimmerkey::test::installHostXErrorHandler(); // a bare X server has no window manager's atoms
    glimmerkey::test::EditorBench::Options options;
    options.standalone = true;
    glimmerkey::test::EditorBench bench (options);
    const auto clip = bench.folder().getChildFile ("scene.mp4");
    glimmerkey::test::TestClip encoded;
    encoded.frames = 150; // 5 s at 30 fps
    juce::String error;
    ASSERT_TRUE (encoded.write (clip, error)) << error;

    auto& host = bench.parts().video;
    bench.choosers().answer = clip;
    host.showVideoWindow (true);
    ASSERT_NE (host.window(), nullptr);
    auto& window = *host.window();
    EXPECT_TRUE (window.isOnDesktop());
    auto& player = window.content().player;
    ASSERT_TRUE (glimmerkey::test::runMessagesUntil ([&] {
        bench.tick();
        return player.ready() || player.failed();
    }));
    ASSERT_TRUE (player.ready());
    EXPECT_EQ (window.clockName(), "");

    // The internal transport plays from beat 2 (1 s at 120 BPM): the video runs with it.
    auto& transport = bench.processor().localPlayback();
    transport.position.store (2.0);
    transport.playing.store (true);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < 15; ++i)
    {
        transport.position.store (2.0 + (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0 * 2.0);
        bench.tick();
        juce::Thread::sleep (20);
    }
    EXPECT_TRUE (player.isRunning());
    const double expected = 1.0 + (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    EXPECT_NEAR (player.currentTime(), expected, 0.15);

    // Stopped, the window follows the play-head marker and shows its frame.
    transport.playing.store (false);
    bench.views().roll.playheadMarkerBeat = 6.0; // 3 s: frame 90
    ASSERT_TRUE (glimmerkey::test::runMessagesUntil ([&] {
        bench.tick();
        return ! player.isRunning() && ! player.isSeeking()
               && glimmerkey::test::TestClip::frameNumberOf (player.engine()->currentPicture()) == 90;
    }));
    EXPECT_NEAR (window.videoTime(), 3.0, 1.0 / 60.0);
    EXPECT_EQ (window.content().frameText, "f 90");

    window.closeButtonPressed();
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (host.window(), nullptr);
}
