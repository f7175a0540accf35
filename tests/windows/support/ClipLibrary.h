#pragma once

#include "windows/support/TestClipEncoder.h"

namespace glimmerkey::test
{
/** The clips the video tests share, encoded once per test program into a private folder that is
    removed when the program ends. */
struct ClipLibrary
{
    /** 2 s of MPEG-4 part 2 in MP4 at 160 x 90 and 30 fps, with a 440 Hz AAC sound track. */
    static juce::File mpeg4WithSound();
    /** 6 s of MPEG-4 part 2 in MP4 at 30 fps, no sound (the sync runs). */
    static juce::File sixSeconds();
    /** 2 s of H.264 with B-frames in MP4 (its edit list gives a time offset), no sound. */
    static juce::File h264WithBFrames();
    /** 2 s of MJPEG in Matroska at 25 fps with a silent PCM sound track. */
    static juce::File matroskaSilent();
    /** 200 s of PCM sound in Matroska with a picture at 1 fps (the seeking envelope path). */
    static juce::File longSound();
    /** Sound only, no picture (Matroska). */
    static juce::File soundOnly();
    /** Any clip, encoded under `name` once. */
    static juce::File make (const juce::String& name, const TestClip& clip);
    static juce::File folder();
};
} // namespace glimmerkey::test
