// Reading the text of a Scala scale file (.scl) into a TuningDefinition.
#include "theory/TuningDefinition.h"

#include "theory/LenientNumbers.h"

namespace glimmerkey::theory
{
namespace
{
// A tuning has at most this many degrees (the custom tunings' reader holds them to it too); real
// scale archives stay far below it.
constexpr int maxScalaPitches = 4096;
static_assert (maxScalaPitches == 4096, "the refusal names the limit");

bool isAllDigits (const juce::String& token)
{
    return token.isNotEmpty() && token.containsOnly ("0123456789");
}

/** The pitch of one pitch line in cents, or nothing when the line is to be skipped. */
std::optional<double> readPitchToken (const juce::String& line)
{
    auto token = line.upToFirstOccurrenceOf (" ", false, false)
                     .upToFirstOccurrenceOf ("\t", false, false)
                     .upToFirstOccurrenceOf ("!", false, false);

    double cents;
    if (token.containsChar ('.'))
    {
        cents = LenientNumbers::decimal (token);
    }
    else if (token.containsChar ('/'))
    {
        const double numerator = LenientNumbers::decimal (token.upToFirstOccurrenceOf ("/", false, false));
        const double denominator = LenientNumbers::decimal (token.fromFirstOccurrenceOf ("/", false, false));
        if (! (numerator > 0.0 && denominator > 0.0))
            return std::nullopt;
        cents = 1200.0 * std::log2 (numerator / denominator);
    }
    else
    {
        if (! isAllDigits (token))
            return std::nullopt;
        const double value = LenientNumbers::decimal (token);
        if (! (value > 0.0))
            return std::nullopt;
        cents = 1200.0 * std::log2 (value);
    }

    if (! std::isfinite (cents))
        return std::nullopt;
    return cents;
}
} // namespace

TuningDefinition TuningDefinition::fromScala (const juce::String& text, const juce::String& defaultName,
                                              const juce::String& path, juce::String* problem)
{
    TuningDefinition d;
    d.category = "Custom";
    d.builtIn = false;
    d.sourcePath = path;
    d.rootDependent = true;
    d.numIntervals = 0;

    enum class State { description, count, pitches };
    auto state = State::description;
    int count = 0;
    std::vector<double> pitches;

    for (auto line : LenientNumbers::lines (text))
    {
        line = line.trim();
        if (line.startsWithChar ('!'))
            continue;

        if (state == State::description)
        {
            d.name = line.isNotEmpty() ? line : defaultName;
            state = State::count;
            continue;
        }

        if (line.isEmpty())
            continue;

        if (state == State::count)
        {
            count = LenientNumbers::integer (line.upToFirstOccurrenceOf (" ", false, false));
            if (count <= 0)
                break;
            state = State::pitches;
            continue;
        }

        if ((int) pitches.size() >= count)
            break;
        if (const auto cents = readPitchToken (line))
        {
            // Cut at the limit, the scale would take its period from a degree inside it (983
            // cents for a scale of 5,000): refused whole instead, with the reason.
            if ((int) pitches.size() >= maxScalaPitches)
            {
                if (problem != nullptr)
                    *problem = "the scale has more than 4,096 degrees, the most a tuning may have";
                pitches.clear();
                break;
            }
            pitches.push_back (*cents);
        }
    }

    if (d.name.isEmpty())
        d.name = defaultName;

    if (! pitches.empty())
    {
        d.periodCents = pitches.back() > 1.0 ? pitches.back() : 1200.0;
        d.scaleCents.reserve (pitches.size());
        d.scaleCents.push_back (0.0);
        d.scaleCents.insert (d.scaleCents.end(), pitches.begin(), pitches.end() - 1);
        d.numIntervals = (int) d.scaleCents.size();
    }
    return d;
}
} // namespace glimmerkey::theory
