#include "windows/support/ClipLibrary.h"
#include "windows/video/window/VideoWindow.h"
#include "windows/video/window/VideoWindowContent.h"

#include <gtest/gtest.h>

#include <thread>

using namespace glimmerkey;
using glimmerkey::test::ClipLibrary;
using glimmerkey::test::TestClip;

namespace
{
/** The owner's side of the sync on the real engine: a transport whose beat the test moves, at a
    tempo it sets, ticking the window every 33 ms as the editor's timer does. */
struct Transport
{
    double tempo = 120.0;
    double beat = 0.0;
    bool playing = false;
    std::unique_ptr<windows::VideoWindow> window;

    Transport()
    {
        windows::VideoWindow::Callbacks cb;
        cb.tempo = [this] { return tempo; };
        window = std::make_unique<windows::VideoWindow> (windows::VideoLink(), cb);
        window->setSize (640, 480);
    }

    /** Runs ticks for `seconds`, the beat advancing with the wall clock while playing. */
    void run (double seconds)
    {
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        for (;;)
        {
            const auto now = std::chrono::steady_clock::now();
            if (std::chrono::duration<double> (now - start).count() >= seconds)
                break;
            if (playing)
                beat += std::chrono::duration<double> (now - last).count() * tempo / 60.0;
            last = now;
            window->tick (beat, playing);
            std::this_thread::sleep_for (std::chrono::milliseconds (33));
        }
    }

    windows::VideoPlayer& player() { return window->content().player; }
    int shownFrame() { return TestClip::frameNumberOf (player().engine()->currentPicture()); }
    int seeks (int reason) const { return window->syncTracer().seeksByReason[(size_t) reason]; }
};
} // namespace

TEST (VideoSyncOnEngine, FollowsTheHostTransportThroughLoopsStopsAndTempoChanges)
{
    Transport t;
    auto& w = *t.window;
    ASSERT_EQ (w.openVideo (ClipLibrary::sixSeconds().getFullPathName()), juce::String());
    w.setSyncTraceEnabled (true);
    t.run (0.3);
    ASSERT_TRUE (t.player().ready());

    // Stopped at beat 2 (1 s): the video is sought there and shows frame 30.
    t.beat = 2.0;
    t.run (0.3);
    EXPECT_EQ (t.shownFrame(), 30);
    EXPECT_GE (t.seeks (2), 1);

    // Playing: one start, then the engine runs on its own within the drift tolerance.
    t.playing = true;
    t.run (0.8);
    EXPECT_TRUE (t.player().isRunning());
    EXPECT_EQ (t.seeks (1), 1);
    EXPECT_EQ (t.seeks (4), 0);
    EXPECT_LT (std::abs (w.syncPolicy().drift), w.syncPolicy().driftTol);

    // A loop wraps back to beat 2: one jump seek, and the picture follows.
    t.beat = 2.0;
    t.run (0.4);
    EXPECT_EQ (t.seeks (3), 1);
    EXPECT_LT (std::abs (t.player().currentTime() - w.link().mediaTimeOf (t.beat, t.tempo)), 0.1);

    // Half the tempo: every beat lies twice as far into the video, so the target jumps once and
    // then runs at one second per second again; the picture follows with one jump seek.
    t.tempo = 60.0;
    t.run (0.8);
    EXPECT_EQ (t.seeks (3), 2);
    EXPECT_EQ (t.seeks (4), 0);
    EXPECT_LT (std::abs (t.player().currentTime() - w.link().mediaTimeOf (t.beat, t.tempo)), 0.1);

    // Stopping pauses on the frame of the beat.
    t.playing = false;
    t.run (0.3);
    EXPECT_FALSE (t.player().isRunning());
    const double target = w.link().mediaTimeOf (t.beat, t.tempo);
    EXPECT_NEAR (t.player().currentTime(), target, 1.0 / 60.0);
    EXPECT_EQ (t.shownFrame(), (int) std::floor (target * 30.0 + 0.5));
    EXPECT_EQ (w.content().statusText, "");
}
