// Snapping notes to the snap tuning on the model alone: the 12-tone grid against the theory
// library's one-note rule, equal divisions, a Scala scale with a keyboard map, the reset and the
// count of notes left on an earlier tuning; a whole selection's snap copies only the curves it moves.
#include "model/NoteSequence.h"
#include "pianoroll/tuning/SnapNeighbourhood.h"
#include "pianoroll/tuning/TuningSnapping.h"
#include "theory/KeyboardMap.h"
#include "theory/NoteRetuning.h"
#include "support/BuiltInTuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace glimmerkey;
using pianoroll::tuningsnap::SnapSettings;

namespace
{
model::NoteData makeNote (int key, double start, double length, double micro = 0.0)
{
    model::NoteData n;
    n.noteNumber = key;
    n.startBeat = start;
    n.lengthBeats = length;
    n.microPitch = micro;
    return n;
}

std::vector<const model::NoteData*> pointersTo (const std::vector<model::NoteData>& notes)
{
    std::vector<const model::NoteData*> pointers;
    for (const auto& n : notes)
        pointers.push_back (&n);
    return pointers;
}

double sounding (const model::NoteData& n)
{
    return n.noteNumber + n.microPitch + pianoroll::tuningsnap::firstPointValue (n);
}

std::set<int> allIds (const model::NoteSequence& s)
{
    std::set<int> ids;
    for (const auto& n : s.copyNotes())
        ids.insert (n.id);
    return ids;
}
} // namespace

// The bulk snap on the 12-tone grid must give what the library's one-note rule gives, note by
// note, also when chords make the roots follow the bass.
TEST (TuningSnapping, TwelveToneGridMatchesTheOneNoteRule)
{
    struct Case
    {
        const char* tuning;
        int root;
    };
    const Case cases[] = { { "5-Limit Major", -1 }, { "5-Limit Major", 2 }, { "Pythagorean", -1 }, { "7-Limit", 7 },
                           { "Werckmeister III", 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.tuning) + " root " + juce::String (c.root));
        const auto tuning = builtIn (c.tuning);
        model::NoteSequence bulk, single;
        for (auto* s : { &bulk, &single })
        {
            s->addNote (makeNote (60, 0.0, 4.0)); // a bass under the chord
            s->addNote (makeNote (64, 0.0, 2.0));
            s->addNote (makeNote (67, 1.0, 2.0));
            s->addNote (makeNote (71, 5.0, 1.0)); // alone
            auto bent = makeNote (62, 2.0, 1.0);
            model::PitchPoint a, b;
            a.time = 0.0;
            a.pitch = 0.1;
            b.time = 1.0;
            b.pitch = 1.3;
            bent.pitchPoints = { a, b };
            s->addNote (bent);
        }
        SnapSettings settings { &tuning, 12, 442.0, c.root };
        const auto before = single.copyNotes();
        for (const auto& n : before)
            theory::tuneNoteToTuning (single, n.id, tuning, before, 442.0, c.root);
        pianoroll::tuningsnap::snapNotes (bulk, settings, allIds (bulk));

        const auto expected = single.copyNotes(), actual = bulk.copyNotes();
        ASSERT_EQ (expected.size(), actual.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ASSERT_EQ (expected[i].pitchPoints.size(), actual[i].pitchPoints.size()) << "note " << i;
            for (size_t j = 0; j < expected[i].pitchPoints.size(); ++j)
                EXPECT_NEAR (expected[i].pitchPoints[j].pitch, actual[i].pitchPoints[j].pitch, 1e-9) << "note " << i;
            EXPECT_EQ (expected[i].noteNumber, actual[i].noteNumber);
        }
    }
}

// Beside a pedal as long as the whole passage the bulk snap still finds every note around each
// one: those that start long before it and still sound, and none of those that ended. Bent and
// unbent chords over the pedal, and notes after it ends, against the one-note rule over all.
TEST (TuningSnapping, APedalUnderEveryChordGivesWhatTheOneNoteRuleGives)
{
    const auto tuning = builtIn ("5-Limit Major");
    model::NoteSequence bulk, single;
    for (auto* s : { &bulk, &single })
    {
        s->addNote (makeNote (33, 0.0, 120.0)); // the pedal
        for (int i = 0; i < 240; ++i)
        {
            auto n = makeNote (48 + (i * 5) % 30, (i / 3) * 0.5 + (i % 3) * 0.125, i % 7 == 0 ? 3.0 : 0.5);
            if (i % 4 == 1)
            {
                model::PitchPoint a, b;
                a.time = 0.0;
                a.pitch = 0.2;
                b.time = 1.0;
                b.pitch = -0.7;
                n.pitchPoints = { a, b };
            }
            s->addNote (n);
        }
        s->addNote (makeNote (40, 130.0, 2.0)); // after the pedal, over nothing
        s->addNote (makeNote (52, 130.5, 1.0));
    }
    SnapSettings settings { &tuning, 12, 440.0, -1 };
    const auto before = single.copyNotes();
    for (const auto& n : before)
        theory::tuneNoteToTuning (single, n.id, tuning, before, 440.0, -1);
    pianoroll::tuningsnap::snapNotes (bulk, settings, allIds (bulk));

    const auto expected = single.copyNotes(), actual = bulk.copyNotes();
    ASSERT_EQ (expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        ASSERT_EQ (expected[i].pitchPoints.size(), actual[i].pitchPoints.size()) << "note " << i;
        for (size_t j = 0; j < expected[i].pitchPoints.size(); ++j)
            EXPECT_NEAR (expected[i].pitchPoints[j].pitch, actual[i].pitchPoints[j].pitch, 1e-9) << "note " << i;
    }
}

// On an N-step grid with the N-EDO tuning every unbent note lands on its nearest grid step.
TEST (TuningSnapping, EqualDivisionsPutNotesOnTheirNearestStep)
{
    for (const int n : { 5, 19, 31, 53 })
    {
        SCOPED_TRACE (n);
        const auto tuning = theory::TuningDefinition::edo (n);
        ASSERT_TRUE (tuning.fitsDegreeCount (n));
        model::NoteSequence s;
        for (int key = 48; key <= 72; ++key)
            s.addNote (makeNote (key, key - 48.0, 1.0, key % 3 == 0 ? 0.2 : 0.0));
        const auto before = s.copyNotes();
        SnapSettings settings { &tuning, n, 440.0, -1 };
        pianoroll::tuningsnap::snapNotes (s, settings, allIds (s));
        const double step = 12.0 / n;
        const auto after = s.copyNotes();
        for (size_t i = 0; i < after.size(); ++i)
        {
            const double was = before[i].noteNumber + before[i].microPitch;
            const double now = sounding (after[i]);
            const double steps = (now - 60.0) / step;
            EXPECT_NEAR (steps, std::round (steps), 1e-6) << "key " << before[i].noteNumber;
            EXPECT_LE (std::abs (now - was), step / 2.0 + 1e-9) << "key " << before[i].noteNumber;
            EXPECT_EQ (after[i].noteNumber, before[i].noteNumber);
            EXPECT_EQ (after[i].startBeat, before[i].startBeat);
        }
        // A second snap has nothing left to move.
        EXPECT_EQ (pianoroll::tuningsnap::snapNotes (s, settings, allIds (s)), 0);
    }
}

TEST (TuningSnapping, NineteenStepGridTableOfKeys)
{
    const auto tuning = theory::TuningDefinition::edo (19);
    // key -> expected sounding pitch: the nearest 19-EDO step around key 60
    const std::pair<int, double> table[] = { { 60, 60.0 }, { 61, 60.0 + 2 * 12.0 / 19 }, { 62, 60.0 + 3 * 12.0 / 19 },
                                             { 64, 60.0 + 6 * 12.0 / 19 }, { 67, 60.0 + 11 * 12.0 / 19 }, { 72, 72.0 } };
    for (const auto& [key, pitch] : table)
    {
        SCOPED_TRACE (key);
        model::NoteSequence s;
        const int id = s.addNote (makeNote (key, 0.0, 1.0));
        SnapSettings settings { &tuning, 19, 440.0, -1 };
        pianoroll::tuningsnap::snapNotes (s, settings, { id });
        EXPECT_NEAR (sounding (*s.findNote (id)), pitch, 1e-9);
    }
}

// A 12-tone grid under an EDO tuning that does not fit it: nothing moves.
TEST (TuningSnapping, GridTheTuningDoesNotFitMovesNothing)
{
    const auto tuning = builtIn ("5-Limit Major");
    model::NoteSequence s;
    const int id = s.addNote (makeNote (64, 0.0, 1.0));
    SnapSettings settings { &tuning, 19, 440.0, -1 };
    EXPECT_FALSE (settings.gridFits());
    EXPECT_EQ (pianoroll::tuningsnap::snapNotes (s, settings, { id }), 0);
    EXPECT_TRUE (s.findNote (id)->pitchPoints.empty());
}

// Points named one by one snap each to the nearest tuned pitch; a bent note keeps its shape.
TEST (TuningSnapping, NamedPointsSnapOnTheirOwn)
{
    const auto tuning = theory::TuningDefinition::edo (31);
    model::NoteSequence s;
    auto note = makeNote (60, 0.0, 2.0);
    for (const double p : { 0.0, 0.7, 2.1 })
    {
        model::PitchPoint point;
        point.time = p / 3.0;
        point.pitch = p;
        note.pitchPoints.push_back (point);
    }
    const int id = s.addNote (note);
    SnapSettings settings { &tuning, 31, 440.0, 0 };
    pianoroll::tuningsnap::snapPoints (s, settings, { { id, { 1 } } });
    const auto after = *s.findNote (id);
    EXPECT_DOUBLE_EQ (after.pitchPoints[0].pitch, 0.0);
    EXPECT_NEAR (after.pitchPoints[1].pitch, 2 * 12.0 / 31, 1e-9); // 0.7 -> step 2 (0.774)
    EXPECT_DOUBLE_EQ (after.pitchPoints[2].pitch, 2.1);            // not named: untouched
}

// A Scala scale laid over a keyboard map: degree 0 on the map's middle key, the reference key at
// the map's frequency; every snapped note sits on a degree of the scale.
TEST (TuningSnapping, ScalaScaleWithKeyboardMap)
{
    const auto scale = theory::TuningDefinition::fromScala (
        "! test.scl\nSeven\n 7\n!\n 9/8\n 5/4\n 4/3\n 3/2\n 5/3\n 15/8\n 2/1\n", "test", "test.scl");
    ASSERT_FALSE (scale.scaleCents.empty());
    const auto header = theory::readKeyboardMapHeader (
        "! map\n12\n0\n127\n62\n69\n442.0\n12\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n");
    ASSERT_TRUE (header.valid);
    const auto tuning = theory::applyKeyboardMap (scale, header, "map");
    model::NoteSequence s;
    for (int key = 55; key <= 75; ++key)
        s.addNote (makeNote (key, key - 55.0, 1.0));
    SnapSettings settings { &tuning, 12, 440.0, -1 };
    pianoroll::tuningsnap::snapNotes (s, settings, allIds (s));
    const double shift = tuning.referenceOffsetSemitones (440.0);
    for (const auto& n : s.copyNotes())
    {
        SCOPED_TRACE (n.noteNumber);
        const double cents = std::fmod ((sounding (n) - shift - 62.0) * 100.0 + 12000.0, 1200.0);
        bool onDegree = false;
        for (const double c : tuning.scaleCents)
            onDegree = onDegree || std::abs (cents - c) < 1e-6 || std::abs (cents - c - 1200.0) < 1e-6
                       || std::abs (cents + 1200.0 - c) < 1e-6;
        EXPECT_TRUE (onDegree) << cents;
    }
}

// RESET moves a flat bend to whole semitones (halves away from zero); bent notes are kept.
TEST (TuningSnapping, ResetRoundsFlatBendsToTheGrid)
{
    const std::pair<double, double> table[] = { { 0.4, 0.0 }, { 0.5, 1.0 }, { -0.5, -1.0 }, { 1.2, 1.0 } };
    for (const auto& [bend, expected] : table)
    {
        SCOPED_TRACE (bend);
        model::NoteSequence s;
        auto note = makeNote (60, 0.0, 1.0);
        model::PitchPoint a, b;
        a.time = 0.0;
        a.pitch = bend;
        b.time = 1.0;
        b.pitch = bend;
        note.pitchPoints = { a, b };
        const int id = s.addNote (note);
        SnapSettings settings;
        EXPECT_EQ (pianoroll::tuningsnap::countNotesOnEarlierTuning (pointersTo (s.copyNotes()), settings, false), bend == expected ? 0 : 1);
        pianoroll::tuningsnap::resetNotesToGrid (s, settings);
        const auto after = *s.findNote (id);
        for (const auto& p : after.pitchPoints)
            EXPECT_DOUBLE_EQ (p.pitch, expected);
    }
}

TEST (TuningSnapping, CountOnEarlierTuningIsADryRun)
{
    const auto tuning = builtIn ("5-Limit Major");
    model::NoteSequence s;
    s.addNote (makeNote (64, 0.0, 1.0));
    s.addNote (makeNote (60, 0.0, 1.0)); // the root itself needs no bend
    const auto version = s.version();
    SnapSettings settings { &tuning, 12, 440.0, 0 };
    EXPECT_EQ (pianoroll::tuningsnap::countNotesOnEarlierTuning (pointersTo (s.copyNotes()), settings, true), 1);
    EXPECT_EQ (s.version(), version); // nothing published
    pianoroll::tuningsnap::snapNotes (s, settings, allIds (s));
    EXPECT_EQ (pianoroll::tuningsnap::countNotesOnEarlierTuning (pointersTo (s.copyNotes()), settings, true), 0);
    // A new reference A leaves the snapped note behind: it is counted again.
    SnapSettings moved { &tuning, 12, 432.0, 0 };
    EXPECT_EQ (pianoroll::tuningsnap::countNotesOnEarlierTuning (pointersTo (s.copyNotes()), moved, true), 2);
}

// Twenty thousand notes in chords retune in one publish and all land on the tuning.
TEST (TuningSnapping, TwentyThousandNotesRetuned)
{
    const auto tuning = theory::TuningDefinition::edo (31);
    model::NoteSequence s;
    model::NoteSequence::NoteList list;
    for (int i = 0; i < 20000; ++i)
    {
        auto n = makeNote (36 + (i * 7) % 60, (i / 4) * 0.5, 1.0);
        n.id = i + 1;
        list.push_back (n);
    }
    s.replaceAllNotes (std::move (list));
    const auto version = s.version();
    SnapSettings settings { &tuning, 31, 440.0, -1 };
    pianoroll::tuningsnap::snapNotes (s, settings, allIds (s));
    EXPECT_EQ (s.version(), version + 1);
    for (const auto& n : s.copyNotes())
    {
        const double steps = (sounding (n) - 60.0) * 31.0 / 12.0;
        ASSERT_NEAR (steps, std::round (steps), 1e-6);
    }
}

// A whole selection's snap copies the curve of each note it moves and of no other: a copy of every
// note's curve, most of them left as they were, cost a whole selection's edit more than its snap.
// The selection is big enough for its snaps to be shared over the store's helpers.
TEST (TuningSnapping, AWholeSelectionsSnapCopiesOnlyTheCurvesItMoves)
{
    const auto tuning = builtIn ("5-Limit Major");
    ASSERT_TRUE (tuning.rootDependent);
    model::NoteSequence s;
    model::NoteSequence::NoteList list;
    for (int i = 0; i < 300; ++i)
    {
        auto n = makeNote (40 + (i * 7) % 36, (i / 4) * 0.5, 1.0);
        n.id = i + 1;
        for (int k = 0; k < 3; ++k)
        {
            model::PitchPoint p;
            p.time = k / 2.0;
            p.pitch = 0.4 * ((i + k) % 3) - 0.4;
            n.pitchPoints.push_back (p);
        }
        list.push_back (n);
    }
    s.replaceAllNotes (std::move (list));
    const SnapSettings settings { &tuning, 12, 440.0, -1 };
    const auto ids = allIds (s);
    pianoroll::tuningsnap::SnapNeighbourhood near;

    // Each snap reads the roots as the notes were before it, so a few passes may move a few notes
    // again before every note rests on the tuning.
    int moved = -1, firstMoved = -1;
    for (int pass = 0; pass < 6 && moved != 0; ++pass)
    {
        SCOPED_TRACE (pass);
        const auto copiesBefore = pianoroll::tuningsnap::snapCurveCopiesForTesting();
        const auto version = s.version();
        moved = pianoroll::tuningsnap::snapNotes (s, settings, ids, &near);
        if (pass == 0)
            firstMoved = moved;
        EXPECT_EQ (pianoroll::tuningsnap::snapCurveCopiesForTesting() - copiesBefore, (std::uint64_t) moved);
        EXPECT_EQ (s.version(), moved == 0 ? version : version + 1);
    }
    EXPECT_GT (firstMoved, 0) << "the notes started on the tuning";
    EXPECT_EQ (moved, 0) << "the notes never came to rest on the tuning";
}
