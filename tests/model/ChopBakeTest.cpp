#include "model/ChopBake.h"
#include "model/NoteSequence.h"
#include "support/CurvePoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using namespace glimmerkey::model;

namespace
{
struct ChopBake : ::testing::Test
{
    NoteSequence seq;
    int id = 0;

    void SetUp() override
    {
        seq.createNote (40, 0.0, 1.0); // another note that must stay first
        NoteData n;
        n.startBeat = 2.0;
        n.lengthBeats = 1.0;
        n.chopOn = true;
        n.chop.sliceTimes = { 0.0, 0.25, 0.5, 0.75, 1.0 };
        id = seq.addNote (n);
    }

    template <typename Edit>
    void change (Edit&& edit)
    {
        auto n = *seq.findNote (id);
        edit (n);
        seq.replaceNote (id, n);
    }

    std::vector<NoteData> baked (const std::set<int>& ids) const
    {
        std::vector<NoteData> result;
        for (int newId : ids)
            result.push_back (*seq.findNote (newId));
        return result;
    }
};
} // namespace

TEST_F (ChopBake, FourSlicesWithoutHeadOrTail)
{
    const auto ids = seq.bakeChoppedNote (id);
    const auto notes = baked (ids);
    ASSERT_EQ (notes.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ (notes[i].startBeat, 2.0 + 0.25 * (double) i);
        EXPECT_NEAR (notes[i].lengthBeats, 0.225, 1e-12);
        EXPECT_EQ (notes[i].velocity, 100);
        EXPECT_FALSE (notes[i].chopOn);
    }
    EXPECT_FALSE (seq.findNote (id).has_value());
    EXPECT_EQ (seq.copyNotes().front().noteNumber, 40);
    EXPECT_EQ (*ids.begin(), id + 1);
}

TEST_F (ChopBake, HeadAndTailPieces)
{
    struct Case
    {
        double rangeStart, rangeEnd;
        double pieceStart, pieceLength; // the head or tail piece
        bool pieceFirst;
    };
    const Case cases[] = { { 0.5, 1.0, 2.0, 0.5, true }, { 0.0, 0.6, 2.6, 0.4, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rangeStart);
        SetUp();
        change ([&] (NoteData& n) {
            n.chop.rangeStart = c.rangeStart;
            n.chop.rangeEnd = c.rangeEnd;
        });
        const auto notes = baked (seq.bakeChoppedNote (id));
        ASSERT_EQ (notes.size(), 5u);
        const auto& piece = c.pieceFirst ? notes.front() : notes.back();
        EXPECT_DOUBLE_EQ (piece.startBeat, c.pieceStart);
        EXPECT_NEAR (piece.lengthBeats, c.pieceLength, 1e-12);
    }
}

TEST_F (ChopBake, NothingToBake)
{
    const auto v = seq.version();
    EXPECT_TRUE (seq.bakeChoppedNote (999).empty());
    EXPECT_TRUE (seq.bakeChoppedNote (1).empty()); // not chopped
    EXPECT_EQ (seq.version(), v);

    change ([] (NoteData& n) {
        n.chop.sliceTimes = { 0.5 };
        n.chop.rangeStart = 0.3;
    });
    const auto before = seq.version();
    EXPECT_TRUE (seq.bakeChoppedNote (id).empty());
    EXPECT_EQ (seq.version(), before);
    EXPECT_TRUE (seq.findNote (id).has_value());
}

TEST_F (ChopBake, FullGapRemovesTheNote)
{
    change ([] (NoteData& n) { n.chop.gap = 1.0; });
    EXPECT_TRUE (seq.bakeChoppedNote (id).empty());
    EXPECT_FALSE (seq.findNote (id).has_value());
    EXPECT_EQ (seq.noteCount(), 1);
}

TEST_F (ChopBake, VelocityEnvelopeReadAtSliceMiddles)
{
    change ([] (NoteData& n) {
        n.chop.rangeStart = 0.5;
        n.chop.sliceTimes = { 0.0, 0.5, 1.0 };
        n.chop.velocityEnv = { ap (0, 0), ap (1, 1) };
    });
    const auto notes = baked (seq.bakeChoppedNote (id));
    ASSERT_EQ (notes.size(), 3u);
    EXPECT_EQ (notes[1].velocity, 25);
    EXPECT_EQ (notes[2].velocity, 75);
}

TEST_F (ChopBake, PitchAndExpressionCurves)
{
    change ([] (NoteData& n) {
        PitchPoint a, b;
        a.handleOutX = 0.3;
        a.handleOutY = 4.0;
        b.time = 1.0;
        b.pitch = 2.0;
        n.pitchPoints = { a, b };
        n.chop.followCurve = false;
    });
    auto notes = baked (seq.bakeChoppedNote (id));
    ASSERT_EQ (notes.size(), 4u);
    for (const auto& n : notes)
    {
        EXPECT_EQ (n.pitchPoints.size(), 2u);
        EXPECT_EQ (n.pressurePoints.size(), 2u); // flat default curve: copy form
        EXPECT_DOUBLE_EQ (n.pressurePoints[0].value, 1.0);
    }

    SetUp();
    change ([] (NoteData& n) {
        PitchPoint a, b;
        a.handleOutX = 0.3;
        a.handleOutY = 4.0;
        b.time = 1.0;
        b.pitch = 2.0;
        n.pitchPoints = { a, b };
    });
    notes = baked (seq.bakeChoppedNote (id));
    EXPECT_GT (notes[0].pitchPoints.size(), 2u); // follows the bend
    EXPECT_LE (notes[0].pitchPoints.size(), 1025u);
}

// A baked slice looks like the chopped note (colours, design, line) but is drawn at full
// opacity, as a freshly drawn note is: the fade belonged to the note the bake replaced.
TEST_F (ChopBake, PiecesKeepTheColoursButNotTheFade)
{
    change ([] (NoteData& n) {
        n.chop.rangeStart = 0.5;
        n.hasCustomColours = true;
        n.colourA = 0xff112233;
        n.lineWidth = 3.0f;
        n.opacity = 0.4f;
    });
    const auto notes = baked (seq.bakeChoppedNote (id));
    ASSERT_GE (notes.size(), 2u); // a head and slices
    for (const auto& n : notes)
    {
        EXPECT_TRUE (n.hasCustomColours);
        EXPECT_EQ (n.colourA, 0xff112233);
        EXPECT_FLOAT_EQ (n.lineWidth, 3.0f);
        EXPECT_FLOAT_EQ (n.opacity, NoteData {}.opacity);
    }
}

namespace
{
/** A sequence of plain and chopped notes (every third plain, one chopped into nothing at all),
    with the same ids in both of two sequences made from it. */
std::vector<NoteData> mixedChoppedNotes (int count)
{
    std::vector<NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.noteNumber = 40 + i % 30;
        n.startBeat = i * 0.5;
        n.lengthBeats = 1.0 + 0.25 * (i % 4);
        n.pitchPoints = { { 0.0, 0.0 }, { 0.5, 0.3 * (i % 5) }, { 1.0, -0.2 } };
        n.chopOn = i % 3 != 0;
        n.chop.sliceTimes = i % 7 == 4 ? std::vector<double> { 0.0 } : std::vector<double> { 0.0, 0.3, 1.0 };
        n.chop.rangeStart = i % 5 == 1 ? 0.2 : 0.0;
        notes.push_back (n);
    }
    return notes;
}
} // namespace

TEST (ChopBakeMany, BakesAsNoteByNoteBakingDoesInOnePublish)
{
    // A whole sketch's bake once went note by note: each removal had the next look-up index every
    // note again, and each bake published. Baked at once, the sketch comes out the same: the
    // other notes in their order, then each baked note's parts in the order asked for, with the
    // same new ids.
    const auto notes = mixedChoppedNotes (60);
    NoteSequence oneByOne, atOnce;
    oneByOne.setNotesWithNewIds (notes);
    atOnce.setNotesWithNewIds (notes);
    std::vector<int> ids;
    for (const auto& n : atOnce.copyNotes())
        ids.push_back (n.id);
    std::reverse (ids.begin(), ids.end()); // the order asked for, not the sequence's
    ids.push_back (ids.front());            // an id asked for twice is baked once
    ids.push_back (100000);                 // one no note has

    std::set<int> madeOneByOne;
    for (const int id : ids)
        for (const int made : oneByOne.bakeChoppedNote (id))
            madeOneByOne.insert (made);
    const auto versionBefore = atOnce.version();
    std::vector<std::size_t> asked;
    const auto made = atOnce.bakeChoppedNotes (ids, [&] (std::size_t k, const NoteData& note) -> std::optional<NoteSequence::BakedParts> {
        asked.push_back (k);
        auto parts = bakeChopParts (note);
        if (! parts.has_value())
            return std::nullopt;
        return NoteSequence::BakedParts { std::move (*parts), {} };
    });

    EXPECT_EQ (atOnce.copyNotes(), oneByOne.copyNotes());
    EXPECT_EQ (std::set<int> (made.begin(), made.end()), madeOneByOne);
    EXPECT_TRUE (std::is_sorted (made.begin(), made.end()));
    EXPECT_EQ (asked.size(), notes.size()) << "each note is asked for once";
    EXPECT_EQ (atOnce.version(), versionBefore + 1) << "one publish";
}

TEST (ChopBakeMany, NothingBakedChangesNothing)
{
    NoteSequence sequence;
    sequence.setNotesWithNewIds (mixedChoppedNotes (9));
    const auto before = sequence.copyNotes();
    const auto version = sequence.version();
    std::vector<int> ids;
    for (const auto& n : before)
        ids.push_back (n.id);
    const auto made = sequence.bakeChoppedNotes (ids, [] (std::size_t, const NoteData&) { return std::optional<NoteSequence::BakedParts>(); });
    EXPECT_TRUE (made.empty());
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.version(), version) << "nothing published";
}

TEST (ChopBakeMany, PartsGivenWithCellsArePublishedInThoseCellsOverNotesHeldByTheirCellsAlone)
{
    // A bake's job makes the cells of the parts it baked; the sequence keeps them as they are.
    // The notes it bakes may be held by their cell alone (put back as the cells they had when a
    // dialog opened): their ids are read from the cells, and they go without a copy into the list.
    const auto notes = mixedChoppedNotes (40);
    NoteSequence plain, withCells;
    plain.setNotesWithNewIds (notes);
    withCells.setNotesWithNewIds (notes);
    const auto opened = withCells.shareNoteCells();
    std::vector<std::size_t> places;
    std::vector<NoteStore::Cell> cells;
    std::vector<int> ids;
    for (std::size_t i = 0; i < opened->size(); ++i)
    {
        const int id = (*opened)[i]->id;
        withCells.moveNote (id, (*opened)[i]->noteNumber, (*opened)[i]->startBeat + 100.0);
        places.push_back (i);
        cells.push_back ((*opened)[i]);
        ids.push_back (id);
    }
    withCells.shareCellsAt (places, cells);
    ASSERT_EQ (withCells.shareNoteCells()->size(), opened->size());
    EXPECT_TRUE ((*withCells.shareNoteCells())[0] == (*opened)[0]) << "the note is held by its cell from before";

    std::vector<std::shared_ptr<NoteData>> given;
    const auto made = withCells.bakeChoppedNotes (ids, [&] (std::size_t, const NoteData& note) -> std::optional<NoteSequence::BakedParts> {
        auto parts = bakeChopParts (note);
        if (! parts.has_value())
            return std::nullopt;
        NoteSequence::BakedParts baked { std::move (*parts), {} };
        for (const auto& part : baked.notes)
        {
            baked.cells.push_back (std::const_pointer_cast<NoteData> (NoteStore::makeCell (part)));
            given.push_back (baked.cells.back());
        }
        return baked;
    });
    const auto madePlainly = plain.bakeChoppedNotes (ids, [] (std::size_t, const NoteData& note) -> std::optional<NoteSequence::BakedParts> {
        auto parts = bakeChopParts (note);
        if (! parts.has_value())
            return std::nullopt;
        return NoteSequence::BakedParts { std::move (*parts), {} };
    });

    EXPECT_EQ (made, madePlainly);
    EXPECT_EQ (withCells.copyNotes(), plain.copyNotes()) << "the notes baked are those the cells held";
    const auto after = withCells.shareNoteCells();
    std::set<const NoteData*> published;
    for (std::size_t i = 0; i < after->size(); ++i)
        published.insert ((*after)[i].get());
    ASSERT_FALSE (given.empty());
    for (const auto& cell : given)
    {
        EXPECT_EQ (published.count (cell.get()), 1u) << "a part's cell was copied";
        EXPECT_TRUE (std::binary_search (made.begin(), made.end(), cell->id)) << "the cell carries its part's id";
    }
}
