#pragma once

namespace glimmerkey::editor
{
/** What the play head reads of the transports in one tick. */
struct TransportSnapshot
{
    bool playlistPlayback = false;   ///< the processor's "playbackMode" 1
    bool anyMarkerActive = false;    ///< a DAW marker slot plays
    bool internalPlaying = false;
    bool previewPlaying = false;
    bool hostPlaying = false;
    double hostPosition = 0.0;       ///< quarter notes
    double internalPosition = 0.0;   ///< beats
    double loopStartBar = 1.0;
    int numerator = 4, denominator = 4;
    bool cycleOn = false;
    double cycleStart = 0.0, cycleEnd = 0.0;
    double loopEndEffective = 0.0;
    double loopWrapStart = 0.0;
    double loopCount = 0.0;
};

struct PlayPosition
{
    bool playing = false;
    double position = 0.0;
};

/** Whether something plays and where, in the roll's beats: the host's position moved by the
    loop's start bar, wrapped into the cycle region, or into the loop while its passes last. */
PlayPosition playPosition (const TransportSnapshot& t);

/** While playing, a small step back (below max(0.02, 0.05 x tempo / 60) beats, tempo held inside
    20..400) keeps last tick's position: hosts report positions that jitter backwards. */
double withoutBackwardsJitter (double position, double previous, double tempo);

/** The smoothed play head between ticks. */
struct PlayHeadPrediction
{
    double storedBeat = -1.0, storedSeconds = 0.0, storedBeatsPerSecond = 0.0, stopBeat = -1.0;

    /** The beat now extrapolated from the last tick (elapsed time held inside 0..0.5 s), kept just
        below the stop beat; nothing (negative) without a stored beat or speed. */
    double extrapolate (double nowSeconds) const;
};

/** The beat the roll shows this tick: pulled 15 % from the prediction toward the position when
    they are within a quarter beat (and never back behind the roll's own beat by less than that),
    else the position. */
double shownPlayHeadBeat (double position, double beatsPerSecond, const PlayHeadPrediction& last, double nowSeconds,
                          double rollBeat);
} // namespace glimmerkey::editor
