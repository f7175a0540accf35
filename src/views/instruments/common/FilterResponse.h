#pragma once

namespace glimmerkey::views
{
/** The magnitude in dB at `frequency` of the built-in filters' type (0 "LP 12" .. 9 "Comb -")
    at `cutoff` Hz and `resonance` 0..1, for the displays: an analogue prototype evaluated after
    bilinear frequency warping at `sampleRate`. */
double filterMagnitudeDb (int type, double cutoff, double resonance, double frequency, double sampleRate);

/** The same for one setting at many frequencies: a display drawing a curve per sounding note
    works out what depends on the setting once per curve, and each frequency's warping once for
    all its curves. Gives exactly what filterMagnitudeDb gives. */
class FilterMagnitude
{
public:
    FilterMagnitude (int type, double cutoff, double resonance, double sampleRate) noexcept;
    /** The warped frequency `frequency` needs (the same for every setting at this rate). */
    static double warp (double frequency, double sampleRate) noexcept;
    /** The magnitude in dB at `frequency`, whose warp(frequency) is `warped`. */
    double db (double frequency, double warped) const noexcept;

private:
    int type;
    double cutoff, resonance, sampleRate, warpedCutoff, k;
};
} // namespace glimmerkey::views
