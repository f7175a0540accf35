#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace glimmerkey::windows
{
/** A labelled time of the video (seconds of video time, at least 0). */
struct VideoMarker
{
    double t = 0.0;
    juce::String label;
};

/** The sketch's remembered video: the file, how it lines up with the roll's beats, its frame rate
    and time offset, whether its window stays on top, and its markers (sorted by time). */
struct VideoLink
{
    juce::String path;
    double anchorBeat = 0.0;
    double anchorSec = 0.0;
    /** 0 or less: unset (detected when the video opens). */
    double fps = 0.0;
    double timeOffset = 0.0;
    bool onTop = true;
    std::vector<VideoMarker> markers;

    /** 1 / fps, or 1/30 s while the rate is unset. */
    double frameDur() const noexcept { return fps > 0.0 ? 1.0 / fps : 1.0 / 30.0; }
    /** The engine time at which beat `beat` plays at `tempo` BPM (clamped to at least 1). */
    double mediaTimeOf (double beat, double tempo) const noexcept
    {
        return (beat - anchorBeat) * 60.0 / juce::jmax (1.0, tempo) + anchorSec + timeOffset;
    }
    /** The beat at which video time `seconds` plays. */
    double beatForVideoTime (double seconds, double tempo) const noexcept
    {
        return (seconds - anchorSec) * juce::jmax (1.0, tempo) / 60.0 + anchorBeat;
    }

    bool operator== (const VideoLink& other) const;
    bool operator!= (const VideoLink& other) const { return ! (*this == other); }
};
} // namespace glimmerkey::windows
