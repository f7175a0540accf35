/*
 * Builds tuning definitions from ratios, cents, equal divisions or scale pitches, and converts
 * ratio texts, key numbers and frequencies. The builders choose the form by the vector they fill:
 * lists of ratios or cents and equal divisions become per-degree deviations in centOffsets, while
 * a scale keeps its pitches in scaleCents with a period. The arithmetic on a definition later
 * picks its path by which of these is filled, so a builder must leave the other one empty.
 */
#include "theory/TuningDefinition.h"

#include "theory/LenientNumbers.h"
#include "theory/TheoryMath.h"

#include <algorithm>

namespace glimmerkey::theory
{
namespace
{
// Custom and generated tunings never need more steps than this; it bounds every loop over the
// degrees of a definition that came from a file.
constexpr int maxDivisions = 4096;
} // namespace

TuningDefinition TuningDefinition::fromRatios (const juce::String& name, const juce::String& category,
                                               const std::vector<juce::String>& ratios)
{
    TuningDefinition d;
    d.name = name;
    d.category = category;
    for (size_t i = 0; i < ratios.size(); ++i)
    {
        // Stores the distance from semitone i, not the pitch: "3/2" at index 7 is 701.955 cents
        // and becomes 1.955. numIntervals keeps its default of 12, so the list is read as one
        // entry per semitone, and degrees past a shorter list deviate by 0.
        d.centOffsets.push_back (ratioTextToCents (ratios[i]) - 100.0 * (double) i);
        d.degreeLabels.push_back (ratios[i]);
    }
    return d;
}

TuningDefinition TuningDefinition::fromCents (const juce::String& name, const juce::String& category,
                                              const std::vector<double>& cents,
                                              const std::vector<juce::String>& labels)
{
    TuningDefinition d;
    d.name = name;
    d.category = category;
    for (size_t i = 0; i < cents.size(); ++i)
        d.centOffsets.push_back (cents[i] - 100.0 * (double) i);
    d.degreeLabels = labels;
    return d;
}

TuningDefinition TuningDefinition::edo (int n)
{
    // Clamped before the name is made and before dividing by n: 0 or a negative count gives
    // "1-EDO".
    n = std::clamp (n, 1, maxDivisions);
    TuningDefinition d;
    d.name = juce::String (n) + "-EDO";
    d.category = "EDO";
    d.rootDependent = false;
    d.numIntervals = n;
    for (int i = 0; i < n; ++i)
    {
        // Multiplied before dividing: a step that lies exactly between two keys stays a tie.
        const double c = i * 1200.0 / n;
        // Each step is stored relative to its nearest semitone, a tie going to the upper one: for
        // n = 24, step 1 lies at 50 cents and becomes 50 - 100 = -50.
        d.centOffsets.push_back (c - (double) roundHalfAway ((double) i * 12.0 / n) * 100.0);
    }
    return d;
}

TuningDefinition TuningDefinition::fromScaleCents (const juce::String& name, const juce::String& category,
                                                   std::vector<double> cents, double periodCents,
                                                   bool rootDependent)
{
    // An empty list becomes {0} and {200, 700} becomes {0, 200, 700}, so scaleCents always has an
    // entry and the definition is recognised as a scale.
    if (cents.empty() || std::abs (cents.front()) > 1e-9)
        cents.insert (cents.begin(), 0.0);

    TuningDefinition d;
    d.name = name;
    d.category = category;
    d.scaleCents = std::move (cents);
    // Counted after the 0 went in, so the degree count includes it.
    d.numIntervals = (int) d.scaleCents.size();
    d.periodCents = (std::isfinite (periodCents) && periodCents > 1.0) ? periodCents : 1200.0;
    d.rootDependent = rootDependent;
    return d;
}

//==============================================================================
double ratioTextToCents (const juce::String& text)
{
    // Only the first slash splits the text; without one the denominator is 1, so "2" gives 1200
    // cents.
    const int slash = text.indexOfChar ('/');
    const double numerator = LenientNumbers::decimal (slash < 0 ? text : text.substring (0, slash));
    const double denominator = slash < 0 ? 1.0 : LenientNumbers::decimal (text.substring (slash + 1));
    // Written as a negated test so that NaN is turned away along with zero and negative parts.
    if (! (numerator > 0.0 && denominator > 0.0))
        return 0.0;
    const double cents = 1200.0 * std::log2 (numerator / denominator);
    return std::isfinite (cents) ? cents : 0.0;
}

juce::String pitchClassName (int n)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names[pitchClassOf (n)];
}

juce::String noteNameWithOctave (int n)
{
    return pitchClassName (n) + juce::String (n / 12);
}

double frequencyToMidiNote (double hz, double referenceHz)
{
    // The negated comparison also catches NaN, and infinities are refused separately, so the
    // logarithm gets only finite values above 0. 880 Hz against 440 gives 81.
    if (! (hz > 0.0 && referenceHz > 0.0) || ! std::isfinite (hz) || ! std::isfinite (referenceHz))
        return -1.0;
    return 12.0 * std::log2 (hz / referenceHz) + 69.0;
}

double nearestPeriodicCents (const std::vector<double>& values, double cents)
{
    // Unlike nearestScaleCents, an empty list gives 0 rather than the input, and the period is
    // always 1200.
    if (values.empty() || ! std::isfinite (cents))
        return 0.0;
    const double k = std::floor (cents / 1200.0);
    double best = 0.0, bestDistance = 1e18;
    // The octaves on both sides are needed near a boundary: with the single value 100, 1180 is
    // nearest to 1300, not 100.
    for (int j = -1; j <= 1; ++j)
        for (const double v : values)
        {
            const double candidate = (k + j) * 1200.0 + v;
            const double distance = std::abs (candidate - cents);
            if (distance < bestDistance - 1e-9)
            {
                best = candidate;
                bestDistance = distance;
            }
        }
    return best;
}
} // namespace glimmerkey::theory
