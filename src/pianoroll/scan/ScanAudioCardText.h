#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::pianoroll::scanAudioCard
{
/** The detail segments are shown 512, 1K, 2K, 4K, 8K, blend: the analyzer's FFT mode of each. */
int fftModeOfSegment (int segment) noexcept;
/** The segment showing an FFT mode (an unknown mode shows as the first). */
int segmentOfFftMode (int fftMode) noexcept;
/** The label and the hint line of a detail segment (0..5). */
const char* fftSegmentLabel (int segment) noexcept;
const char* fftSegmentHint (int segment) noexcept;

/** The tempo written in a file name (without folder and extension), or 0: a number followed by
    "bpm" wins at once ("loop 128bpm"); otherwise the first plausible two- or three-digit number
    standing on its own ("take_95_final"). */
double guessBpmFromFileName (const juce::String& name);

/** Minutes, a colon and seconds with one decimal, zero-padded: 75.3 gives 1:15.3. */
juce::String formatScanTime (double seconds);

/** A section worth naming: a real part of a file of known length, not (nearly) the whole file. */
bool isProperSection (double start, double end, double duration) noexcept;
} // namespace glimmerkey::pianoroll::scanAudioCard
