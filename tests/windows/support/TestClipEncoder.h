#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::test
{
/** Encodes short video files for the tests with FFmpeg's own encoders, so no clip comes from
    elsewhere. Each frame shows its number as eight bars across the top half (white = bit set,
    most significant bit left), readable back from a decoded picture. */
struct TestClip
{
    juce::String container = "mp4";   ///< "mp4", "mov" or "matroska"
    juce::String videoCodec = "mpeg4"; ///< "libx264", "mpeg4", "mjpeg", "ffv1"; empty: no video
    int width = 160, height = 90;
    int fps = 30;
    int frames = 30;
    int gop = 12;
    int bFrames = 0;
    /** "aac", "pcm_s16le" or empty (no sound track). */
    juce::String audioCodec;
    int sampleRate = 48000;
    /** Sine amplitude (0: digital silence). */
    float amplitude = 0.5f;
    /** Seconds of sound (0: as long as the video). */
    double audioSeconds = 0.0;

    /** Writes the clip; false (with the reason in `error`) when FFmpeg refuses. */
    bool write (const juce::File& file, juce::String& error) const;

    /** The frame number a picture shows (from its eight bars); -1 when the bars are unreadable. */
    static int frameNumberOf (const juce::Image& picture);
};
} // namespace glimmerkey::test
