/*
 * Feeds the sync policy hand-written ticks and compares each decision, with no window or engine
 * involved. runSequence carries one policy through a whole sequence, because a decision also
 * depends on what earlier ticks left in it. The tables cover start, drift, jump, stop and both
 * ends of the video; the last two tests check the tolerances and the conversion between beats and
 * video time.
 */
#include "windows/video/sync/VideoLink.h"
#include "windows/video/sync/VideoSyncPolicy.h"

#include <gtest/gtest.h>

using namespace glimmerkey::windows;

namespace
{
/** One tick of a sequence: the inputs that change, and what the policy must decide. */
struct Tick
{
    // Times are in seconds. The inputs come first; seek, play, pause, reason, edge and seekTo are
    // the expected answer.
    double now, target;
    bool playing, running;
    double videoNow;
    bool seek, play, pause;
    // In the tables reason 0 goes with no seek, 1 with a start, 2 with a stopped transport, 3 with
    // a jump, 4 with drift and 5 with a boundary. Edge is 1 before the start, 2 past the end and 0
    // inside.
    int reason, edge;
    double seekTo = -1.0; ///< checked when >= 0
};

struct Sequence
{
    const char* name;
    double duration, start, frameDur;
    std::vector<Tick> ticks;
};

void runSequence (const Sequence& s)
{
    SCOPED_TRACE (s.name);
    // Shared by all ticks of the sequence and new for the next one, so no cooldown or earlier
    // target leaks between them.
    VideoSyncPolicy policy;
    for (size_t i = 0; i < s.ticks.size(); ++i)
    {
        const auto& t = s.ticks[i];
        SCOPED_TRACE ("tick " + std::to_string (i));
        VideoSyncInputs in;
        in.now = t.now;
        in.target = t.target;
        in.playing = t.playing;
        in.videoRunning = t.running;
        in.videoNow = t.videoNow;
        in.duration = s.duration;
        in.start = s.start;
        in.frameDur = s.frameDur;
        const auto d = VideoSyncPolicy::decide (policy, in);
        EXPECT_EQ (d.seek, t.seek);
        EXPECT_EQ (d.play, t.play);
        EXPECT_EQ (d.pause, t.pause);
        EXPECT_EQ (d.reason, t.reason);
        EXPECT_EQ (d.edge, t.edge);
        // Rows without a seekTo keep -1.0, which skips this check.
        if (t.seekTo >= 0.0)
        {
            EXPECT_NEAR (d.seekTo, t.seekTo, 1e-9);
        }
    }
}

constexpr double fd30 = 1.0 / 30.0;
} // namespace

TEST (VideoSyncPolicy, HostTransportStartsDriftsJumpsAndStops)
{
    // In the drift sequence the video is 0.2 s behind at 1.1, above the tolerance of 2.5 frames
    // (0.083 s), so it seeks. At 1.5 and 2.0 it is as far behind but inside the cooldown, and 2.15
    // is 1.05 s after the seek, so it seeks again. After a stop, the target 1.6 is left alone at
    // 0.56 and sought at 0.60.
    const Sequence sequences[] = {
        { "transport starts: one seek and play, then left alone within the drift",
          10.0, 0.0, fd30,
          { { 0.00, 2.00, true, false, 1.0, true, true, false, 1, 0, 2.0 },
            { 0.033, 2.033, true, true, 2.02, false, false, false, 0, 0 },
            { 0.066, 2.066, true, true, 2.01, false, false, false, 0, 0 } } },
        { "steady drift: one seek, then none for the 1 s cooldown",
          10.0, 0.0, fd30,
          { { 0.0, 1.0, true, false, 0.0, true, true, false, 1, 0 },
            { 1.1, 2.1, true, true, 1.9, true, false, false, 4, 0, 2.1 },
            { 1.5, 2.5, true, true, 2.3, false, false, false, 0, 0 },
            { 2.0, 3.0, true, true, 2.8, false, false, false, 0, 0 },
            { 2.15, 3.15, true, true, 2.9, true, false, false, 4, 0, 3.15 } } },
        { "a loop wrap seeks at once, cooldown or not",
          10.0, 0.0, fd30,
          { { 0.0, 4.0, true, false, 0.0, true, true, false, 1, 0 },
            { 0.033, 4.033, true, true, 4.03, false, false, false, 0, 0 },
            { 0.066, 0.0, true, true, 4.06, true, false, false, 3, 0, 0.0 } } },
        { "a tempo change bends the target a little: no jump, drift within tolerance",
          10.0, 0.0, fd30,
          { { 0.0, 1.0, true, false, 0.0, true, true, false, 1, 0 },
            { 0.1, 1.1, true, true, 1.1, false, false, false, 0, 0 },
            { 0.2, 1.25, true, true, 1.2, false, false, false, 0, 0 } } },
        { "transport stops: the first stopped tick seeks though nothing moved",
          10.0, 0.0, fd30,
          { { 0.0, 1.0, true, false, 0.0, true, true, false, 1, 0 },
            { 0.5, 1.5, true, true, 1.5, false, false, false, 0, 0 },
            { 0.52, 1.5, false, true, 1.52, true, false, true, 2, 0, 1.5 },
            { 0.53, 1.5, false, false, 1.5, false, false, false, 0, 0 },
            { 0.54, 1.5 + fd30 * 0.2, false, false, 1.5, false, false, false, 0, 0 },
            { 0.56, 1.6, false, false, 1.5, false, false, false, 0, 0 },
            { 0.60, 1.6, false, false, 1.5, true, false, false, 2, 0, 1.6 } } },
        { "hold paused the video: the next playing tick restarts it",
          10.0, 0.0, fd30,
          { { 0.0, 1.0, true, false, 0.0, true, true, false, 1, 0 },
            { 0.5, 1.5, true, false, 1.5, true, true, false, 1, 0, 1.5 } } },
    };
    for (const auto& s : sequences)
        runSequence (s);
}

TEST (VideoSyncPolicy, EdgesPauseOnceAndComeBackWithAStart)
{
    // With a start of 0.5, targets 0.2 and 0.3 give one seek to 0.5 without play, and 0.6 then
    // starts the video. With a duration of 10, target 10.1 pauses at 10 - 1/30, about 9.967, the
    // last frame. A duration of 0 means unknown, so 5000 passes unclamped.
    const Sequence sequences[] = {
        { "before the start: one boundary seek to the first frame, not repeated within half a frame",
          10.0, 0.5, fd30,
          { { 0.0, 0.2, true, false, 0.0, true, false, false, 5, 1, 0.5 },
            { 0.1, 0.3, true, false, 0.5, false, false, false, 0, 1 },
            { 0.2, 0.6, true, false, 0.5, true, true, false, 1, 0, 0.6 } } },
        { "past the end: pause on the frame before the end; back inside restarts",
          10.0, 0.0, fd30,
          { { 0.0, 9.9, true, false, 0.0, true, true, false, 1, 0 },
            { 0.2, 10.1, true, true, 10.0, true, false, true, 5, 2, 10.0 - fd30 },
            { 0.3, 10.2, true, false, 10.0 - fd30, false, false, false, 0, 2 },
            { 0.4, 5.0, true, false, 10.0 - fd30, true, true, false, 1, 0, 5.0 } } },
        { "no duration: no end edge and no upper clamp",
          0.0, 0.0, fd30,
          { { 0.0, 5000.0, false, false, 0.0, true, false, false, 2, 0, 5000.0 } } },
    };
    for (const auto& s : sequences)
        runSequence (s);
}

TEST (VideoSyncPolicy, TolerancesFollowTheFrameRate)
{
    // One policy serves all the cases, so the tolerances have to be worked out anew on each call.
    VideoSyncPolicy policy;
    VideoSyncInputs in;
    in.playing = true;
    in.videoRunning = true;
    struct Case
    {
        // The drift tolerance is 2.5 frames but at least 0.06: at 60 fps, 0.042 is raised to 0.06.
        // The jump threshold is 4 frames but at least 0.2, so 0.1 s frames give 0.4. A frame
        // duration of 0 counts as 1/30.
        double frameDur, driftTol, jumpThreshold;
    } cases[] = { { 1.0 / 30.0, 1.0 / 12.0, 0.2 }, { 1.0 / 60.0, 0.06, 0.2 }, { 1.0 / 24.0, 2.5 / 24.0, 0.2 }, { 0.1, 0.25, 0.4 },
                  { 0.0, 1.0 / 12.0, 0.2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frameDur);
        in.frameDur = c.frameDur;
        VideoSyncPolicy::decide (policy, in);
        EXPECT_NEAR (policy.driftTol, c.driftTol, 1e-12);
        EXPECT_NEAR (policy.jumpThreshold, c.jumpThreshold, 1e-12);
    }
}

TEST (VideoSyncPolicy, LinkArithmetic)
{
    VideoLink link;
    link.anchorBeat = 4.0;
    link.anchorSec = 2.0;
    link.timeOffset = 0.5;
    struct Case
    {
        // Media time is anchorSec + (beat - anchorBeat) * 60 / tempo + timeOffset: beat 8 at 120
        // gives 2 + 2 + 0.5 = 4.5. A tempo below 1 counts as 1, so beat 5 at 0.5 gives 2 + 60 +
        // 0.5 = 62.5.
        double beat, tempo, media;
    } cases[] = { { 4.0, 120.0, 2.5 }, { 8.0, 120.0, 4.5 }, { 8.0, 60.0, 6.5 }, { 0.0, 120.0, 0.5 }, { 5.0, 0.5, 62.5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.beat);
        EXPECT_NEAR (link.mediaTimeOf (c.beat, c.tempo), c.media, 1e-12);
        // The way back takes a video time without timeOffset, so the offset is removed first: 4.5
        // becomes 4.0, which is beat 8 again.
        EXPECT_NEAR (link.beatForVideoTime (c.media - link.timeOffset, c.tempo), c.beat, 1e-9);
    }
    // A new link assumes 30 fps until a rate is set.
    EXPECT_DOUBLE_EQ (link.frameDur(), 1.0 / 30.0);
    link.fps = 25.0;
    EXPECT_DOUBLE_EQ (link.frameDur(), 0.04);
}
