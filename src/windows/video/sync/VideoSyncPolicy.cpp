/*
 * Turns one tick's clock readings into at most one seek plus a play or pause. The diagnostics are
 * worked out first from the previous tick's memory, then the playing or the stopped branch
 * decides, and the memory is replaced last. Calls must therefore come in time order on one policy
 * object.
 */
#include "windows/video/sync/VideoSyncPolicy.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::windows
{
VideoSyncDecision VideoSyncPolicy::decide (VideoSyncPolicy& p, const VideoSyncInputs& in) noexcept
{
    VideoSyncDecision d;
    const double fd = in.frameDur > 0.0 ? in.frameDur : 1.0 / 30.0;
    // The start of the last frame: 10 s at 0.04 s per frame gives 9.96. An unknown duration sets
    // practically no limit.
    const double latest = in.duration > 0.0 ? std::max (in.duration - fd, in.start) : 1e12;
    if (in.start > in.target)
        d.edge = 1;
    else if (in.duration > 0.0 && in.target >= in.duration)
        d.edge = 2;
    const double clamped = std::min (latest, std::max (in.start, in.target));

    p.drift = p.driftTol = p.jump = p.cooldownLeft = 0.0;
    p.discontinuity = false;
    p.jumpThreshold = std::max (4.0 * fd, p.discontinuitySlack);

    if (in.playing && p.prevPlaying && p.hasPrev)
    {
        const double elapsed = std::max (in.now - p.prevTime, 0.0);
        // With 5.0 before and 0.02 s elapsed, 5.02 is expected; a target of 7.0 is a jump of 1.98.
        p.jump = in.target - (p.prevTarget + elapsed);
        p.discontinuity = std::abs (p.jump) > p.jumpThreshold;
    }
    p.drift = in.videoNow - in.target;
    p.driftTol = std::max (fd * p.driftTolFrames, p.driftTolMin);
    p.cooldownLeft = std::max (p.driftCooldown - (in.now - p.lastSeekTime), 0.0);

    auto seekWith = [&] (int reason) {
        d.seek = true;
        d.seekTo = clamped;
        d.reason = reason;
        p.lastSeekTarget = clamped;
        p.lastSeekTime = in.now;
    };

    if (in.playing)
    {
        p.lastScrubTarget = none;
        if (d.edge != 0)
        {
            d.pause = in.videoRunning;
            // Beyond an end the clamped target stands still, so this seeks once and not on each
            // tick.
            if (p.lastSeekTarget == none || std::abs (p.lastSeekTarget - clamped) > 0.5 * fd)
                seekWith (5);
        }
        else if (! in.videoRunning)
        {
            seekWith (1);
            d.play = true;
        }
        else if (p.discontinuity)
            seekWith (3);
        else if (std::abs (in.videoNow - in.target) > p.driftTol && in.now - p.lastSeekTime >= p.driftCooldown)
            seekWith (4);
    }
    else
    {
        d.pause = in.videoRunning;
        if (p.prevPlaying)
            p.lastScrubTarget = none;
        const bool moved = p.lastScrubTarget == none || std::abs (clamped - p.lastScrubTarget) > 0.25 * fd;
        // A move held back by the gap is not lost: lastScrubTarget changes only with a seek, so a
        // later tick still sees it.
        const bool gapKept = p.lastScrubTarget == none || in.now - p.lastSeekTime >= p.scrubMinGap;
        if (moved && gapKept)
        {
            seekWith (2);
            p.lastScrubTarget = clamped;
        }
    }

    p.prevTarget = in.target;
    p.prevTime = in.now;
    p.hasPrev = true;
    p.prevPlaying = in.playing;
    return d;
}
} // namespace glimmerkey::windows
