/*
 * Turns a pitch into the label of the tuning degree it lies on and formats cent offsets as text. A
 * pitch lookup removes the reference offset, finds a degree within the tolerance, and returns the
 * label stored for it or, when the tuning stores none, a just ratio matched from a constant table.
 * An empty string means no label. No state is kept between calls.
 */
#include "theory/TuningLabels.h"

#include "theory/TheoryMath.h"

namespace glimmerkey::theory
{
namespace
{
struct JustInterval
{
    double cents;
    const char* ratio;
};

// Rows ascend and their cents are rounded to three decimals. Some lie closer together than the 3
// cent limit (588.27 and 590.224), so a lookup needs the nearest row, not the first one in range.
const JustInterval justIntervals[] = {
    { 0.0, "1/1" },        { 70.672, "25/24" },   { 90.225, "256/243" },  { 111.731, "16/15" },
    { 150.637, "12/11" },  { 165.004, "11/10" },  { 182.404, "10/9" },    { 203.91, "9/8" },
    { 231.174, "8/7" },    { 266.871, "7/6" },    { 294.135, "32/27" },   { 315.641, "6/5" },
    { 347.408, "11/9" },   { 386.314, "5/4" },    { 407.82, "81/64" },    { 435.084, "9/7" },
    { 498.045, "4/3" },    { 551.318, "11/8" },   { 582.512, "7/5" },     { 588.27, "1024/729" },
    { 590.224, "45/32" },  { 609.776, "64/45" },  { 611.73, "729/512" },  { 617.488, "10/7" },
    { 701.955, "3/2" },    { 764.916, "14/9" },   { 792.18, "128/81" },   { 813.686, "8/5" },
    { 840.528, "13/8" },   { 884.359, "5/3" },    { 905.865, "27/16" },   { 933.129, "12/7" },
    { 968.826, "7/4" },    { 996.09, "16/9" },    { 1017.596, "9/5" },    { 1049.363, "11/6" },
    { 1088.269, "15/8" },  { 1109.775, "243/128" },
};

/** The first row nearest to a (already reduced), with its distance. */
const JustInterval& nearestRow (double a, double& distance)
{
    const JustInterval* best = &justIntervals[0];
    // Starting from the first row's own distance and replacing it only on a strictly smaller one
    // keeps the earlier row on a tie.
    distance = std::abs (a - best->cents);
    for (const auto& row : justIntervals)
        if (std::abs (a - row.cents) < distance)
        {
            best = &row;
            distance = std::abs (a - row.cents);
        }
    return *best;
}

double reduceToOctave (double cents)
{
    // std::fmod keeps the sign of its input, so a negative interval needs one octave added:
    // -498.045 becomes 701.955, which reads as 3/2.
    double a = std::fmod (cents, 1200.0);
    if (a < 0)
        a += 1200.0;
    return a;
}

juce::String labelFor (const std::vector<juce::String>& labels, size_t index, size_t count, double cents)
{
    // Stored labels count only when there is one per degree, and ratios are computed only when
    // there are none. Another count gives no label, since index could not be matched to it.
    if (labels.size() == count)
        return labels[index];
    if (labels.empty())
        return exactJustRatioLabel (cents);
    return {};
}
} // namespace

juce::String justRatioLabel (double cents)
{
    // Without this test a NaN would fail each comparison below, the distance check included, and
    // come out as "1/1".
    if (! std::isfinite (cents))
        return {};
    double distance;
    const auto& row = nearestRow (reduceToOctave (cents), distance);
    return distance > 3.0 ? juce::String() : juce::String (row.ratio);
}

juce::String exactJustRatioLabel (double cents)
{
    if (! std::isfinite (cents))
        return {};
    double a = reduceToOctave (cents);
    // Brings a value just under the octave next to 1/1: 1199.995 becomes -0.005, which passes the
    // 0.01 test.
    if (a > 1199.99)
        a -= 1200.0;
    double distance;
    const auto& row = nearestRow (a, distance);
    // The fine test uses the cents worked out from the ratio text, not the rounded table value. An
    // equal-tempered fifth of 700 passes the 3 cent test for 3/2 but fails here by 1.955.
    if (distance <= 3.0 && std::abs (ratioTextToCents (row.ratio) - a) <= 0.01)
        return row.ratio;
    return {};
}

bool TuningDefinition::hasRatioLabels() const
{
    // Stored labels decide alone: a list holding only empty strings gives false without trying
    // computed ratios.
    if (! degreeLabels.empty())
    {
        for (const auto& label : degreeLabels)
            if (label.isNotEmpty())
                return true;
        return false;
    }

    if (scaleCents.empty())
    {
        // Degree i lies at i * 100 plus its offset, so an offset of 1.955 at degree 7 gives
        // 701.955, or 3/2. Degree 0 is skipped because an unshifted root matches 1/1 in any
        // tuning.
        if (rootDependent && numIntervals == 12)
            for (size_t i = 1; i < 12 && i < centOffsets.size(); ++i)
                if (exactJustRatioLabel ((double) i * 100.0 + centOffsets[i]).isNotEmpty())
                    return true;
        return false;
    }

    // Ratios are matched after reduction by octaves, so a scale with another period gets no
    // computed labels.
    if (std::abs (periodCents - 1200.0) > 0.01 || scaleCents.size() < 2)
        return false;
    for (size_t i = 1; i < scaleCents.size(); ++i)
        if (exactJustRatioLabel (scaleCents[i]).isNotEmpty())
            return true;
    return false;
}

juce::String pitchRatioLabel (const TuningDefinition& tuning, double pitch, int root, double referenceHz,
                              double tolerance)
{
    if (tuning.hasKeyTable() || ! tuning.hasRatioLabels() || ! std::isfinite (pitch))
        return {};

    const double d = tuning.referenceOffsetSemitones (referenceHz);
    const int r = pitchClassOf (root);
    // The small surplus keeps a pitch exactly at the tolerance from being lost to rounding.
    const double t = tolerance + 1e-7;

    if (! tuning.scaleCents.empty())
    {
        const double x = (pitch - d - tuning.anchorNote (r)) * 100.0;
        const double f = tuning.nearestScaleCents (x);
        if (std::abs (f - x) > t)
            return {};
        // The fallback keeps the division below away from a zero or tiny period.
        const double period = tuning.periodCents > 1.0 ? tuning.periodCents : 1200.0;
        // Rounding can leave f just under a period boundary, so the periods on either side are
        // searched too. With f at 1199.9999999, k is 0 and degree 0 is found at i = 1.
        const double k = std::floor (f / period);
        size_t j = 0;
        double bestDistance = 1e18;
        for (int i = -1; i <= 1; ++i)
            for (size_t e = 0; e < tuning.scaleCents.size(); ++e)
            {
                const double distance = std::abs ((k + i) * period + tuning.scaleCents[e] - f);
                if (distance < bestDistance)
                {
                    bestDistance = distance;
                    j = e;
                }
            }
        return labelFor (tuning.degreeLabels, j, tuning.scaleCents.size(), tuning.scaleCents[j]);
    }

    if (tuning.numIntervals == 12 && ! tuning.centOffsets.empty())
    {
        // Neighbouring keys are tried because an offset can exceed half a semitone: with d at 0,
        // key 61 lowered by 60 cents sounds at 60.4, which rounds to 60.
        const int e = roundToInt32 (pitch - d);
        for (int i = e - 1; i <= e + 1; ++i)
        {
            // The root key of a root-dependent tuning moves by the reference offset alone. Both
            // branches give semitones.
            const double o = (tuning.rootDependent && pitchClassOf (i) == r)
                                 ? d
                                 : tuning.centsOffset (i, r, referenceHz) / 100.0;
            if (std::abs (i + o - pitch) * 100.0 > t)
                continue;
            int h = pitchClassOf (i);
            // Labels and offsets of a root-dependent tuning count from the root: with root 7,
            // pitch class 2 is degree 7.
            if (tuning.rootDependent)
                h = wrapMod (h - r, 12);
            if (tuning.degreeLabels.size() == 12)
                return tuning.degreeLabels[(size_t) h];
            if (tuning.degreeLabels.empty() && (size_t) h < tuning.centOffsets.size())
                return exactJustRatioLabel (h * 100.0 + tuning.centOffsets[(size_t) h]);
            return {};
        }
    }
    return {};
}

juce::String degreeLabelOnGrid (const TuningDefinition& tuning, const EdoGrid& grid, double pitch, int rootStep,
                                double referenceHz, double tolerance)
{
    if (grid.divisions < 1 || ! std::isfinite (pitch))
        return {};
    const auto degrees = tuning.scaleDegreeCents (grid.divisions);
    // As divisions is at least 1, equal sizes also mean degrees is not empty, which the indexing
    // below relies on.
    if ((int) degrees.size() != grid.divisions || ! tuning.hasRatioLabels())
        return {};

    const double d = tuning.referenceOffsetSemitones (referenceHz);
    const int e = tuning.rootDegree (grid, rootStep);
    const double x = (pitch - d - (grid.stepSemitones() * e + grid.originKey)) * 100.0;

    const double f = nearestPeriodicCents (degrees, x);
    if (std::abs (f - x) > tolerance + 1e-7)
        return {};

    // The nudge lets an f a hair below 1200 count as the next octave, so within is near 0 and not
    // near 1200, where the highest degree would win.
    const double g = std::floor (f / 1200.0 + 1e-9);
    const double within = f - g * 1200.0;
    size_t j = 0;
    for (size_t i = 1; i < degrees.size(); ++i)
        if (std::abs (degrees[i] - within) < std::abs (degrees[j] - within))
            j = i;
    return labelFor (tuning.degreeLabels, j, degrees.size(), degrees[j]);
}

juce::String signedCentsText (double cents)
{
    if (! std::isfinite (cents))
        cents = 0.0;
    // Rounding comes before the sign is chosen, so -0.004 shows as "0.00" without a minus.
    const double r = (double) roundHalfAway (cents * 100.0) / 100.0;
    juce::String text = r > 0 ? "+" : (r < 0 ? "-" : "");
    return text + juce::String (std::abs (r), 2) + juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));
}

juce::String tuningChangeText (int noteNumber, const TuningDefinition& tuning, int root, double referenceHz, int key)
{
    const int k = key >= 0 ? key : noteNumber;
    const double x = tuning.centsOffset (k, root, referenceHz);
    juce::String text = noteNameWithOctave (k);
    if (std::abs (x) < 0.01)
        return text + "   no change";
    // Only the plus is added by hand; a negative number brings its own sign.
    text << "   " << (x > 0 ? "+" : "") << juce::String (x, 1) << juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"))
         << "  (" << (x > 0 ? "sharper" : "flatter") << ")";
    return text;
}

juce::String edoGridHint (int n)
{
    return juce::String (n) + "-EDO grid: load a " + juce::String (n) + "-note scale to tune its rows";
}
} // namespace glimmerkey::theory
