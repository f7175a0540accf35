#pragma once

#include <vector>

namespace glimmerkey::editor
{
/** Tempo from taps: the mean interval of the last nine taps (eight intervals), rounded to 0.1
    BPM and kept within 20..999; a pause of more than two seconds starts a new series. */
class TapTempo
{
public:
    /** Records a tap at `nowMs` (high-resolution clock); the tempo from the second tap on, else 0. */
    double tap (double nowMs);
    int count() const noexcept { return (int) taps.size(); }

private:
    std::vector<double> taps;
};

/** The leading number of a typed tempo ("128.5 bpm" -> 128.5); 0 when none can be read. */
double parseTypedTempo (const char* text);
/** A typed tempo the display takes: 20..999, otherwise dropped. */
bool typedTempoAccepted (double bpm) noexcept;
/** A tempo from a click, the wheel or taps, kept within 20..999. */
double clampHeaderTempo (double bpm) noexcept;
} // namespace glimmerkey::editor
