// The key finder on melodies generated in every major and minor key: each note sung as the panel's
// timer sees it (the engine's note and raw pitch, tick by tick), then the ranking on stop.
#include "views/voice/KeyDetection.h"

#include <gtest/gtest.h>

#include <vector>

using glimmerkey::views::KeyDetector;

namespace
{
// Scale steps in semitones above the tonic of the degrees 1..7 and the octave.
constexpr int majorSteps[] = { 0, 2, 4, 5, 7, 9, 11, 12 };
constexpr int minorSteps[] = { 0, 2, 3, 5, 7, 8, 11, 12 }; // harmonic: the raised leading note

/** A phrase of scale degrees (1-based, 8 the octave) that opens and closes on the tonic. */
const std::vector<std::vector<int>> phrases = {
    { 1, 3, 5, 3, 4, 2, 7, 1 },
    { 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1 },
    { 5, 3, 1, 6, 5, 4, 3, 2, 1 },
    { 1, 5, 6, 5, 3, 4, 2, 1 },
};

/** Sings the phrase in the key: `ticks` timer ticks per note, a silent tick between notes. */
void sing (KeyDetector& d, int tonic, bool minor, const std::vector<int>& degrees, int ticks)
{
    const int* steps = minor ? minorSteps : majorSteps;
    for (int degree : degrees)
    {
        const int note = 60 + tonic + steps[degree - 1];
        // A sung pitch wanders around the note; the finder rounds it to its pitch class.
        for (int t = 0; t < ticks; ++t)
            d.step ((float) note + 0.3f * (float) ((t % 3) - 1), note);
        d.step (0.0f, -1);
    }
}
} // namespace

TEST (KeyFinderMelodies, EveryKeyIsFoundFromAPhraseInIt)
{
    const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (bool minor : { false, true })
        for (int tonic = 0; tonic < 12; ++tonic)
            for (size_t p = 0; p < phrases.size(); ++p)
            {
                SCOPED_TRACE (juce::String (names[tonic]) + (minor ? " minor" : " major") + ", phrase " + juce::String ((int) p));
                KeyDetector d;
                d.start();
                sing (d, tonic, minor, phrases[p], 8);
                d.stop();
                ASSERT_EQ (d.candidateCount(), 3);
                EXPECT_EQ (d.candidate (0).root, tonic);
                EXPECT_EQ (d.candidate (0).mode, minor ? 3 : 2);
            }
}

TEST (KeyFinderMelodies, TheRelativeKeyIsTheTonicsAndTheNameFollowsTheKeysSpelling)
{
    // The same notes (A natural minor against C major): where the phrase starts and ends decides.
    KeyDetector d;
    d.start();
    for (int note : { 69, 72, 76, 74, 72, 71, 72, 69 })
    {
        for (int t = 0; t < 6; ++t)
            d.step ((float) note, note);
        d.step (0.0f, -1);
    }
    d.stop();
    ASSERT_GT (d.candidateCount(), 0);
    EXPECT_EQ (d.candidateName (0), "A minor");

    const struct
    {
        int root, mode;
        const char* name;
    } names[] = { { 3, 3, "D# minor" }, { 1, 2, "Db major" }, { 6, 2, "F# major" }, { 8, 2, "Ab major" }, { 10, 3, "Bb minor" },
                  { 9, 3, "A minor" }, { 11, 2, "B major" } };
    for (const auto& n : names)
        EXPECT_EQ (KeyDetector::keyName (n.root, n.mode), n.name);
}

TEST (KeyFinderMelodies, ThreeNotesAreNotEnough)
{
    KeyDetector d;
    d.start();
    sing (d, 0, false, { 1, 3, 5 }, 8);
    d.stop();
    EXPECT_EQ (d.notesHeard(), 3);
    EXPECT_EQ (d.candidateCount(), 0);
    d.start();
    sing (d, 0, false, { 1, 3, 5, 1 }, 8);
    d.stop();
    EXPECT_EQ (d.candidateCount(), 3);
}
