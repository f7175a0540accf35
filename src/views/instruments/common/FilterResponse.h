#pragma once

namespace glimmerkey::views
{
/** The magnitude in dB at `frequency` of the built-in filters' type (0 "LP 12" .. 9 "Comb -")
    at `cutoff` Hz and `resonance` 0..1, for the displays: an analogue prototype evaluated after
    bilinear frequency warping at `sampleRate`. */
double filterMagnitudeDb (int type, double cutoff, double resonance, double frequency, double sampleRate);
} // namespace glimmerkey::views
