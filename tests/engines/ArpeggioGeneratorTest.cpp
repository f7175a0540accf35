#include "EngineFixtures.h"

#include "engines/ArpeggioGenerator.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::engines;
using fixtures::noteAt;
using fixtures::pp;

namespace
{
ArpSettings arp (int pattern, int octaves = 1)
{
    ArpSettings s;
    s.rateBeats = 0.25;
    s.gate = 1.0;
    s.pattern = pattern;
    s.octaves = octaves;
    return s;
}

std::vector<int> pitches (const std::vector<model::NoteData>& notes, size_t count)
{
    std::vector<int> out;
    for (size_t i = 0; i < std::min (count, notes.size()); ++i)
        out.push_back (notes[i].noteNumber);
    return out;
}
} // namespace

TEST (Arpeggiate, PatternsWalkTheHeldNotesAndOctaves)
{
    const std::vector<model::NoteData> two { noteAt (0, 4, 67), noteAt (0, 4, 60) };
    const std::vector<model::NoteData> four { noteAt (0, 4, 60), noteAt (0, 4, 62), noteAt (0, 4, 64), noteAt (0, 4, 65) };
    struct Case
    {
        const char* name;
        const std::vector<model::NoteData>& notes;
        ArpSettings settings;
        std::vector<int> expected;
    };
    const Case cases[] = {
        { "one note repeats", { noteAt (0, 1, 60) }, arp (5), { 60, 60, 60, 60 } },
        { "up over two octaves", two, arp (0, 2), { 60, 67, 72, 79, 60 } },
        { "down", two, arp (1), { 67, 60, 67, 60 } },
        { "up and down", four, arp (2), { 60, 62, 64, 65, 64, 62, 60, 62, 64, 65 } },
        { "down and up", four, arp (3), { 65, 64, 62, 60, 62, 64, 65, 64 } },
        { "converge", four, arp (4), { 60, 65, 62, 64, 60, 65 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (pitches (arpeggiate (c.notes, c.settings), c.expected.size()), c.expected);
    }
}

TEST (Arpeggiate, GapsMakeNoNotesAndDoNotAdvanceThePattern)
{
    const std::vector<model::NoteData> notes { noteAt (0, 0.5, 60), noteAt (0, 0.5, 64), noteAt (2, 0.5, 60),
                                               noteAt (2, 0.5, 64) };
    const auto out = arpeggiate (notes, arp (0));
    ASSERT_EQ (out.size(), 4u);
    EXPECT_EQ (pitches (out, 4), (std::vector<int> { 60, 64, 60, 64 }));
    EXPECT_EQ (out[2].startBeat, 2.0);
}

TEST (Arpeggiate, VelocitiesAndNumbersStayInRange)
{
    auto accent = arp (0);
    accent.velocityMode = 2;
    const auto loud = arpeggiate ({ noteAt (0, 1, 60, 120), noteAt (0, 1, 64, 120) }, accent);
    EXPECT_EQ (loud[0].velocity, 127);
    EXPECT_EQ (loud[1].velocity, 108);
    const auto soft = arpeggiate ({ noteAt (0, 1, 60, 10), noteAt (0, 1, 64, 10) }, accent);
    EXPECT_EQ (soft[0].velocity, 35);
    EXPECT_EQ (soft[1].velocity, 1);

    const auto high = arpeggiate ({ noteAt (0, 2, 120) }, arp (0, 4));
    for (const auto& n : high)
        EXPECT_LE (n.noteNumber, 127);
}

TEST (Arpeggiate, SwungStepsCloseToTheEndAreDroppedButCounted)
{
    auto s = arp (0);
    s.swing = 0.66;
    s.gate = 0.5;
    // Step 1 starts at 0.25 + 0.0825 and would last only until the selection ends at 0.33.
    const auto out = arpeggiate ({ noteAt (0, 0.33, 60), noteAt (0, 0.33, 64) }, s);
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].noteNumber, 60);
}

TEST (Arpeggiate, RandomPatternIsRepeatableFromItsSeed)
{
    const std::vector<model::NoteData> notes { noteAt (0, 8, 60), noteAt (0, 8, 63), noteAt (0, 8, 67) };
    auto s = arp (5, 2);
    const auto a = pitches (arpeggiate (notes, s), 32);
    EXPECT_EQ (a, pitches (arpeggiate (notes, s), 32));
    s.seed = 7;
    EXPECT_NE (a, pitches (arpeggiate (notes, s), 32));
}

TEST (Arpeggiate, GlideBuildsOneNoteThatCarriesTheWholeArpeggio)
{
    auto s = arp (0);
    s.expression = 3;
    s.gate = 0.5;
    const auto out = arpeggiate ({ noteAt (1, 2, 60, 90), noteAt (1, 2, 64, 70) }, s);
    ASSERT_EQ (out.size(), 1u);
    const auto& n = out[0];
    EXPECT_EQ (n.noteNumber, 62);
    EXPECT_EQ (n.startBeat, 1.0);
    EXPECT_EQ (n.lengthBeats, 2.0);
    EXPECT_EQ (n.velocity, 90);
    EXPECT_EQ (n.pitchPoints.front().time, 0.0);
    EXPECT_EQ (n.pitchPoints.back().time, 1.0);
    EXPECT_NEAR (n.pitchAt (1.05), -2.0, 1e-9); // inside the first step
    EXPECT_NEAR (n.pitchAt (1.15), -2.0, 1e-9); // held through the gap until the glide
    EXPECT_NEAR (n.pitchAt (1.30), 2.0, 1e-9);  // inside the second step
}

TEST (Arpeggiate, SliceAndHoldCarryTheSourceContour)
{
    auto bent = noteAt (0, 1, 60);
    bent.pitchPoints = { pp (0, 0), pp (1, 2) };
    auto slice = arp (0);
    slice.expression = 1;
    const auto sliced = arpeggiate ({ bent }, slice);
    ASSERT_EQ (sliced.size(), 4u);
    EXPECT_NEAR (sliced[2].pitchPoints.front().pitch, 1.0, 1e-9); // the part under step 2 starts half way
    EXPECT_EQ (sliced[2].pressurePoints.size(), 9u);

    auto hold = slice;
    hold.expression = 2;
    const auto held = arpeggiate ({ bent }, hold);
    EXPECT_NEAR (held[2].pitchPoints.front().pitch, 0.0, 1e-9); // every step replays the whole contour
    EXPECT_NEAR (held[2].pitchPoints.back().pitch, 2.0, 1e-9);
    EXPECT_TRUE (arpeggiate ({ noteAt (0, 1, 60) }, slice)[0].pitchPoints.empty());
}

TEST (Arpeggiate, EmptyInputAndRunawayRatesAreBounded)
{
    EXPECT_TRUE (arpeggiate ({}, arp (0)).empty());
    auto zero = arp (0);
    zero.rateBeats = 0.0;
    EXPECT_TRUE (arpeggiate ({ noteAt (0, 1) }, zero).empty());

    auto tiny = arp (0);
    tiny.rateBeats = 1e-6;
    tiny.gate = 1e6;
    EXPECT_LE (arpeggiate ({ noteAt (0, 1000) }, tiny).size(), (size_t) maxArpeggioSteps);
}

namespace
{
/** The step notes an Up arpeggio (no swing, source velocities) makes by its rule: at each step
    the notes sounding at it, by pitch as given, walked in turn; a step where none sounds makes
    nothing and does not count. */
std::vector<std::pair<double, int>> upStepsByRule (const std::vector<model::NoteData>& byPitch, double rate, double first, double last)
{
    std::vector<std::pair<double, int>> out;
    int counter = 0;
    for (int k = 0; k < maxArpeggioSteps; ++k)
    {
        const double t = first + k * rate;
        if (! (t < last - 0.001))
            break;
        std::vector<int> sounding;
        for (const auto& n : byPitch)
            if (n.startBeat <= t + 0.001 && t + 0.001 < n.startBeat + n.lengthBeats)
                sounding.push_back (n.noteNumber);
        if (sounding.empty())
            continue;
        const double length = std::min (rate, last - t);
        if (length >= 0.01)
            out.emplace_back (t, sounding[(size_t) (counter % (int) sounding.size())]);
        ++counter;
    }
    return out;
}
} // namespace

// A big selection's held notes are followed through time as they come and go, not found again
// at every step: whatever order the notes come in, the notes each step plays stay those its
// rule picks, through notes that start and end between steps, end right at one, never sound
// (no length, a start or length that is not a number) or span the whole arpeggio.
TEST (Arpeggiate, EachStepPlaysTheNoteItsRulePicksAmongThoseSounding)
{
    std::mt19937 random (7);
    for (int round = 0; round < 6; ++round)
    {
        std::vector<model::NoteData> notes;
        for (int i = 0; i < 120; ++i)
        {
            // Starts and lengths on an eighth grid, so that some end exactly where others start.
            const double start = (double) (random() % 160) * 0.125;
            const double length = (double) (random() % 12) * 0.125;
            notes.push_back (noteAt (start, length, 30 + (int) (random() % 60)));
        }
        notes.push_back (noteAt (0.0, 21.0, 20));                                   // under every step
        notes.push_back (noteAt (std::numeric_limits<double>::quiet_NaN(), 4.0, 21)); // never sounds
        notes.push_back (noteAt (3.0, std::numeric_limits<double>::quiet_NaN(), 22));
        std::shuffle (notes.begin(), notes.end(), random);
        // The arpeggio's span starts from the first note given: one that is a number.
        while (std::isnan (notes.front().startBeat + notes.front().lengthBeats))
            std::rotate (notes.begin(), notes.begin() + 1, notes.end());

        auto settings = arp (0);
        settings.rateBeats = round % 2 == 0 ? 0.25 : 0.125;
        settings.gate = 1.0;
        auto byPitch = notes;
        std::stable_sort (byPitch.begin(), byPitch.end(), [] (const auto& a, const auto& b) { return a.noteNumber < b.noteNumber; });
        const auto made = arpeggiate (notes, settings);

        double first = notes.front().startBeat, last = first + notes.front().lengthBeats;
        for (const auto& n : notes)
        {
            first = std::min (first, n.startBeat);
            last = std::max (last, n.startBeat + n.lengthBeats);
        }
        const auto rule = upStepsByRule (byPitch, settings.rateBeats, first, last);
        ASSERT_EQ (made.size(), rule.size()) << "round " << round;
        for (std::size_t i = 0; i < made.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (made[i].startBeat, rule[i].first) << "round " << round << ", step " << i;
            EXPECT_EQ (made[i].noteNumber, rule[i].second) << "round " << round << ", step " << i;
        }
    }
}

// The preview of a big selection used to copy every selected note with its curves before it
// sorted them by pitch: the arpeggio now reads the notes where they lie, so what it allocates
// follows its steps, not the notes it looks through (here a chord of bent notes, four steps).
TEST (Arpeggiate, WhatAnArpeggioAllocatesFollowsItsStepsNotTheNotesItReads)
{
    const auto allocationsFor = [] (int count) {
        std::vector<model::NoteData> chord;
        for (int i = 0; i < count; ++i)
        {
            auto n = noteAt (0.0, 1.0, 30 + i % 60);
            for (int k = 0; k < 6; ++k)
                n.pitchPoints.push_back (pp (k / 5.0, 0.1 * k));
            chord.push_back (std::move (n));
        }
        testsupport::AllocationCounter counter;
        const auto made = arpeggiate (chord, arp (0));
        EXPECT_EQ (made.size(), 4u);
        return counter.count();
    };
    const auto few = allocationsFor (250), many = allocationsFor (2000);
    // Growing lists of the notes' places may take a few more blocks; a copy would be one a note.
    EXPECT_LE (many - few, 16) << few << " allocations for 250 notes, " << many << " for 2,000";
}
