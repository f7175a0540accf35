/*
 * Builds the list of 23 built-in tunings, in the order callers receive them. Scales with one pitch
 * for each of the twelve semitones are given as ratios or as cents with optional ratio labels,
 * while scales with another number of steps go through fromScaleCents or edo. Two tunings are
 * computed by helpers: quarter-comma meantone from a chain of fifths, and the 22-step scale from
 * its ratios. Each call builds a fresh vector and keeps no shared state.
 */
#include "theory/TuningDefinition.h"

#include "theory/TheoryMath.h"

#include <cmath>

namespace glimmerkey::theory
{
namespace
{
TuningDefinition quarterCommaMeantone()
{
    // The fifth is the fourth root of 5, about 696.58 cents, so four of them less two octaves make
    // 386.31 cents, a pure 5/4.
    const double fifth = 1200.0 * std::log2 (std::pow (5.0, 0.25));
    std::vector<double> pitch (12, 0.0);
    // Twelve fifths in a row reach each semitone slot once, because 7 and 12 share no factor. For
    // k = -3 the slot is -21 mod 12 = 3 and the pitch is -2089.74 + 12000, which folds to 310.26
    // cents. The added ten octaves keep the dividend positive, since fmod keeps its sign.
    for (int k = -3; k <= 8; ++k)
        pitch[(size_t) wrapMod (7 * k, 12)] = std::fmod (k * fifth + 12000.0, 1200.0);

    std::vector<juce::String> labels (12);
    labels[0] = "1/1";
    labels[4] = "5/4";
    return TuningDefinition::fromCents ("Meantone (1/4 comma)", "Historical", pitch, labels);
}

TuningDefinition twentyTwoShruti()
{
    // One operand of each quotient is a double; 16 / 15 in integers would give 1. The octave is
    // not listed, as 1200 cents is passed separately below.
    const double ratios[] = { 1.0, 256.0 / 243, 16.0 / 15, 10.0 / 9, 9.0 / 8, 32.0 / 27, 6.0 / 5, 5.0 / 4,
                              81.0 / 64, 4.0 / 3, 27.0 / 20, 45.0 / 32, 729.0 / 512, 3.0 / 2, 128.0 / 81,
                              8.0 / 5, 5.0 / 3, 27.0 / 16, 16.0 / 9, 9.0 / 5, 15.0 / 8, 243.0 / 128 };
    std::vector<double> cents;
    for (const double r : ratios)
        cents.push_back (1200.0 * std::log2 (r));
    return TuningDefinition::fromScaleCents ("22 Shruti (Indian)", "World", cents, 1200.0, true);
}
} // namespace

std::vector<TuningDefinition> builtInTunings()
{
    using T = TuningDefinition;
    std::vector<TuningDefinition> list;
    // Matches the number of entries appended below; a different count would only cost a
    // reallocation or some spare room.
    list.reserve (23);

    const juce::String ji = "Just Intonation";
    // Each ratio list has twelve entries, from the unison upwards. The two 5-limit lists differ
    // only in slot 10, 16/9 against 9/5.
    list.push_back (T::fromRatios ("5-Limit Major", ji, { "1/1", "16/15", "9/8", "6/5", "5/4", "4/3", "45/32", "3/2", "8/5", "5/3", "16/9", "15/8" }));
    list.push_back (T::fromRatios ("5-Limit Minor", ji, { "1/1", "16/15", "9/8", "6/5", "5/4", "4/3", "45/32", "3/2", "8/5", "5/3", "9/5", "15/8" }));
    list.push_back (T::fromRatios ("7-Limit", ji, { "1/1", "16/15", "9/8", "6/5", "5/4", "4/3", "7/5", "3/2", "8/5", "5/3", "7/4", "15/8" }));
    list.push_back (T::fromRatios ("11-Limit", ji, { "1/1", "16/15", "9/8", "6/5", "5/4", "4/3", "11/8", "3/2", "8/5", "5/3", "7/4", "15/8" }));
    list.push_back (T::fromRatios ("13-Limit", ji, { "1/1", "16/15", "9/8", "6/5", "5/4", "4/3", "11/8", "3/2", "13/8", "5/3", "7/4", "15/8" }));

    for (const int n : { 12, 17, 19, 22, 24, 31, 53 })
        list.push_back (T::edo (n));

    list.push_back (T::fromRatios ("Pythagorean", "Historical", { "1/1", "256/243", "9/8", "32/27", "81/64", "4/3", "729/512", "3/2", "128/81", "27/16", "16/9", "243/128" }));
    list.push_back (quarterCommaMeantone());
    // The labels run parallel to the cents, so both lists need the same order; an empty string
    // leaves a step without a ratio, such as the tempered fifth at 696.09.
    list.push_back (T::fromCents ("Werckmeister III", "Historical",
                                  { 0, 90.225, 192.18, 294.135, 390.225, 498.045, 588.27, 696.09, 792.18, 888.27, 996.09, 1092.18 },
                                  { "1/1", "256/243", "", "32/27", "", "4/3", "1024/729", "", "128/81", "", "16/9", "" }));
    list.push_back (T::fromCents ("Kirnberger III", "Historical",
                                  { 0, 90.225, 193.157, 294.135, 386.314, 498.045, 590.224, 696.578, 792.18, 889.735, 996.09, 1088.269 },
                                  { "1/1", "256/243", "", "32/27", "5/4", "4/3", "45/32", "", "128/81", "", "16/9", "15/8" }));
    // Five steps here and seven in the next, so neither fills the twelve slots that the fromCents
    // entries supply.
    list.push_back (T::fromScaleCents ("Slendro (Gamelan)", "World", { 0, 231, 474, 717, 955 }, 1200.0, false));
    list.push_back (T::fromScaleCents ("Pelog (Gamelan)", "World", { 0, 120, 270, 540, 670, 800, 950 }, 1200.0, false));
    list.push_back (T::fromCents ("Maqam Rast", "World",
                                  { 0, 100, 204, 300, 351, 498, 600, 702, 800, 906, 1000, 1050 },
                                  { "1/1", "", "9/8", "", "", "4/3", "", "3/2", "", "27/16", "", "" }));
    list.push_back (T::edo (7));
    list.push_back (T::fromRatios ("Harmonic Series", "Special", { "1/1", "17/16", "9/8", "19/16", "5/4", "21/16", "23/16", "3/2", "25/16", "27/16", "7/4", "15/8" }));
    // Differs from the list above in slots 6 and 8 only: 11/8 replaces 23/16, and 13/8 replaces
    // 25/16.
    list.push_back (T::fromRatios ("Carlos Harmonic", "Special", { "1/1", "17/16", "9/8", "19/16", "5/4", "21/16", "11/8", "3/2", "13/8", "27/16", "7/4", "15/8" }));
    list.push_back (twentyTwoShruti());
    return list;
}
} // namespace glimmerkey::theory
