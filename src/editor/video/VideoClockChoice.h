#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace glimmerkey::editor
{
/** Which clock drives the video window this tick, and where it stands: the playlist's
    pattern-local beat, the roll's play position, the roll's play-head marker or the host's cursor
    while the host stands still. Pure. */
struct VideoClockChoice
{
    struct Input
    {
        bool playlistMode = false;
        /** The pattern-local beat of the shown pattern, when the playlist plays over it. */
        std::optional<double> patternBeat;
        bool playing = false;
        double position = 0.0;
        double markerBeat = 0.0;
        bool standalone = false;
        bool hostPositionReported = false;
        double hostCursor = 0.0;
        /** The host cursor minus the loop start bar's beats. */
        double hostCursorBeat = 0.0;
    };

    /** What the editor remembers of the host's cursor between ticks. */
    struct CursorMemory
    {
        bool known = false, moved = false;
        double remembered = 0.0;
    };

    juce::String label;
    /** None: no clock may drive the video (the window holds it). */
    std::optional<double> beat;
    bool playing = false;

    static VideoClockChoice choose (const Input& in, CursorMemory& cursor);
};
} // namespace glimmerkey::editor
