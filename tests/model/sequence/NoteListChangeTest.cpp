/*
 * Checks that the difference between two note lists can be applied to turn one into the other and
 * then, applied again, to turn it back. Helpers build notes whose values follow from their ids and
 * put them into stores, whose cells are what NoteListChange::between compares. The first test
 * applies the change to the cells as a new list and then to the store twice, the second bounds the
 * bytes a change takes, and the third does the round trip for single note fields through
 * NoteFieldChanges. Applying a change in place also turns it round, so the order of the calls
 * matters throughout.
 */
#include "model/sequence/NoteListChange.h"
#include "model/sequence/NoteStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace glimmerkey::model;

namespace
{
using NoteList = std::vector<NoteData>;

// Everything set here follows from the id, so two calls with one id give equal notes and a note
// can be made again for comparison. Id 900, for example, gives note number 40 + 900 % 40 = 60 and
// start beat 450.
NoteData bent (int id)
{
    NoteData n;
    n.id = id;
    n.noteNumber = 40 + id % 40;
    n.startBeat = id * 0.5;
    // Dividing by 7 spreads the eight points from 0 to exactly 1.
    for (int k = 0; k < 8; ++k)
        n.pitchPoints.push_back ({ k / 7.0, std::sin (id + k) });
    n.fillDefaultExpressionCurves();
    return n;
}

// Ids start at 1, so the note at index i has id i + 1. With 200 notes, the ids 900 to 904 that the
// edits add, and the ids 1001 to 1200 after a shift by 1000, meet none already in the list.
NoteList bentNotes (int count)
{
    NoteList notes;
    for (int i = 1; i <= count; ++i)
        notes.push_back (bent (i));
    return notes;
}

/** The notes bit for bit alike, rawTake included. */
bool sameNotes (const NoteList& a, const NoteList& b)
{
    // rawTake is compared beside == here and in the field test, so a difference in that flag alone
    // also fails the check.
    return a.size() == b.size()
           && std::equal (a.begin(), a.end(), b.begin(), [] (const NoteData& x, const NoteData& y) { return x == y && x.rawTake == y.rawTake; });
}

// Copies the notes out of their cells, so the result no longer depends on the store or on who
// holds the cells.
NoteList notesOf (const NoteCellList& cells)
{
    NoteList notes;
    for (const auto& cell : cells)
        notes.push_back (*cell);
    return notes;
}

/** A store holding the notes, its cells made (as the history sees them). */
struct HeldNotes
{
    explicit HeldNotes (const NoteList& notes)
    {
        store.assign (notes);
        cells = store.cells();
    }
    NoteStore store;
    NoteStore::SharedCells cells;
};
} // namespace

TEST (NoteListChange, TurnsOneListIntoTheOtherAndBackInPlaceWhateverTheEdit)
{
    struct Case
    {
        std::string what;
        std::function<NoteList (NoteList)> edit;
    };
    // Each edit gets its own copy of the list, so start stays as it was. Indices count after the
    // steps before them: in "removed, changed and added at once" id 6 goes, n[5] is then id 7, and
    // 904 lands between ids 7 and 8, leaving 200 notes again. "A note listed twice" has id 91 at
    // indices 20 and 91, so an id need not be unique in a target.
    const std::vector<Case> cases {
        { "nothing", [] (NoteList n) { return n; } },
        { "one velocity", [] (NoteList n) { n[7].velocity = 3; return n; } },
        { "every note a semitone up", [] (NoteList n) { for (auto& x : n) ++x.noteNumber; return n; } },
        { "a curve point and a chop", [] (NoteList n) { n[3].pitchPoints[2].pitch = 9.0; n[3].chopOn = true; n[3].chop.sliceTimes = { 0.0, 0.5, 1.0 }; return n; } },
        { "a zero that turns negative", [] (NoteList n) { n[2].microPitch = -0.0; n[4].pitchPoints[0].handleInY = -0.0; return n; } },
        { "the first note removed", [] (NoteList n) { n.erase (n.begin()); return n; } },
        { "notes removed here and there", [] (NoteList n) { n.erase (n.begin() + 150); n.erase (n.begin() + 40, n.begin() + 60); n.pop_back(); return n; } },
        { "notes added at the end", [] (NoteList n) { n.push_back (bent (900)); n.push_back (bent (901)); return n; } },
        { "notes put in the middle", [] (NoteList n) { n.insert (n.begin() + 10, bent (902)); n.insert (n.begin() + 130, bent (903)); return n; } },
        { "removed, changed and added at once", [] (NoteList n) { n.erase (n.begin() + 5); n[5].lengthBeats = 3.0; n.insert (n.begin() + 6, bent (904)); return n; } },
        { "the order reversed", [] (NoteList n) { std::reverse (n.begin(), n.end()); return n; } },
        { "two notes swapped far apart", [] (NoteList n) { std::swap (n[1], n[180]); return n; } },
        { "a note listed twice", [] (NoteList n) { n.insert (n.begin() + 20, n[90]); return n; } },
        { "every note a new id", [] (NoteList n) { for (auto& x : n) x.id += 1000; return n; } },
        { "all gone", [] (NoteList) { return NoteList {}; } },
    };
    const auto start = bentNotes (200);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto target = c.edit (start);
        // The two stores are filled separately, so "nothing" has to come out as an empty change
        // from equal notes held in two different stores.
        HeldNotes from (start), to (target);

        auto change = NoteListChange::between (*from.cells, *to.cells);
        EXPECT_EQ (change.empty(), c.what == "nothing");
        // This has to come before the change is applied to the store, because from then on it
        // leads from the target to the start.
        EXPECT_TRUE (sameNotes (notesOf (*change.applyTo (*from.cells)), target)) << "made as a new list";

        // Written into the store: the store holds the target, and the change takes it back.
        ASSERT_TRUE (from.store.applyChange (change));
        EXPECT_TRUE (sameNotes (from.store.notes(), target));
        EXPECT_TRUE (sameNotes (notesOf (*from.store.cells()), target));
        // A floating-point == takes -0.0 and 0.0 as equal, so the sign bit is asked for directly,
        // both here and after the way back.
        const bool signed0 = c.what == "a zero that turns negative";
        if (signed0)
            EXPECT_TRUE (std::signbit (from.store.notes()[2].microPitch) && std::signbit (from.store.notes()[4].pitchPoints[0].handleInY));
        ASSERT_TRUE (from.store.applyChange (change));
        EXPECT_TRUE (sameNotes (from.store.notes(), start)) << "and back";
        if (signed0)
            EXPECT_FALSE (std::signbit (from.store.notes()[2].microPitch) || std::signbit (from.store.notes()[4].pitchPoints[0].handleInY));
        // After "every note a new id" the store held ids 1001 to 1200, so finding 1 to 200 again
        // shows that lookups by id were brought back with the notes.
        for (const auto& n : start)
            EXPECT_EQ (from.store.find (n.id)->id, n.id) << "the id index follows";
    }

    // From a list empty at first, and from one of another length.
    HeldNotes none ({}), some (start);
    auto made = NoteListChange::between (*none.cells, *some.cells);
    ASSERT_TRUE (none.store.applyChange (made));
    EXPECT_TRUE (sameNotes (none.store.notes(), start));
    // Having been applied once, the change now leads from 200 notes to none, so a store of three
    // is not the list it starts from. A refusal must leave that store's notes in place.
    HeldNotes shorter (bentNotes (3));
    EXPECT_FALSE (shorter.store.applyChange (made)) << "a change made from another list is refused";
    EXPECT_EQ (shorter.store.size(), 3u);
}

TEST (NoteListChange, HoldsOnlyWhatDiffers)
{
    const auto start = bentNotes (2000);
    // Only measured against and never changed, so one store serves for all the sizes below.
    HeldNotes from (start);
    const auto bytesFor = [&] (const std::function<void (NoteList&)>& edit) {
        auto target = start;
        edit (target);
        HeldNotes to (target);
        return NoteListChange::between (*from.cells, *to.cells).bytes();
    };
    // The size of one whole note is the yardstick for the added note below, which bent builds with
    // the same number of pitch points.
    const auto oneNote = NoteFieldChanges::bytesOf (start[0]);
    EXPECT_LT (bytesFor ([] (NoteList& n) { n[100].velocity = 1; }), 1024u) << "one velocity";
    EXPECT_LT (bytesFor ([] (NoteList& n) { for (auto& x : n) ++x.noteNumber; }), 2000u * 24u) << "a number of every note";
    // A thousand notes go, so 1024 bytes leave hardly one byte for each: even a four-byte id per
    // dropped note would be too much.
    EXPECT_LT (bytesFor ([] (NoteList& n) { n.erase (n.begin() + 10, n.begin() + 1010); }), 1024u) << "notes the change drops are not held";
    const auto added = bytesFor ([] (NoteList& n) { n.push_back (bent (5000)); });
    EXPECT_GE (added, oneNote) << "a note put in is held whole";
    EXPECT_LT (added, oneNote + 1024u);
}

TEST (NoteFieldChanges, EveryFieldOfANoteComesBackBitForBit)
{
    // One field at a time: a field the changes do not know would come back as the other version.
    using Edit = std::function<void (NoteData&)>;
    // A row must set a value that base does not have, or record finds nothing to hold: bent (1)
    // has note number 41 and start beat 0.5, hence 70 and 9.0. A field added to NoteData is
    // covered here only once it has a row of its own.
    const std::vector<std::pair<const char*, Edit>> fields {
        { "noteNumber", [] (NoteData& n) { n.noteNumber = 70; } },
        { "microPitch", [] (NoteData& n) { n.microPitch = 0.25; } },
        { "startBeat", [] (NoteData& n) { n.startBeat = 9.0; } },
        { "lengthBeats", [] (NoteData& n) { n.lengthBeats = 3.0; } },
        { "velocity", [] (NoteData& n) { n.velocity = 5; } },
        { "id", [] (NoteData& n) { n.id = 99; } },
        { "pitchPoints", [] (NoteData& n) { n.pitchPoints.push_back ({ 0.5, 1.0 }); } },
        { "pressurePoints", [] (NoteData& n) { n.pressurePoints = { { 0.0, 0.3 } }; } },
        { "slidePoints", [] (NoteData& n) { n.slidePoints = { { 0.0, 0.3 } }; } },
        { "panPoints", [] (NoteData& n) { n.panPoints = { { 0.0, 0.3 } }; } },
        { "pressureEdited", [] (NoteData& n) { n.pressureEdited = true; } },
        { "slideEdited", [] (NoteData& n) { n.slideEdited = true; } },
        { "panEdited", [] (NoteData& n) { n.panEdited = true; } },
        { "chopOn", [] (NoteData& n) { n.chopOn = true; } },
        { "releaseVelocity", [] (NoteData& n) { n.releaseVelocity = 1; } },
        { "soundEndBeat", [] (NoteData& n) { n.soundEndBeat = 4.0; } },
        { "curveOriginBeat", [] (NoteData& n) { n.curveOriginBeat = 2.0; } },
        { "ghosted", [] (NoteData& n) { n.ghosted = true; } },
        { "solo", [] (NoteData& n) { n.solo = true; } },
        { "hasCustomColours", [] (NoteData& n) { n.hasCustomColours = true; } },
        { "colourA", [] (NoteData& n) { n.colourA = 1; } },
        { "outputChannel", [] (NoteData& n) { n.outputChannel = 3; } },
        { "colourB", [] (NoteData& n) { n.colourB = 2; } },
        { "designDefault", [] (NoteData& n) { n.designDefault = true; } },
        { "expressionColour", [] (NoteData& n) { n.expressionColour = 3; } },
        { "expressionGradient", [] (NoteData& n) { n.expressionGradient = 2; } },
        { "expressionGradientStops", [] (NoteData& n) { n.expressionGradientStops = { { 0.5f, 4u } }; } },
        { "expressionCCLane", [] (NoteData& n) { n.expressionCCLane = 6; } },
        { "lineWidth", [] (NoteData& n) { n.lineWidth = 2.0f; } },
        { "groupId", [] (NoteData& n) { n.groupId = 8; } },
        { "opacity", [] (NoteData& n) { n.opacity = 0.5f; } },
        { "hasPointColour", [] (NoteData& n) { n.hasPointColour = true; } },
        { "pointColour", [] (NoteData& n) { n.pointColour = 5; } },
        { "pitchLfos", [] (NoteData& n) { n.pitchLfos.emplace_back(); } },
        { "pitchLfo's shape", [] (NoteData& n) { n.pitchLfos = { PitchLfo {} }; n.pitchLfos[0].shapePoints = { { 0.5, -0.0 } }; } },
        { "expressionLfos", [] (NoteData& n) { n.expressionLfos.emplace_back(); } },
        { "chop slices", [] (NoteData& n) { n.chop.slices = 9; } },
        { "chop slice times", [] (NoteData& n) { n.chop.sliceTimes = { 0.0, 1.0 }; } },
        { "rawTake", [] (NoteData& n) { n.rawTake = true; } },
    };
    // The LFO's shape point is there for the "pitchLfo's shape" row, which differs from it only in
    // 0.0 against -0.0, so record has to notice the sign of a zero.
    auto base = bent (1);
    base.pitchLfos = { PitchLfo {} };
    base.pitchLfos[0].shapePoints = { { 0.5, 0.0 } };
    for (const auto& [name, edit] : fields)
    {
        SCOPED_TRACE (name);
        auto other = base;
        edit (other);
        NoteFieldChanges changes;
        ASSERT_TRUE (changes.record (base, other)) << "the field is seen to differ";
        auto written = base;
        NoteFieldChanges::Reader reader;
        // Writing must leave the changes as they were, since the exchange below still expects them
        // to hold the other version.
        changes.writeInto (reader, written);
        EXPECT_TRUE (written == other && written.rawTake == other.rawTake);

        // Exchanged: the note becomes the other version and the changes then hold the first.
        auto note = base;
        NoteFieldChanges::Reader there, back;
        changes.exchange (there, note);
        EXPECT_TRUE (note == other && note.rawTake == other.rawTake);
        changes.exchange (back, note);
        EXPECT_TRUE (note == base && note.rawTake == base.rawTake);
    }
    // Recording a note against itself must report no difference and leave nothing held.
    NoteFieldChanges none;
    EXPECT_FALSE (none.record (base, base));
    EXPECT_TRUE (none.empty());
}
