#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace glimmerkey::platform
{
/** Where a FLAC file's audio really ends. Its stream information declares a length that the
    library's reader believes (a 1 KB file can declare 2^36 samples, and one that declares none is
    decoded whole while its reader is made); the frames at the end of the file say where the audio
    stops. The system's FLAC decoder reads the stream information and then decodes the last frames
    only: from 64 KB before the end, and further back while no whole frame turns up there. */
struct FlacStreamEnd
{
    /** The stream information was read, and what it says. */
    bool hasStreamInfo = false;
    std::uint64_t declaredSamples = 0;
    double sampleRate = 0.0;
    unsigned int channels = 0, bitsPerSample = 0;
    /** The end of the last whole frame (its first sample plus its block size), held to what the
        bytes up to that frame's end can hold (as many frames as fit at their smallest, each of
        the largest block); 0 without one. */
    std::uint64_t lastFrameEnd = 0;
    /** Where the stream information's 36-bit total starts in the file (its low four bits of that
        byte, then four bytes), checked against what the decoder read; -1 when not found. */
    std::int64_t totalFieldPosition = -1;

    static FlacStreamEnd find (const juce::File& file);
};
} // namespace glimmerkey::platform
