#pragma once

#include <atomic>
#include <cstdint>

namespace glimmerkey::processor
{

/** The processor's own play head, run while the host stands still: by previews, the "play_trigger"
    parameter, the roll's stamp audition and trigger cues. Shared between the message and audio threads. */
struct LocalPlayback
{
    std::atomic<bool> playing { false };
    std::atomic<double> position { 0.0 };
    std::atomic<double> resumePosition { 0.0 };
    /** 0 ordinary, 1 started by a trigger cue. */
    std::atomic<int> mode { 0 };
    /** Asks the next block to release the sounding notes. */
    std::atomic<bool> stopRequested { false };
};

/** A running note preview: which notes play from where to where, and who started it. */
struct PreviewState
{
    std::atomic<bool> active { false };
    /** 0 the editor's audition, 1 the piano roll's stamp and chord audition. */
    std::atomic<int> owner { 0 };
    std::atomic<double> startBeat { 0.0 };
    std::atomic<double> endBeat { 0.0 };
    std::atomic<bool> loop { true };
    /** Raised at every start, so the audio thread ends only the preview it saw start. */
    std::atomic<int> generation { 0 };
    /** A window toggle: while set no new preview starts. */
    std::atomic<bool> muted { false };
};

} // namespace glimmerkey::processor
