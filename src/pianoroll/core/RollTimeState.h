#pragma once

namespace glimmerkey::pianoroll
{
/** Bars and the loop as the roll shows them. */
struct RollTimeState
{
    int numerator = 4;
    int denominator = 4;
    double startBar = 1.0;  ///< the host bar on which the sketch's beat 0 lies
    /** The loop start flag (beats, never negative). */
    double loopStart = 0.0;
    /** The host's loop is in charge: playback has no end of its own and the ruler's flag shows it. */
    bool hostLoop = false;
    double loopEnd = -1.0;
    bool loopEndManual = false;
    bool loopMarkersGhosted = true;
    /** A loop flag is being dragged (the flag gesture sets and clears these). */
    bool draggingLoopStart = false, draggingLoopEnd = false;
    /** The pointer is over the loop flags (the hover step rewrites it on every move it sees). */
    bool loopFlagsHovered = false;
    /** Where playback wraps while a take records (0: none): the end as it stood when the
        transport started with recording armed, so notes the take adds past it do not move it. */
    double storedPlaybackEnd = 0.0;

    double beatsPerBar() const noexcept { return numerator * 4.0 / denominator; }
    /** The ruler's loop plays: its markers are lit. */
    bool loopOn() const noexcept { return ! loopMarkersGhosted; }
};
} // namespace glimmerkey::pianoroll
