#pragma once

namespace glimmerkey::windows
{
/** What one sync tick knows. Times are engine seconds, `now` seconds of the monotonic clock. */
struct VideoSyncInputs
{
    double target = 0.0;      ///< engine time of the beat, unclamped
    bool playing = false;     ///< the transport advances the beat in real time
    double videoNow = 0.0;    ///< the engine's current time (0 without a ready engine)
    bool videoRunning = false;
    double duration = 0.0;    ///< 0 when unknown
    double start = 0.0;       ///< the time offset: the engine time of the first frame
    double frameDur = 1.0 / 30.0;
    double now = 0.0;
};

/** What the tick does to the engine. */
struct VideoSyncDecision
{
    bool seek = false;
    double seekTo = 0.0;
    bool play = false, pause = false;
    int edge = 0;   ///< 0 inside, 1 before the start, 2 past the end
    int reason = 0; ///< 0 none, 1 start, 2 scrub, 3 discontinuity, 4 drift, 5 boundary
};

/** When the engine is left to play at rate 1.0 and when it is sought, started or paused: at the
    start of playback, when the stopped play head moves, when the beat jumps, when the picture
    drifts beyond a tolerance, and at the two ends of the video. Pure apart from its own memory;
    allocates nothing. */
struct VideoSyncPolicy
{
    static constexpr double none = -1e300;

    double driftTolFrames = 2.5;
    double driftTolMin = 0.06;
    double driftCooldown = 1.0;
    double scrubMinGap = 0.06;
    double discontinuitySlack = 0.2;

    bool hasPrev = false, prevPlaying = false;
    double prevTarget = 0.0, prevTime = 0.0;
    double lastSeekTime = -1e9;
    double lastSeekTarget = none, lastScrubTarget = none;

    /** The diagnostics of the last decision (for the sync trace). */
    double drift = 0.0, driftTol = 0.0, jump = 0.0, jumpThreshold = 0.0, cooldownLeft = 0.0;
    bool discontinuity = false;

    /** Forgets the previous tick and the last seek and scrub targets. */
    void resetMemory() noexcept
    {
        hasPrev = false;
        lastSeekTarget = none;
        lastScrubTarget = none;
    }

    static VideoSyncDecision decide (VideoSyncPolicy& policy, const VideoSyncInputs& in) noexcept;
};
} // namespace glimmerkey::windows
