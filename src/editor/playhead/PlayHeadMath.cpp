/*
 * Works out from plain values which beat plays and which beat to draw. The transport's position is
 * folded into the cycle or loop, held against small steps back, and then blended with the beat
 * extrapolated from the last tick. No state is kept here, so the caller stores the results and
 * passes them in again.
 */
#include "editor/playhead/PlayHeadMath.h"
#include "model/TimeSignature.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::editor
{
PlayPosition playPosition (const TransportSnapshot& t)
{
    PlayPosition out;
    if (t.playlistPlayback)
        out.playing = t.anyMarkerActive || (t.internalPlaying && ! t.previewPlaying);
    else
        out.playing = t.hostPlaying || t.internalPlaying;

    out.position = t.hostPlaying && ! t.playlistPlayback ? t.hostPosition : t.internalPosition;
    if (t.playlistPlayback)
        return out;

    if (t.hostPlaying)
        out.position -= model::barOffsetBeats (t.numerator, t.denominator, t.loopStartBar);

    if (t.cycleOn && t.cycleStart < t.cycleEnd)
    {
        if (out.position >= t.cycleEnd)
            out.position = t.cycleStart + std::fmod (out.position - t.cycleStart, t.cycleEnd - t.cycleStart);
        return out;
    }

    const double end = t.loopEndEffective;
    if (end > 0.0)
    {
        const double start = t.loopWrapStart <= end - 1.0 ? std::max (0.0, t.loopWrapStart) : 0.0;
        const double span = end - start;
        // A count of 0 or less loops without end. With start 0, end 4 and count 2, beat 5 wraps to
        // 1, but beat 9 is past 8 and stays 9.
        const bool passesLeft = t.loopCount <= 0.0 || (t.loopCount > 1.0 && out.position < (t.loopCount - 1.0) * span + end);
        if (out.position >= end && span > 1e-9 && passesLeft)
            out.position = start + std::fmod (out.position - start, span);
    }
    return out;
}

double withoutBackwardsJitter (double position, double previous, double tempo)
{
    const double bpm = std::clamp (tempo, 20.0, 400.0);
    // At 120 bpm this is 0.1 beat; a larger step back counts as a real jump.
    const double tolerance = std::max (0.02, 0.05 * bpm / 60.0);
    return position < previous && previous - position < tolerance ? previous : position;
}

double PlayHeadPrediction::extrapolate (double nowSeconds) const
{
    if (storedBeat < 0.0 || storedBeatsPerSecond <= 0.0)
        return -1.0;
    // At most half a second is extrapolated, so late ticks cannot send the play head far off.
    double beat = storedBeat + std::clamp (nowSeconds - storedSeconds, 0.0, 0.5) * storedBeatsPerSecond;
    if (stopBeat > 0.0 && beat >= stopBeat)
        beat = stopBeat - 1e-6;
    return beat;
}

double shownPlayHeadBeat (double position, double beatsPerSecond, const PlayHeadPrediction& last, double nowSeconds,
                          double rollBeat)
{
    if (beatsPerSecond <= 0.0)
        return position;
    const double prediction = last.extrapolate (nowSeconds);
    if (prediction < 0.0 || std::abs (position - prediction) > 0.25)
        return position;
    // Prediction 4.0 and position 4.1 give 4.015; a roll already at 4.05 stays there.
    const double shown = prediction + 0.15 * (position - prediction);
    const double ahead = rollBeat - shown;
    return ahead > 0.0 && ahead < 0.25 ? rollBeat : shown;
}
} // namespace glimmerkey::editor
