#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace glimmerkey::windows
{
/** What the probe keeps of one "trak" box while it walks it. */
struct Mp4TrackRecord
{
    bool isVideo = false;
    std::uint32_t timescale = 0;
    std::uint32_t sampleDelta = 0;
    std::int64_t mediaTime = -1;
};

/** The walk's running answer and its limits: the walk stops at the first frame rate, and after
    `boxesLeft` boxes whatever it found by then stands (a file of millions of tiny boxes must not
    hold the message thread). */
struct Mp4WalkState
{
    double frameRate = 0.0;
    double* timeOffset = nullptr;
    std::int64_t boxesLeft = 200000;
};

/** Reads a video file's frame rate and the media time of its first frame from its container,
    without decoding anything: MP4 and QuickTime files from their box tree (the first video track's
    media timescale over its first sample duration, the offset from that track's edit list),
    Matroska files from their element tree (the first video track's default frame duration; they
    carry no offset). Only headers and a few fields are read, seeking past the rest. */
struct VideoTimingProbe
{
    /** The frame rate of the file (0 when none was found or the file does not open). The offset
        in seconds goes to `timeOffset` when given (0 when none was found); a file that does not
        open leaves it untouched. Only regular files are read (never a pipe or a device). */
    static double probe (const juce::File& file, double* timeOffset);
    /** The same for a stream (a file's or one in memory), read from its position 0. */
    static double probe (juce::InputStream& stream, double* timeOffset);

    /** The MP4 walk of the range [start, end) at `depth`: containers are followed to depth 8,
        "trak" boxes get a fresh record, and the first video track with a timescale and a sample
        delta sets the frame rate (and its edit list the offset). */
    static void walkMp4Atoms (juce::InputStream& stream, std::uint64_t start, std::uint64_t end, int depth,
                              Mp4WalkState& walk, Mp4TrackRecord* track);

    /** The Matroska walk of [start, end): Segment, Info, Tracks and TrackEntry elements to depth 8. */
    static void walkMatroska (juce::InputStream& stream, std::uint64_t start, std::uint64_t end, int depth,
                              Mp4WalkState& walk);
};

/** The probe as the video window calls it: the frame rate, and the offset through the pointer. */
inline double probeMp4Timing (const juce::File& file, double* timeOffset)
{
    return VideoTimingProbe::probe (file, timeOffset);
}
} // namespace glimmerkey::windows
