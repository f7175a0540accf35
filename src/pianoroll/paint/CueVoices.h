#pragma once

#include <array>

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}

namespace glimmerkey::pianoroll
{
/** One of the eight voices that play trigger cues side by side: launched at a playhead beat, it
    plays the sketch from its cue's beat, for `length` beats (0 or less: unbounded), looping back
    `loopBack` beats after its start while the key is held. */
struct CueVoice
{
    bool active = false;
    double launchBeat = 0.0, startBeat = 0.0, length = 0.0, loopBack = 0.0;
    int colourIndex = 0;
};

/** What the roll shows of cue playback: whether cues play side by side, whether a held cue loops,
    whether the current playback was started by a cue, and the voices. */
struct CuePlayback
{
    bool poly = false;
    bool loopWhileHeld = true;
    bool startedByTrigger = false;
    std::array<CueVoice, 8> voices {};

    /** Read from the processor's published voices (all inactive without a processor). */
    static CuePlayback read (processor::WindowFacingProcessor* processor);
};

/** Where a voice's playhead stands on the sketch at playhead beat h; negative when it draws none
    (not launched yet, or past its end without looping). Right at a loop's turn it stays at the
    end for a moment, so the jump back reads as a loop. */
double cuePlayheadBeat (const CueVoice& voice, double h, bool loopWhileHeld) noexcept;

/** The sketch beat a voice sounds at playhead beat v (looping while held); negative before it was
    launched. */
double cueSketchBeat (const CueVoice& voice, double v) noexcept;
} // namespace glimmerkey::pianoroll
