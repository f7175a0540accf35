#pragma once

namespace glimmerkey::instruments
{
/** Finds the MIDI note a sound file plays at by normalised autocorrelation over a window of up to
    4096 samples of channel 0 (a quarter of the way in): the lag with the greatest correlation, when
    it reaches 0.5; otherwise 60. */
class RootNoteDetector
{
public:
    static int detect (const float* samples, int length, double sampleRate);
};
} // namespace glimmerkey::instruments
