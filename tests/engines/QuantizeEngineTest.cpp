/*
 * Exercises quantizeNotes from single starts up to whole unordered selections, together with the
 * grid inference and scoop search behind it. A note's start, or the point where its pitch arrives,
 * is matched to a grid line; chords then agree on one shift, the end is handled, and the curve is
 * rescaled to the new length. Results come back sorted by start, with startShifts in that same
 * output order. Tests switch off the features they don't study, because several of them would
 * otherwise move the same start.
 */
#include "EngineFixtures.h"

#include "engines/QuantizeEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::engines;
using fixtures::noteAt;
using fixtures::pp;

namespace
{
// Grid counts lines per beat, so 4 means a line every 0.25 beats. The auto flags must be off, or
// the grid would be inferred from the notes instead. The end strength keeps its default.
QuantizeSettings fixedGrid (int grid, float strength = 1.0f)
{
    QuantizeSettings s;
    s.startGrid = s.endGrid = grid;
    s.startGridAuto = s.endGridAuto = false;
    s.startStrength = strength;
    return s;
}

// One short note goes in, so front() is that note and no chord or ordering can affect its start.
double quantizedStart (double start, const QuantizeSettings& s)
{
    return quantizeNotes ({ noteAt (start, 0.2) }, s, 120.0, 1).notes.front().startBeat;
}
} // namespace

TEST (QuantizeEngine, StartsMoveTowardsTheNearestLineByTheirStrength)
{
    // 1.13 is 0.13 past 1.0 but 0.12 short of 1.25, so it moves up. At strength 0.8 it covers 0.12
    // * 0.8 = 0.096 of the way.
    EXPECT_NEAR (quantizedStart (1.13, fixedGrid (4)), 1.25, 1e-12);
    const auto partial = quantizeNotes ({ noteAt (1.13, 0.2) }, fixedGrid (4, 0.8f), 120.0, 1);
    EXPECT_NEAR (partial.startShifts.front(), 0.096, 1e-8);

    auto tuplets = fixedGrid (4);
    tuplets.tupletMode = 2;
    EXPECT_NEAR (quantizedStart (1.0 / 6.0, tuplets), 1.0 / 6.0, 1e-12); // exactly on a triplet line
    // 0.2 is about 0.033 from the triplet line at 1/6 and 0.05 from 0.25. Being a little closer is
    // not enough, so the straight line wins.
    EXPECT_NEAR (quantizedStart (0.2, tuplets), 0.25, 1e-12);             // triplet not clearly closer

    auto narrow = fixedGrid (4);
    // 1.13 is 0.12 from its line, which the halved window no longer covers, so the note stays put
    // instead of moving partway.
    narrow.captureRange = 0.5f;
    EXPECT_NEAR (quantizedStart (1.13, narrow), 1.13, 1e-12); // beyond the capture window
}

TEST (QuantizeEngine, ChordsMoveTogetherByTheirSmallestShift)
{
    std::vector<model::NoteData> notes;
    // Alone, these would shift by -0.06, 0.02, -0.03 and -0.01. Taking the smallest for the whole
    // chord keeps the spread between its notes.
    for (double start : { 1.06, 0.98, 1.03, 1.01 })
        notes.push_back (noteAt (start, 0.5));
    const auto result = quantizeNotes (notes, fixedGrid (4), 120.0, 1);
    ASSERT_EQ (result.notes.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (result.startShifts[i], -0.01, 1e-12); // 1.01's shift is the smallest
        if (i > 0)
        {
            EXPECT_LT (result.notes[i - 1].startBeat, result.notes[i].startBeat);
        } // sorted by start
    }
}

TEST (QuantizeEngine, GridInferencePicksTheCoarsestGridThatExplainsTheNotes)
{
    // The default settings supply the grid that inference falls back on, which is 4 when the notes
    // give no clear evidence.
    const QuantizeSettings s;
    std::vector<model::NoteData> eighths, three, scattered;
    for (int i = 0; i < 8; ++i)
        eighths.push_back (noteAt (0.5 * i, 0.25));
    // These fit one line per beat perfectly, but three notes are too little evidence, so the
    // fallback is returned.
    for (int i = 0; i < 3; ++i)
        three.push_back (noteAt (1.0 * i, 0.25));
    for (double start : { 0.11, 0.93, 1.37, 2.71, 3.05, 3.61 })
        scattered.push_back (noteAt (start, 0.25));

    EXPECT_EQ (inferQuantizeGrid (eighths, s, false), 2);
    EXPECT_EQ (inferQuantizeGrid (three, s, false), 4); // too few notes to claim 1/4 or 1/8
    EXPECT_EQ (inferQuantizeGrid (scattered, s, false), 4);
    EXPECT_EQ (inferQuantizeGrid ({}, s, false), 4);
}

TEST (QuantizeEngine, AnchoredMidpointKeepsInnerCurveTimes)
{
    auto s = fixedGrid (4);
    s.anchorMid = true;
    // With arrival placement on, the start could be judged by where the curve settles instead of
    // by beat 1.1, which would change every number below.
    s.anchorOnArrival = false;
    auto note = noteAt (1.1, 1.0);
    // The note spans beats 1.1 to 2.1 with its midpoint at 1.6. Its start moves to 1.0 and its end
    // stays, so the length becomes 1.1. Since curve times are fractions of the length, inner
    // points must be recomputed to keep their beats: 0.75 was beat 1.1 + 0.75 = 1.85.
    note.pitchPoints = { pp (0, 0), pp (0.5, 2), pp (0.75, 3), pp (1, 0) };
    const auto result = quantizeNotes ({ note }, s, 120.0, 1);
    const auto& q = result.notes.front();
    EXPECT_NEAR (q.startBeat, 1.0, 1e-12);
    EXPECT_NEAR (q.lengthBeats, 1.1, 1e-12);
    EXPECT_NEAR (q.pitchPoints[1].time, 0.6 / 1.1, 1e-12); // the old midpoint keeps beat 1.6
    EXPECT_NEAR (q.startBeat + q.pitchPoints[2].time * q.lengthBeats, 1.85, 1e-12);
}

TEST (QuantizeEngine, LengthsKeepTheirFloors)
{
    auto s = fixedGrid (4);
    s.endStrength = 1.0f;
    // The end at 1.05 would snap onto the start at 1.0 and leave no length, so the note keeps its
    // own 0.05. A note shorter than 1/32 beat is raised to that floor instead.
    EXPECT_NEAR (quantizeNotes ({ noteAt (1.0, 0.05) }, s, 120.0, 1).notes[0].lengthBeats, 0.05, 1e-12);
    EXPECT_NEAR (quantizeNotes ({ noteAt (1.0, 0.02) }, s, 120.0, 1).notes[0].lengthBeats, 0.03125, 1e-12);
    s.anchorEnd = true; // the end stays while the start moves back to 1.0
    // The end is at 1.12, so moving the start back to 1.0 gives 0.12.
    EXPECT_NEAR (quantizeNotes ({ noteAt (1.1, 0.02) }, s, 120.0, 1).notes[0].lengthBeats, 0.12, 1e-12);
}

TEST (QuantizeEngine, ScoopedNotesArePlacedByTheirArrival)
{
    // A 1-beat note scooping from -2 semitones, arriving at its pitch 0.1 of the way in.
    auto note = noteAt (0.9, 1.0);
    note.pitchPoints = { pp (0, -2), pp (0.1, 0), pp (1, 0) };
    EXPECT_NEAR (findScoopArrival (note, 0.35), 0.1, 1e-9);

    // Snapping the written start 0.9 to 1.0 would push the audible arrival to 1.1. Judging by the
    // arrival leaves the note alone.
    const auto result = quantizeNotes ({ note }, fixedGrid (4), 120.0, 1);
    EXPECT_NEAR (result.notes.front().startBeat, 0.9, 1e-12); // arrival 1.0 already sits on the grid

    auto steady = noteAt (0.0, 1.0);
    // Starting only 0.2 semitones off is too small to count as a scoop, so the arrival is the
    // note's own start, 0.
    steady.pitchPoints = { pp (0, 0.2), pp (1, 0) };
    EXPECT_EQ (findScoopArrival (steady, 0.35), 0.0);
}

TEST (QuantizeEngine, TheScoopSearchReadsEachNotesCurveAFewDozenTimesAtMost)
{
    // Over a whole big selection the search is a quantize's largest part: it read the curve
    // three times a step (each step looks two lines ahead), up to 81 times a note.
    struct Case
    {
        const char* name;
        std::vector<model::PitchPoint> curve;
        double limit, arrival;
    };
    const Case cases[] = {
        { "arrives early", { pp (0, -2), pp (0.1, 0), pp (1, 0) }, 0.35, 0.1 },
        { "arrives late", { pp (0, 2), pp (0.5, 0), pp (1, 0) }, 0.6, 0.5 },
        { "still sliding at the limit", { pp (0, -3), pp (0.7, 0), pp (1, 0) }, 0.6, 0.0 },
        { "no scoop", { pp (0, 0.2), pp (1, 0) }, 0.35, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto note = noteAt (0.0, 1.0);
        note.pitchPoints = c.curve;
        int reads = 0;
        // The search takes any callable as its curve, which lets the lambda count reads. The count
        // starts at zero for each case.
        const double found = searchScoopArrival (
            [&] (double f) {
                ++reads;
                return note.pitchAt (f);
            },
            c.limit);
        EXPECT_NEAR (found, c.arrival, 1e-9);
        // The note-based version must give exactly the same result as the counted search,
        // otherwise the read limit would say nothing about it.
        EXPECT_EQ (findScoopArrival (note, c.limit), found);
        EXPECT_LE (reads, 35);
    }
}

TEST (QuantizeEngine, NotesOutOfTimeOrderComeBackInTimeOrderWithTheirOwnCurvesAndShifts)
{
    // Stored out of time order, as pastes leave them; two share a start and keep their order.
    struct Given
    {
        int id;
        double start;
        int number;
    };
    // Each id is its row number plus one, so given[id - 1] finds a note's input again after
    // sorting.
    const Given given[] = { { 1, 3.06, 61 }, { 2, 0.93, 62 }, { 3, 2.0, 63 }, { 4, 0.93, 64 }, { 5, 1.52, 65 } };
    std::vector<model::NoteData> notes;
    for (const auto& g : given)
    {
        auto n = noteAt (g.start, 0.25, g.number);
        n.id = g.id;
        // A different first pitch in each note shows whether a curve ended up on the wrong note.
        n.pitchPoints = { pp (0, g.number * 0.01), pp (1, 0) };
        notes.push_back (n);
    }
    auto s = fixedGrid (4);
    // Notes 2 and 4 share a start, so chord grouping is off to let every note take its own shift;
    // arrival is off because these curves slide.
    s.groupChords = false;
    s.anchorOnArrival = false;
    const auto result = quantizeNotes (notes, s, 120.0, 1);

    struct Expected
    {
        int id;
        double start;
    };
    const Expected expected[] = { { 2, 1.0 }, { 4, 1.0 }, { 5, 1.5 }, { 3, 2.0 }, { 1, 3.0 } };
    ASSERT_EQ (result.notes.size(), std::size (expected));
    ASSERT_EQ (result.startShifts.size(), std::size (expected));
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        SCOPED_TRACE (i);
        const auto& q = result.notes[i];
        EXPECT_EQ (q.id, expected[i].id);
        EXPECT_NEAR (q.startBeat, expected[i].start, 1e-12);
        const auto& before = given[expected[i].id - 1];
        EXPECT_EQ (q.noteNumber, before.number); // the note moved whole, not just its start
        ASSERT_EQ (q.pitchPoints.size(), 2u);
        EXPECT_DOUBLE_EQ (q.pitchPoints[0].pitch, before.number * 0.01);
        // Shifts must follow the sorted notes. The first entry is note 2's 1.0 - 0.93 = 0.07, not
        // that of note 1, which was stored first.
        EXPECT_NEAR (result.startShifts[i], expected[i].start - before.start, 1e-12);
    }
}

TEST (QuantizeEngine, EveryStoredOrderComesBackInStableTimeOrder)
{
    // Starts already on the grid, so only the order changes: notes in place, swapped pairs, long
    // rounds, and equal starts that keep the order they were stored in.
    const std::vector<std::vector<double>> orders = {
        { 0.0, 1.0, 2.0, 3.0 },           { 1.0, 0.0, 3.0, 2.0 },      { 0.0, 2.0, 1.0, 3.0, 5.0, 4.0 },
        { 4.0, 0.0, 1.0, 2.0, 3.0 },      { 2.0, 1.0, 2.0, 0.0, 1.0 }, { 3.0, 3.0, 0.0, 3.0, 0.0, 1.0, 6.0, 5.0 },
        { 7.0, 6.0, 5.0, 4.0, 3.0, 2.0 },
    };
    auto s = fixedGrid (4);
    s.anchorOnArrival = false;
    for (const auto& starts : orders)
    {
        SCOPED_TRACE (::testing::PrintToString (starts));
        std::vector<model::NoteData> notes;
        for (size_t i = 0; i < starts.size(); ++i)
        {
            // The quarter-beat length puts the ends on the grid as well, so no value should change
            // and whole notes can be compared. Number, id and curve tell equal starts apart.
            auto n = noteAt (starts[i], 0.25, 60 + (int) i);
            n.id = (int) i + 1;
            n.pitchPoints = { pp (0, 0.1 * (double) i), pp (1, 0) };
            notes.push_back (n);
        }
        auto expected = notes;
        // A plain sort could swap equal starts, so the reference order needs a stable one.
        std::stable_sort (expected.begin(), expected.end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; });
        const auto result = quantizeNotes (notes, s, 120.0, 1);
        ASSERT_EQ (result.notes.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ (result.notes[i], expected[i]) << "at " << i;
    }
}
