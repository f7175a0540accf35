/*
 * Turns typed pitch names into fractional MIDI pitches and pitches back into names with a cents
 * remainder. Twelve-tone text goes through parsePitchText, and other divisions of the octave
 * through parseEdoPitchText, which finds a step by comparing names made by edoStepName, the
 * function formatPitchName also uses. parseTypedPitch tries the second and falls back on the
 * first. Text that can't be read gives -1.
 */
#include "pianoroll/pitchtext/PitchText.h"

#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/PitchNaming.h"
#include "platform/CheckedNumbers.h"
#include "theory/TuningDefinition.h"

#include <cmath>

namespace glimmerkey::pianoroll::pitchText
{
namespace
{
const juce::String centSign = juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));

// Divisions below 2 make no grid of their own and count as twelve-tone.
bool isTwelveStep (int divisions) noexcept { return divisions < 2 || divisions == 12; }

// Semitones above C for an upper-case letter, so callers change the case first; -1 for anything
// else.
int letterClass (juce::juce_wchar c) noexcept
{
    switch (c)
    {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

PitchGrid gridOf (int divisions)
{
    RollGridState grid;
    grid.edo = divisions;
    return PitchGrid (grid, RollScaleState {});
}

/** The leading decimal number of `text` (0 when there is none); NaN for an infinite one. */
double leadingNumber (const juce::String& text)
{
    const double value = platform::CheckedNumbers::doubleValue (text);
    return std::isfinite (value) ? value : std::numeric_limits<double>::quiet_NaN();
}

juce::String withCents (const juce::String& name, long cents, bool sign)
{
    if (cents == 0)
        return name;
    // A negative number brings its own minus sign, so only a positive one gets a plus: 14 gives "
    // +14" and -14 gives " -14".
    return name + (cents > 0 ? " +" : " ") + juce::String ((juce::int64) cents) + (sign ? centSign : juce::String());
}
} // namespace

double parsePitchText (const juce::String& input)
{
    // Upper case lets one table serve both cases, but it also turns a flat's b into B, which is
    // sorted out below.
    const auto text = input.trim().toUpperCase();
    if (text.isEmpty())
        return -1.0;
    const int letter = letterClass (text[0]);
    if (letter < 0)
        return -1.0;
    int pitchClass = letter;
    int at = 1;
    const int length = text.length();
    const juce::juce_wchar c1 = at < length ? text[at] : 0;
    if (c1 == '#')
    {
        ++pitchClass;
        ++at;
    }
    else if (c1 == 'B')
    {
        const juce::juce_wchar c2 = length > 2 ? text[2] : 0;
        // A B after the letter is a flat only at the end of the text or before a digit, a sign or
        // a space: "Bb4" gives 11 - 1 + 48 = 58.
        if (length == 2 || juce::CharacterFunctions::isDigit (c2) || c2 == '+' || c2 == '-' || c2 == ' ')
        {
            --pitchClass;
            ++at;
        }
    }

    // Without an octave the name lies in octave 5, where C is 60, so "A" gives 69.
    int octave = 5;
    // A minus directly after the name and before a digit belongs to the octave: "C-1" is octave
    // -1. A space makes it cents instead, so "C -20" gives 59.8.
    if (at + 1 < length && text[at] == '-' && juce::CharacterFunctions::isDigit (text[at + 1]))
    {
        octave = -(int) (text[at + 1] - '0');
        at += 2;
    }
    else if (at < length && juce::CharacterFunctions::isDigit (text[at]))
    {
        octave = (int) (text[at] - '0');
        ++at;
    }
    while (at < length && text[at] == ' ')
        ++at;

    double cents = 0.0;
    if (at < length && (text[at] == '+' || text[at] == '-'))
    {
        // "A4+50" gives 9 + 48 + 0.5 = 57.5. The cent sign is removed first so that formatted
        // names can be typed back in.
        cents = leadingNumber (text.substring (at).replace (centSign, ""));
        if (! std::isfinite (cents))
            return -1.0;
    }
    return pitchClass + 12.0 * octave + cents / 100.0;
}

double parseEdoPitchText (const juce::String& input, int divisions)
{
    // Twelve-tone text is refused here, which sends parseTypedPitch on to parsePitchText.
    if (isTwelveStep (divisions))
        return -1.0;
    // The case is kept, unlike in parsePitchText, because a small b after the letter is a flat
    // here.
    const auto text = input.trim();
    const int length = text.length();
    int at = 0;
    juce::String name;
    for (; at < length && (text[at] == '^' || text[at] == 'v' || text[at] == 'V'); ++at)
        name << (text[at] == '^' ? "^" : "v");
    if (at >= length)
        return -1.0;
    const auto letter = juce::CharacterFunctions::toUpperCase (text[at]);
    if (letterClass (letter) < 0)
        return -1.0;
    name += juce::String::charToString (letter);
    ++at;
    for (; at < length && (text[at] == '#' || text[at] == 'b' || text[at] == 'x'); ++at)
        name += juce::String::charToString (text[at]);
    juce::String octave;
    if (at < length && text[at] == '-')
    {
        octave << "-";
        ++at;
    }
    for (; at < length && juce::CharacterFunctions::isDigit (text[at]); ++at)
        octave += juce::String::charToString (text[at]);
    // The octave is required in this form, since the name is compared with complete step names.
    if (octave.isEmpty() || octave == "-")
        return -1.0;
    name += octave;

    // Words and unit signs after the number are dropped, so "+5 ct" reads as 5 cents.
    const auto rest = text.substring (at).trim().retainCharacters ("+-0123456789.");
    const double cents = rest.isEmpty() ? 0.0 : leadingNumber (rest);
    if (! std::isfinite (cents))
        return -1.0;

    // The search runs over the steps from 61 semitones below the reference pitch to 68 above it.
    // With 24 divisions a step is 0.5 semitones, and k goes from -122 to 136.
    const double step = 12.0 / divisions;
    const int from = (int) std::floor (-61.0 / step), to = (int) std::ceil (68.0 / step);
    for (int k = from; k <= to; ++k)
    {
        const double pitch = PitchGrid::edoReferencePitch + k * step;
        if (edoStepName (pitch, divisions) == name)
            return juce::jlimit (0.0, 127.99, pitch + cents / 100.0);
    }
    return -1.0;
}

juce::String formatPitchName (double pitch, int divisions)
{
    // Far outside any key a name means nothing; the limit keeps the rounding below in range.
    pitch = std::isfinite (pitch) ? juce::jlimit (-1.0e6, 1.0e6, pitch) : 60.0;
    if (isTwelveStep (divisions))
    {
        // The name comes from the nearest semitone and the cents from what is left, so 60.25 shows
        // the name of 60 with +25. Less than half a cent shows the name alone.
        const double nearest = std::round (pitch);
        const long n = (long) nearest;
        const auto name = theory::pitchClassName ((int) n) + juce::String ((juce::int64) (n / 12));
        const double cents = (pitch - nearest) * 100.0;
        if (std::abs (cents) < 0.5)
            return name;
        return withCents (name, std::lround (cents), true);
    }
    const auto grid = gridOf (divisions);
    // Here the cents count from the nearest step of the division, not from a semitone, and are
    // written without the cent sign.
    return withCents (edoStepName (pitch, divisions), std::lround ((pitch - grid.snapToDivision (pitch)) * 100.0), false);
}

double parseTypedPitch (const juce::String& text, int divisions)
{
    const double edo = parseEdoPitchText (text, divisions);
    return edo >= 0.0 ? edo : parsePitchText (text);
}
} // namespace glimmerkey::pianoroll::pitchText
