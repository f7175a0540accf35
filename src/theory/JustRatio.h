#pragma once

namespace glimmerkey::theory
{
/** A whole-number frequency ratio near an interval, with what is left over in cents (positive
    when the interval is wider than the ratio). */
struct JustRatio
{
    int numerator = 1;
    int denominator = 1;
    double cents = 0.0;
    bool found = false;
};

/** The simplest ratio (denominator up to 16, numerator up to 64) within 45 cents of an interval,
    trading the size of the numbers against the distance. */
JustRatio nearestJustRatio (double semitones);
} // namespace glimmerkey::theory
