/*
 * Turns pitches into label text. A key-spelled name takes letter and accidental from the key, or
 * from a plain sharp or flat rule where the key gives none. The pitch label adds cents to that
 * name, or shows a frequency instead. The equal-division name ignores the key and searches
 * letters, sharps and arrows for the cheapest spelling of the step.
 */
#include "pianoroll/core/PitchNaming.h"

#include "theory/ChordNaming.h"

#include <cmath>
#include <limits>

namespace glimmerkey::pianoroll
{
juce::String spellNoteName (const theory::KeySpelling& spelling, int p, int octaveBase)
{
    const int c = ((p % 12) + 12) % 12;
    int letter = 0, accidental = 0;
    if (spelling.letter[(size_t) c] >= 0)
    {
        letter = spelling.letter[(size_t) c];
        accidental = spelling.accidental[(size_t) c];
    }
    else
    {
        // -1 marks a black key; both its neighbours are white, so c + 1 and c - 1 below stay
        // inside the table and find a letter.
        static constexpr int whiteLetters[12] = { 0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6 };
        if (whiteLetters[c] >= 0)
            letter = whiteLetters[c];
        else if (spelling.flats)
        {
            letter = whiteLetters[c + 1];
            accidental = -1;
        }
        else
        {
            letter = whiteLetters[c - 1];
            accidental = 1;
        }
    }
    // Taking the accidental off first counts the octave from the letter: a B# at pitch 60 gives
    // floor (59 / 12) = 4 with base 0, not 5.
    const int octave = octaveBase + (int) std::floor ((p - accidental) / 12.0);
    return theory::letterName (letter) + theory::accidentalText (accidental) + juce::String (octave);
}

juce::String formatPitch (double x, const theory::KeySpelling& spelling, bool frequencyLabels, double referenceHz)
{
    if (! std::isfinite (x))
        return {};
    if (frequencyLabels)
    {
        const double f = referenceHz * std::pow (2.0, (x - 69.0) / 12.0);
        return (f < 100.0 ? juce::String (f, 1) : juce::String (juce::roundToInt (f))) + " Hz";
    }
    // The limit comes before the cast so that a huge pitch still fits an int.
    const int n = (int) juce::jlimit (-1000.0, 1000.0, std::floor (x + 0.5));
    auto text = spellNoteName (spelling, juce::jlimit (0, 127, n), 0);
    const double cents = (x - n) * 100.0;
    if (std::abs (cents) >= 0.5)
    {
        const int rounded = (int) std::floor (cents + 0.5);
        text << (cents > 0.0 ? " +" : " ") << rounded << "c";
    }
    return text;
}

juce::String edoStepName (double x, int n)
{
    if (n < 1 || ! std::isfinite (x))
        return {};
    const bool twelve = n < 2 || n == 12;
    const double k = twelve ? 1.0 : 12.0 / n;
    // Steps from MIDI 60, as (x - 60) x N / 12 so that exact halves stay exact.
    const double steps = twelve ? (x - 60.0) : (x - 60.0) * n / 12.0;
    const long long d = (long long) juce::jlimit (-1.0e9, 1.0e9, std::round (steps));
    const long long e = ((d % n) + n) % n;

    const long long f = std::llround (std::log2 (1.5) * n);
    // A sharp is seven fifths less four octaves, in steps: for 24 divisions f is 14, so l is 98 -
    // 96 = 2.
    const long long l = 7 * f - 4LL * n;
    const double m = l >= 2 ? 1.0 : 2.5; // arrows cost more where sharps are tiny or negative
    const long long reach = std::max<long long> (3, l / 2 + 1);
    static constexpr int fifthsOfLetter[7] = { 0, 2, 4, -1, 1, 3, 5 };

    double best = std::numeric_limits<double>::max();
    theory::SpelledPitch chosen;
    long long chosenShift = 0;
    for (int i = 0; i < 7; ++i)
    {
        const long long a = ((f * fifthsOfLetter[i]) % n + n) % n;
        for (int j = -2; j <= 2; ++j)
        {
            // Where a sharp would not raise the pitch, only bare letters with arrows compete.
            if (l <= 0 && j != 0)
                continue;
            const long long w = j * l;
            for (long long o = -reach; o <= reach; ++o)
            {
                if ((((a + w + o) % n) + n) % n != e)
                    continue;
                // The small terms settle ties, sharps before flats and then the earlier letter: in
                // 12 divisions step 1 costs 1.2 as C# and 1.2101 as Db.
                const double cost = (double) std::llabs (o) * m + std::abs (j) * 1.2 + (j < 0 ? 0.01 : 0.0) + i * 0.0001;
                if (cost < best)
                {
                    best = cost;
                    chosen = { i, j, (int) o };
                    chosenShift = w + o;
                }
            }
        }
    }
    // Without the shift this is the bare letter's step, so the octave is the letter's. The small
    // addend keeps a C whose product rounds just below a whole octave from dropping one.
    const int octave = (int) std::floor (((double) (d - chosenShift) * k + 60.0) / 12.0 + 0.000001);
    return theory::formatSpelledPitch (chosen) + juce::String (octave);
}
} // namespace glimmerkey::pianoroll
