// Typed pitches: note names with octave and cents (MIDI 60 is C5), the step names of an equal
// division, and the names written back. Junk never crashes and never reads as a pitch silently.
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/pitchtext/PitchText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pitchtexttest
{
namespace pitchText = glimmerkey::pianoroll::pitchText;
const juce::String cent = juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));

TEST (PitchText, NoteNamesTable)
{
    struct Case
    {
        juce::String text;
        double pitch;
    };
    const Case cases[] = {
        { "G#5", 68.0 },     { "C4 +40", 48.4 },  { "Eb3 -20", 38.8 },   { "c", 60.0 },
        { "  db5  ", 61.0 }, { "B#4", 60.0 },     { "Cb5", 59.0 },       { "Bb4", 58.0 },
        { "C-1", -12.0 },    { "C10", 12.0 },     { "E4+50" + cent, 52.5 }, { "E4+", 52.0 },
        { "C4 and more", 48.0 }, { "EBX", 64.0 }, { "G9 +5000", 165.0 }, { "C4 +1,5", 48.01 },
        { "C#-1", -11.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_NEAR (pitchText::parsePitchText (c.text), c.pitch, 1e-9);
    }
}

TEST (PitchText, JunkIsNotAPitch)
{
    for (const auto& text : { juce::String(), juce::String ("   "), juce::String ("H4"), juce::String ("#5"),
                                     juce::String ("440"), juce::String ("NaN"), juce::String (",,,"),
                                     juce::String::repeatedString ("x", 10000) })
    {
        SCOPED_TRACE (text.substring (0, 20));
        EXPECT_EQ (pitchText::parsePitchText (text), -1.0);
        EXPECT_EQ (pitchText::parseTypedPitch (text, 12), -1.0);
        EXPECT_EQ (pitchText::parseEdoPitchText (text, 19), -1.0);
    }
    // Cents that are no finite number make the text no pitch either.
    // An exponent past the int range overflowed the library's number reader (undefined behaviour).
    for (const char* text : { "A5 +nan", "C4 +1e400", "b+1e11111111111" })
        EXPECT_EQ (pitchText::parsePitchText (text), -1.0) << text;
    // A step name reads only the signs, digits and points of its cents: "+1e400" is +1400.
    EXPECT_NEAR (pitchText::parseEdoPitchText ("C4 +1e400", 19), 62.0, 1e-9);
    // A very long text that starts like a name reads its start and ignores the rest.
    EXPECT_NEAR (pitchText::parsePitchText ("C5" + juce::String::repeatedString ("9", 10000)), 60.0, 1e-9);
}

TEST (PitchText, NamesWithCentsOnTheTwelveStepGrid)
{
    struct Case
    {
        double pitch;
        juce::String name;
    };
    const Case cases[] = {
        { 61.2, "C#5 +20" + cent }, { 61.996, "D5" }, { 48.5, "C#4 -50" + cent }, { 60.0, "C5" },
        { 69.0, "A5" },             { 0.0, "C0" },    { 57.25, "A4 +25" + cent }, { 57.5, "A#4 -50" + cent },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pitch);
        EXPECT_EQ (pitchText::formatPitchName (c.pitch, 12), c.name);
        EXPECT_EQ (pitchText::formatPitchName (c.pitch, 0), c.name);
    }
    EXPECT_EQ (pitchText::formatPitchName (std::nan (""), 12), "C5");
    EXPECT_FALSE (pitchText::formatPitchName (1.0e300, 12).isEmpty());
}

TEST (PitchText, EdoStepNamesReadBack)
{
    const int n = 19;
    const double step = 12.0 / n;
    EXPECT_EQ (pitchText::parseEdoPitchText ("C5", 12), -1.0);
    for (int k = -10; k <= 10; ++k)
    {
        const double pitch = 60.0 + k * step;
        const auto name = glimmerkey::pianoroll::edoStepName (pitch, n);
        SCOPED_TRACE (name);
        EXPECT_NEAR (pitchText::parseEdoPitchText (name, n), pitch, 1e-9);
        EXPECT_NEAR (pitchText::parseEdoPitchText (name + " +10", n), pitch + 0.1, 1e-9);
        EXPECT_NEAR (pitchText::parseEdoPitchText (name + " +10c and words", n), pitch + 0.1, 1e-9);
        EXPECT_EQ (pitchText::formatPitchName (pitch, n), name);
        EXPECT_EQ (pitchText::formatPitchName (pitch + 0.1, n), name + " +10");
        EXPECT_EQ (pitchText::formatPitchName (pitch - 0.1, n), name + " -10");
    }
}

TEST (PitchText, EdoLettersAndArrowsAndLimits)
{
    const int n = 19;
    // A lower-case letter matches the upper-case step name.
    const auto c5 = glimmerkey::pianoroll::edoStepName (60.0, n);
    ASSERT_EQ (c5, "C5");
    EXPECT_NEAR (pitchText::parseEdoPitchText ("c5", n), 60.0, 1e-9);
    EXPECT_EQ (pitchText::parseEdoPitchText ("C", n), -1.0);
    EXPECT_EQ (pitchText::parseEdoPitchText ("C-", n), -1.0);
    EXPECT_EQ (pitchText::parseEdoPitchText ("C99", n), -1.0);
    // Results stay within 0 .. 127.99.
    const auto lowest = glimmerkey::pianoroll::edoStepName (60.0 + std::floor (-60.0 / (12.0 / n)) * (12.0 / n), n);
    EXPECT_GE (pitchText::parseEdoPitchText (lowest + " -500", n), 0.0);
    const auto highest = glimmerkey::pianoroll::edoStepName (60.0 + std::floor (67.0 / (12.0 / n)) * (12.0 / n), n);
    EXPECT_LE (pitchText::parseEdoPitchText (highest + " +5000", n), 127.99);
    // On a division the typed pitch falls back on note names.
    EXPECT_NEAR (pitchText::parseTypedPitch ("C4 +40", n), 48.4, 1e-9);
}
} // namespace pitchtexttest
