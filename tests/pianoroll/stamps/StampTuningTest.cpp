// Stamp notes under Tuning Snap: the notes a stamp places and the pitches its ghosts show must be
// what the roll's own tuning snap gives the same notes once they are in the sequence.
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/stamps/PatternPlacement.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/StampPattern.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampTuning.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tuning/TuningSnapping.h"
#include "theory/TuningDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

using namespace glimmerkey;
namespace pr = glimmerkey::pianoroll;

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

double sounding (const model::NoteData& n)
{
    return n.noteNumber + n.microPitch + pr::tuningsnap::firstPointValue (n);
}

/** A 19-step scale whose steps are not equal (every odd step 15 cents sharp), so snapping moves
    notes off the plain grid. */
std::shared_ptr<const theory::TuningDefinition> unevenNineteen()
{
    std::vector<double> cents;
    for (int i = 0; i < 19; ++i)
        cents.push_back (i * 1200.0 / 19.0 + (i % 2 == 1 ? 15.0 : 0.0));
    return std::make_shared<const theory::TuningDefinition> (
        theory::TuningDefinition::fromScaleCents ("Uneven 19", "Test", cents, 1200.0, true));
}

std::shared_ptr<const theory::TuningDefinition> justMajor()
{
    for (auto& d : theory::builtInTunings())
        if (d.name == "5-Limit Major")
            return std::make_shared<const theory::TuningDefinition> (d);
    ADD_FAILURE() << "no built-in 5-Limit Major";
    return nullptr;
}

struct GridCase
{
    const char* name;
    int edo;
    std::shared_ptr<const theory::TuningDefinition> tuning; // null: Tuning Snap off
};

std::vector<GridCase> gridCases()
{
    return { { "19-EDO grid with an uneven 19-step scale", 19, unevenNineteen() },
             { "12-tone grid with a just major scale", 12, justMajor() },
             { "12-tone grid with Tuning Snap off", 12, nullptr } };
}

void applyGrid (pr::RollState& state, const GridCase& c)
{
    state.grid.edo = c.edo;
    state.grid.tuningSnap = c.tuning != nullptr;
    state.grid.snapTuning = c.tuning;
    state.grid.tuningReferenceHz = 440.0;
}

/** What the roll's own snap makes of `stamp` placed among `roll`: the sequence after the fact. */
std::vector<model::NoteData> snappedBySequence (const GridCase& c, const std::vector<model::NoteData>& roll,
                                                const std::vector<model::NoteData>& stamp)
{
    model::NoteSequence s;
    for (const auto& n : roll)
        s.addNote (n);
    std::set<int> ids;
    std::vector<int> order;
    for (const auto& n : stamp)
        order.push_back (s.addNote (n));
    ids.insert (order.begin(), order.end());
    if (c.tuning != nullptr)
        pr::tuningsnap::snapNotes (s, { c.tuning.get(), c.edo, 440.0, -1 }, ids);
    std::vector<model::NoteData> out;
    for (int id : order)
        out.push_back (*s.findNote (id));
    return out;
}

pr::StampTuningInputs inputsOver (const pr::RollState& state, const std::vector<model::NoteData>& roll)
{
    static const pr::StampState defaultStamp;
    pr::StampTuningInputs in { state, defaultStamp, nullptr, {}, 0 };
    in.version = 7;
    in.forEachNote = [&roll] (const std::function<void (const model::NoteData&)>& visit) {
        for (const auto& n : roll)
            visit (n);
    };
    return in;
}
} // namespace

// The placed chord and its ghost over a held bass (the bass is every note's tuning root): each
// placed note sounds where the sequence's snap puts it, and each ghost is lifted by exactly that
// much; with Tuning Snap off nothing moves.
TEST (StampTuning, PlacedNotesAndGhostShiftsMatchTheRollsSnap)
{
    for (const auto& c : gridCases())
    {
        SCOPED_TRACE (c.name);
        auto state = std::make_unique<pr::RollState>();
        applyGrid (*state, c);
        std::vector<model::NoteData> roll { makeNote (48, 0.0, 8.0) };
        roll.front().id = 1;
        const std::vector<model::NoteData> stamp { makeNote (60, 1.0, 2.0), makeNote (64, 1.0, 2.0), makeNote (67, 1.0, 2.0),
                                                   makeNote (71, 2.0, 1.0), makeNote (62, 1.5, 1.0, 0.3) };
        pr::StampTuningCache cache;
        const auto in = inputsOver (*state, roll);
        const auto tuned = pr::tuneSnapStampNotes (cache, in, stamp, nullptr);
        const auto expected = snappedBySequence (c, roll, stamp);
        const auto shifts = pr::stampGhostShifts (cache, in, stamp, nullptr, 48 % 12);
        ASSERT_EQ (tuned.size(), stamp.size());
        ASSERT_EQ (shifts.size(), stamp.size());
        bool anyMoved = false;
        for (size_t i = 0; i < stamp.size(); ++i)
        {
            SCOPED_TRACE (stamp[i].noteNumber);
            EXPECT_EQ (tuned[i].noteNumber, stamp[i].noteNumber);
            EXPECT_NEAR (sounding (tuned[i]), sounding (expected[i]), 1e-6);
            // The 12-tone ghost shows the tuning's deviation; the micro pitch is the note's own.
            const double lifted = c.edo == 12 ? sounding (expected[i]) - stamp[i].noteNumber - stamp[i].microPitch
                                              : sounding (expected[i]) - sounding (stamp[i]);
            if (c.edo == 12 && stamp[i].microPitch != 0.0)
                continue;
            EXPECT_NEAR (shifts[i], lifted, 1e-6);
            anyMoved = anyMoved || std::abs (shifts[i]) > 1e-3;
        }
        EXPECT_EQ (anyMoved, c.tuning != nullptr);
    }
}

// A chord built on a note: flat chord notes are snapped, a bent one keeps its shape and moves by
// its tuning difference to the root; the ghost of the bent note moves by the same amount.
TEST (StampTuning, BentChordNotesMoveByTheirDifferenceToTheRoot)
{
    for (const auto& c : gridCases())
    {
        SCOPED_TRACE (c.name);
        auto state = std::make_unique<pr::RollState>();
        applyGrid (*state, c);
        auto root = makeNote (60, 0.0, 4.0);
        root.id = 3;
        const std::vector<model::NoteData> roll { root };
        auto bent = makeNote (67, 0.0, 4.0);
        bent.pitchPoints = { { 0.0, 0.0 }, { 1.0, 1.0 } };
        const std::vector<model::NoteData> chord { makeNote (64, 0.0, 4.0), bent };
        pr::StampTuningCache cache;
        const auto in = inputsOver (*state, roll);
        const auto tuned = pr::tuneSnapStampNotes (cache, in, chord, &root);
        const double offset = pr::tuningOffsetFromRoot (in, root, bent);
        ASSERT_EQ (tuned.size(), 2u);
        ASSERT_EQ (tuned[1].pitchPoints.size(), 2u);
        EXPECT_NEAR (tuned[1].pitchPoints[0].pitch, offset, 1e-9);
        EXPECT_NEAR (tuned[1].pitchPoints[1].pitch, 1.0 + offset, 1e-9);
        EXPECT_NEAR (sounding (tuned[0]), sounding (snappedBySequence (c, roll, { chord[0] }).front()), 1e-6);
        if (c.tuning == nullptr)
            EXPECT_EQ (offset, 0.0);
        else if (c.edo == 12)
            EXPECT_NEAR (offset, (c.tuning->centsOffset (67, 0, 440.0) - c.tuning->centsOffset (60, 0, 440.0)) / 100.0, 1e-9);
        else
            EXPECT_NE (offset, 0.0); // step 11 of 19 is sharp, the root's step is not
        if (c.edo != 12)
        {
            EXPECT_NEAR (pr::stampGhostShifts (cache, in, chord, &root, 0)[1], offset, 1e-9);
        }
    }
}

// A repaint with the same inputs reads the cache; a new note version snaps again.
TEST (StampTuning, TheCacheFollowsItsInputs)
{
    auto state = std::make_unique<pr::RollState>();
    applyGrid (*state, gridCases().front());
    std::vector<model::NoteData> roll;
    pr::StampTuningCache cache;
    auto in = inputsOver (*state, roll);
    const std::vector<model::NoteData> stamp { makeNote (61, 0.0, 1.0) };
    const auto* first = &pr::tuneSnapStampNotes (cache, in, stamp, nullptr);
    const auto key = cache.key;
    EXPECT_EQ (&pr::tuneSnapStampNotes (cache, in, stamp, nullptr), first);
    EXPECT_EQ (cache.key, key);
    in.version = 8;
    pr::tuneSnapStampNotes (cache, in, stamp, nullptr);
    EXPECT_NE (cache.key, key);
    state->grid.tuningSnap = false;
    EXPECT_TRUE (pr::tuneSnapStampNotes (cache, in, stamp, nullptr).front().pitchPoints.empty());
}

// Placing a saved pattern in the roll: each placed note sounds where the roll's snap of the same
// notes puts it.
TEST (StampTuning, APlacedPatternLandsOnTheSnapTuning)
{
    for (const auto& c : gridCases())
    {
        SCOPED_TRACE (c.name);
        glimmerkey::test::RollBench bench;
        applyGrid (bench.state(), c);
        pr::Stamp pattern;
        pattern.name = "Fifths";
        for (int i = 0; i < 4; ++i)
        {
            pr::StampNote n;
            n.beatOffset = i * 0.5;
            n.pitchOffset = i * 7 % 12;
            n.lengthBeats = 1.0;
            pattern.notes.push_back (n);
        }
        const auto placedNotes = pr::patternNotesAt (pattern, 2.0, 62);
        const auto expected = snappedBySequence (c, {}, placedNotes);
        const auto ids = pr::placePattern (bench.roll().context(), pattern, 2.0, 62);
        ASSERT_EQ (ids.size(), expected.size());
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_NEAR (sounding (*bench.note (ids[i])), sounding (expected[i]), 1e-6) << "note " << i;
    }
}

// What the user sees: with a tuning that puts E 80 cents sharp, the chord ghost's E is drawn that
// much higher than without Tuning Snap, and its C (the tuning root) stays where it was.
TEST (StampTuning, TheChordGhostIsDrawnWhereTheTunedNotesWillSound)
{
    const auto ghostImage = [] (bool tuned, std::function<juce::Point<int> (glimmerkey::test::RollBench&)> where) {
        glimmerkey::test::RollBench bench ({ 1400, 800 });
        bench.state().tool.tool = pr::toolStamp;
        pr::stampStateOf (bench.roll().context()).chordFamily = 2;
        pr::stampStateOf (bench.roll().context()).chordIndex = 0;
        bench.showAround (4.0, 62.0);
        if (tuned)
        {
            auto wide = theory::TuningDefinition::edo (12);
            wide.name = "Wide E";
            wide.centOffsets.assign (12, 0.0);
            wide.centOffsets[4] = 80.0;
            applyGrid (bench.state(), { "wide E", 12, std::make_shared<const theory::TuningDefinition> (wide) });
        }
        bench.moveTo (8.0, 60.0);
        const auto image = bench.render();
        const auto at = where (bench);
        return image.getPixelAt (at.x, at.y);
    };
    const auto centre = [] (int key, double lift) {
        return [key, lift] (glimmerkey::test::RollBench& bench) {
            auto at = bench.pointAt (8.6, key);
            at.y += juce::roundToInt (bench.geometry().semitonesToPixelsAt (key, lift));
            return at;
        };
    };
    // The E ghost's centre, lifted, shows the ghost's fill as the plain ghost's centre did.
    EXPECT_EQ (ghostImage (true, centre (64, 0.8)), ghostImage (false, centre (64, 0.0)));
    EXPECT_NE (ghostImage (true, centre (64, 0.0)), ghostImage (false, centre (64, 0.0)))
        << "the tuned E left its plain row";
    EXPECT_EQ (ghostImage (true, centre (60, 0.0)), ghostImage (false, centre (60, 0.0)));
}

// The chord build's commit (Enter on a chosen root): the added notes and the kept root sound
// where the roll's snap puts the same notes.
TEST (StampTuning, TheChordBuildCommitLandsOnTheSnapTuning)
{
    for (const auto& c : gridCases())
    {
        SCOPED_TRACE (c.name);
        glimmerkey::test::RollBench bench ({ 1400, 800 });
        bench.state().tool.tool = pr::toolStamp;
        pr::stampStateOf (bench.roll().context()).chordFamily = 2;
        pr::stampStateOf (bench.roll().context()).chordIndex = 0;
        bench.showAround (4.0, 62.0);
        applyGrid (bench.state(), c);
        const int root = bench.addNote (62, 4.0, 2.0);
        bench.pressOnNote (4.5, 62);
        bench.release();
        ASSERT_EQ (pr::stampStateOf (bench.roll().context()).rootNoteId, root);
        bench.typeKey ("Return");
        auto notes = bench.sequence().copyNotes();
        ASSERT_EQ (notes.size(), 3u);
        std::vector<model::NoteData> plain;
        for (auto n : notes)
        {
            n.pitchPoints.clear();
            n.id = 0;
            plain.push_back (n);
        }
        const auto expected = snappedBySequence (c, {}, plain);
        for (size_t i = 0; i < notes.size(); ++i)
            EXPECT_NEAR (sounding (notes[i]), sounding (expected[i]), 1e-6) << "key " << notes[i].noteNumber;
    }
}

// What the Stamp tool sounds (the held audition key over a chord build and over the grid) is
// what a commit or a press would write under the same Tuning Snap.
TEST (StampTuning, TheAuditionedChordSoundsWhereItWillLand)
{
    const auto byPitch = [] (std::vector<model::NoteData> notes) {
        std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.noteNumber < b.noteNumber; });
        return notes;
    };
    for (const auto& c : gridCases())
    {
        for (const bool onRoot : { true, false })
        {
            SCOPED_TRACE (juce::String (c.name) + (onRoot ? ", chord build" : ", over the grid"));
            glimmerkey::test::RollBench bench ({ 1400, 800, 1.0f, true });
            bench.state().tool.tool = pr::toolStamp;
            pr::stampStateOf (bench.roll().context()).chordFamily = 2;
            pr::stampStateOf (bench.roll().context()).chordIndex = 0;
            bench.showAround (4.0, 62.0);
            applyGrid (bench.state(), c);
            if (onRoot)
            {
                const int root = bench.addNote (62, 4.0, 2.0);
                bench.pressOnNote (4.5, 62);
                bench.release();
                ASSERT_EQ (pr::stampStateOf (bench.roll().context()).rootNoteId, root);
            }
            else
                bench.moveTo (8.0, 62.0);
            ASSERT_TRUE (bench.typeKey ("Shift+Space"));
            const auto heard = byPitch (bench.roll().context().registries.folderStates.get<pr::StampAuditionState>().notes);
            bench.roll().keyStateChanged (false);
            if (onRoot)
                bench.typeKey ("Return");
            else
            {
                bench.pressOnGrid (8.0, 62.0);
                bench.release();
            }
            const auto written = byPitch (bench.sequence().copyNotes());
            ASSERT_EQ (heard.size(), written.size());
            for (size_t i = 0; i < heard.size(); ++i)
                EXPECT_NEAR (sounding (heard[i]), sounding (written[i]), 1e-6) << "key " << written[i].noteNumber;
        }
    }
}
