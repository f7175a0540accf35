#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace glimmerkey::windows
{
/** The video window's readout: a status word, the time and frame of the picture, and the info
    items (frame rate, alignment, clock, trace summary). Built from plain values; pure. */
struct VideoReadout
{
    juce::String status, time, frame;
    juce::StringArray info;

    struct Input
    {
        bool open = false, failed = false, ready = false, seeking = false;
        int edge = 0;
        double videoTime = 0.0, frameDur = 1.0 / 30.0;
        double fps = 0.0, anchorSec = 0.0, anchorBeat = 0.0;
        juce::String clockName;
        /** Empty while the trace is off. */
        juce::String traceSummary;
    };

    static VideoReadout build (const Input& in);

    /** A frame rate as the window writes it: no decimals when whole, else three. */
    static juce::String rateText (double fps);
    /** "%02d:%02d:%02d.%03d" of the rounded milliseconds of `seconds`. */
    static juce::String timeText (double seconds);
    /** The trace's line: records held, last drift, seeks by reason (start, scrub, jump, drift, edge,
        ext), dropped frames (NaN: "?"). */
    static juce::String traceSummary (int records, double lastDrift, const std::array<int, 6>& seeks, double dropped);
};
} // namespace glimmerkey::windows
