#include "model/NoteExpansion.h"
#include "model/NoteSequence.h"
#include "model/sequence/PublishedNoteList.h"
#include "support/JuceAssertionLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace glimmerkey::model;

namespace
{
/** `count` notes with ids from `firstId`; every third is chopped (so the playback list is a list of
    its own) and curve sizes vary with `seed`. */
NoteSequence::NoteList notesFor (int count, int seed, int firstId = 1)
{
    NoteSequence::NoteList notes;
    notes.reserve ((size_t) std::max (count, 0));
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.id = firstId + i;
        n.noteNumber = 30 + (i * 5 + seed) % 60;
        n.startBeat = i * 0.5;
        n.velocity = 1 + (seed * 17 + i) % 127;
        for (int p = 0; p < 1 + (i + seed) % 6; ++p)
        {
            PitchPoint point;
            point.time = p / 6.0;
            point.pitch = seed % 3 - 1.0 + p;
            n.pitchPoints.push_back (point);
        }
        n.fillDefaultExpressionCurves();
        if ((i + seed) % 3 == 0)
        {
            n.chopOn = true;
            n.chop.sliceTimes = { 0.0, 0.25, 0.5 + 0.1 * (seed % 4), 1.0 };
        }
        notes.push_back (std::move (n));
    }
    return notes;
}

NoteSequence::NoteList withoutIds (NoteSequence::NoteList notes)
{
    for (auto& n : notes)
        n.id = 0;
    return notes;
}

/** Whether a list plays exactly these notes, read where it holds them rather than copied out. */
bool playsExactly (const PublishedNoteList& played, const std::vector<NoteData>& notes)
{
    return std::equal (played.begin(), played.end(), notes.begin(), notes.end());
}

const NoteSequence::SequenceState* heldStateWithId (const NoteSequence& seq, int id)
{
    for (const auto& s : *seq.getStates())
        if (s.id == id)
            return &s;
    return nullptr;
}

/** Publishes a run of lists of other sizes, by copy, in place and by single edits. */
void publishOthers (NoteSequence& seq, int rounds)
{
    for (int round = 0; round < rounds; ++round)
    {
        const int count = 1 + (round * 37) % 90;
        if (round % 3 == 0)
            seq.replaceAllNotes (notesFor (count, round, 500));
        else if (round % 3 == 1)
            seq.rewriteAllNotes ([&] (NoteSequence::NoteList& notes) {
                const auto fresh = notesFor (count, round, 500);
                notes.resize (fresh.size());
                std::copy (fresh.begin(), fresh.end(), notes.begin());
            });
        else
            seq.setNoteVelocity (500, 1 + round % 127);
    }
}
} // namespace

TEST (SnapshotRecycling, ListsAReaderAStateOrTheHistoryHoldAreNeverWritten)
{
    NoteSequence seq;
    const auto original = notesFor (40, 1);
    seq.replaceAllNotes (original);
    seq.pushUndoState();
    const int keptState = seq.logCurrentAsState ("Kept");
    seq.replaceAllNotes (notesFor (25, 2, 100));
    seq.logCurrentAsState ("Other");
    ASSERT_TRUE (seq.queueState (keptState)); // snapshots now carry the kept state's notes as pending

    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    const auto* held = reader.get();
    const auto heldVersion = reader.version();
    const auto heldPlayback = reader.notes().toVector();
    const auto heldPending = held->pendingStatePlaybackNotes->toVector();

    publishOthers (seq, 12); // many snapshots retired and refilled while the reader holds its own

    EXPECT_EQ (reader.get(), held);
    EXPECT_EQ (reader.version(), heldVersion);
    EXPECT_TRUE (playsExactly (reader.notes(), heldPlayback));
    EXPECT_TRUE (playsExactly (*held->pendingStatePlaybackNotes, heldPending));
    for (const auto& n : heldPlayback)
        ASSERT_EQ (held->findById (n.id)->noteNumber, n.noteNumber);
    reader.release();

    publishOthers (seq, 12); // the released snapshot may be refilled now
    const auto* kept = heldStateWithId (seq, keptState);
    ASSERT_NE (kept, nullptr);
    EXPECT_TRUE (*kept->notes == original);

    while (seq.canUndo())
        seq.undo();
    EXPECT_TRUE (seq.copyNotes() == original);
}

TEST (SnapshotRecycling, EveryPublishedSnapshotMatchesTheNotes)
{
    // Sizes go up and down and chopped notes come and go, so refilled lists shrink and grow.
    NoteSequence seq;
    NoteSnapshotReader reader;
    const int counts[] = { 50, 50, 5, 200, 0, 3, 120, 120, 1 };
    int seed = 0;
    for (int count : counts)
    {
        SCOPED_TRACE (count);
        const auto notes = notesFor (count, ++seed);
        seq.replaceAllNotes (notes);

        seq.readSnapshotForAudio (reader);
        EXPECT_EQ (reader.version(), seq.version());
        EXPECT_TRUE (withoutIds (reader.notes().toVector()) == withoutIds (expandNotesForExport (notes)));
        EXPECT_EQ (reader.notes().idIndex().size(), reader.notes().size());
        for (const auto& n : reader.notes())
            ASSERT_EQ (reader.get()->findById (n.id), &n);
        reader.release();
    }
}

TEST (SnapshotRecycling, NotesRewrittenInPlaceRefillOnlyCellsNobodyHolds)
{
    NoteSequence seq;
    seq.replaceAllNotes (notesFor (30, 1));
    std::vector<int> ids;
    for (const auto& n : seq.copyNotes())
        ids.push_back (n.id);
    ids.push_back (9999); // an id the sequence does not have changes nothing
    int steps = 0;
    const auto rewriteStep = [&] {
        ++steps;
        seq.rewriteNotes (ids, [&] (size_t k, NoteData& n) {
            n.startBeat = (double) (k + steps);
            n.velocity = 1 + steps % 127;
        });
    };
    const auto addressesOf = [] (const NoteSequence::SharedNoteCells& cells) {
        std::set<const NoteData*> out;
        for (const auto& cell : *cells)
            out.insert (cell.get());
        return out;
    };

    // A window's copy and the audio's snapshot, held through many rewrites, keep what they saw.
    auto windowCopy = seq.shareNoteCells();
    std::vector<NoteData> seen;
    for (const auto& cell : *windowCopy)
        seen.push_back (*cell);
    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    const auto heard = reader.notes().toVector();
    for (int i = 0; i < 8; ++i)
    {
        rewriteStep();
        seq.releaseRetiredNotes();
    }
    for (size_t i = 0; i < seen.size(); ++i)
        ASSERT_TRUE (*(*windowCopy)[i] == seen[i]) << i;
    EXPECT_TRUE (playsExactly (reader.notes(), heard));
    reader.release();
    windowCopy.reset();

    // Once nobody holds a step's cells, the step after next refills them in place.
    for (int i = 0; i < 3; ++i)
        rewriteStep();
    const auto released = addressesOf (seq.shareNoteCells());
    rewriteStep();
    rewriteStep();
    EXPECT_EQ (addressesOf (seq.shareNoteCells()), released);
    const auto notes = seq.copyNotes();
    ASSERT_EQ (notes.size(), 30u);
    for (size_t k = 0; k < notes.size(); ++k)
    {
        EXPECT_DOUBLE_EQ (notes[k].startBeat, (double) (k + steps));
        EXPECT_EQ (notes[k].velocity, 1 + steps % 127);
    }
    seq.readSnapshotForAudio (reader);
    EXPECT_TRUE (withoutIds (reader.notes().toVector()) == withoutIds (expandNotesForExport (notes)));
}

namespace
{
/** One chop edit over every chopped note, as a preview step writes it. */
struct ChopEdit
{
    const char* name;
    int slices;
    double gap;
    bool followCurve;
    double rangeStart, rangeEnd;
    bool rhythm;
};

NoteData::ChopSettings chopOf (const ChopEdit& edit)
{
    NoteData::ChopSettings chop;
    chop.slices = edit.slices;
    chop.gap = edit.gap;
    chop.followCurve = edit.followCurve;
    chop.rangeStart = edit.rangeStart;
    chop.rangeEnd = edit.rangeEnd;
    for (int k = 0; edit.slices > 0 && k <= edit.slices; ++k)
        chop.sliceTimes.push_back ((double) k / edit.slices);
    if (edit.rhythm)
    {
        chop.mode = 1;
        for (int k = 0; k < edit.slices; ++k)
            chop.rhythmRanges.push_back ({ (double) k / edit.slices, (k + 0.6) / edit.slices });
    }
    chop.velocityEnv = { { 0.0, 1.0 }, { 1.0, 0.3 } };
    return chop;
}

/** The ids of the parts each chopped note plays, in order, from a published list. */
std::map<int, std::vector<int>> partIdsBySource (const NoteSequence::NoteList& notes, const PublishedNoteList& played)
{
    std::map<int, std::vector<int>> out;
    std::size_t at = 0;
    for (const auto& n : notes)
    {
        const auto parts = n.chopOn ? expandNotesForExport ({ n }).size() : 1;
        for (std::size_t k = 0; k < parts; ++k, ++at)
            if (n.chopOn)
                out[n.id].push_back (played[at].id);
    }
    return out;
}
} // namespace

TEST (SnapshotRecycling, EditsOfEveryNoteRefillOnlyCellsNobodyHolds)
{
    // A short list copies its cells one by one; a long one (a big restore, an edit of every
    // note) shares the copies between helpers. Both must leave held lists alone and refill only
    // what nobody holds, whether the notes are rewritten in place or the list is replaced.
    for (const int count : { 30, 5000 })
    {
        for (const bool replaceWholeList : { false, true })
        {
            SCOPED_TRACE (testing::Message() << count << (replaceWholeList ? " notes replaced" : " notes rewritten"));
            NoteSequence seq;
            seq.replaceAllNotes (notesFor (count, 1));
            std::vector<int> ids;
            for (const auto& n : seq.copyNotes())
                ids.push_back (n.id);
            int steps = 0;
            const auto editStep = [&] {
                ++steps;
                if (replaceWholeList)
                {
                    seq.replaceAllNotes (notesFor (count, steps));
                    return;
                }
                seq.rewriteNotes (ids, [&] (size_t k, NoteData& n) {
                    n.startBeat = (double) (k + steps);
                    n.velocity = 1 + steps % 127;
                });
            };
            const auto addressesOf = [] (const NoteSequence::SharedNoteCells& cells) {
                std::set<const NoteData*> out;
                for (const auto& cell : *cells)
                    out.insert (cell.get());
                return out;
            };

            auto windowCopy = seq.shareNoteCells();
            std::vector<NoteData> seen;
            for (const auto& cell : *windowCopy)
                seen.push_back (*cell);
            NoteSnapshotReader reader;
            seq.readSnapshotForAudio (reader);
            const auto heard = reader.notes().toVector();
            for (int i = 0; i < 8; ++i)
            {
                editStep();
                seq.releaseRetiredNotes();
            }
            EXPECT_TRUE (playsExactly (reader.notes(), heard));
            // With the audio's snapshot gone, the cells the window still holds come back to be
            // reused: they must be passed over.
            reader.release();
            for (int i = 0; i < 4; ++i)
            {
                editStep();
                seq.releaseRetiredNotes();
            }
            for (size_t i = 0; i < seen.size(); ++i)
                ASSERT_TRUE (*(*windowCopy)[i] == seen[i]) << i;
            windowCopy.reset();

            for (int i = 0; i < 3; ++i)
                editStep();
            const auto released = addressesOf (seq.shareNoteCells());
            editStep();
            editStep();
            const auto cells = seq.shareNoteCells();
            EXPECT_EQ (addressesOf (cells), released);
            const auto notes = seq.copyNotes();
            ASSERT_EQ (cells->size(), notes.size());
            for (size_t i = 0; i < notes.size(); ++i)
                ASSERT_TRUE (*(*cells)[i] == notes[i]) << i;
            seq.readSnapshotForAudio (reader);
            EXPECT_TRUE (withoutIds (reader.notes().toVector()) == withoutIds (expandNotesForExport (notes)));
        }
    }
}

TEST (SnapshotRecycling, ChopEditsPlayWhatAFreshExpansionPlays)
{
    // Each edit re-expands every chopped note into storage earlier expansions and note cells let
    // go: what plays must be what a fresh expansion of the notes gives, a held snapshot and the
    // history must keep what they had, and slices kept from one edit to the next keep their ids.
    const ChopEdit edits[] = {
        { "five slices", 5, 0.1, true, 0.0, 1.0, false },
        { "sixteen", 16, 0.2, true, 0.0, 1.0, false },
        { "three, straight", 3, 0.0, false, 0.0, 1.0, false },
        { "a range with lead-in and tail", 8, 0.3, true, 0.2, 0.7, false },
        { "rhythm", 6, 0.1, true, 0.0, 1.0, true },
        { "sixty-four", 64, 0.5, true, 0.0, 1.0, false },
        { "no cuts: each note plays whole", 0, 0.1, true, 0.0, 1.0, false },
        { "two", 2, 0.9, true, 0.0, 1.0, false },
        { "four again", 4, 0.1, true, 0.0, 1.0, false },
        { "five again", 5, 0.1, true, 0.0, 1.0, false },
    };

    NoteSequence seq;
    auto original = notesFor (60, 2);
    for (std::size_t i = 0; i < original.size(); i += 7)
        original[i].chopOn = true; // some notes chopped only from the first edit on
    for (auto& n : original)
    {
        // Fields a note kept whole carries and its parts do not: a record that held one must
        // not pass them on when it is refilled with a part.
        n.groupId = 7;
        n.opacity = 0.5f;
        n.soundEndBeat = n.endBeat() + 1.0;
    }
    seq.replaceAllNotes (original);
    seq.pushUndoState();
    const auto heldCells = seq.shareNoteCells(); // the roll's copy, shared with the store
    const auto heldCopy = seq.copyNotes();

    const auto editAll = [&seq] (const ChopEdit& edit) {
        auto notes = seq.copyNotes();
        for (auto& n : notes)
            if (n.chopOn)
                n.chop = chopOf (edit);
        seq.replaceNotes (notes);
        seq.releaseRetiredNotes();
        return notes;
    };

    // The audio thread holds one snapshot (one reader per sequence) through many edits.
    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    const auto* held = reader.get();
    const auto heldPlayback = reader.notes().toVector();
    for (int round = 0; round < 2; ++round)
        for (const auto& edit : edits)
            editAll (edit);
    EXPECT_EQ (reader.get(), held);
    EXPECT_TRUE (playsExactly (reader.notes(), heldPlayback));
    reader.release();

    std::map<int, std::vector<int>> partIdsBefore;
    int slicesBefore = 0;
    for (int round = 0; round < 3; ++round)
        for (const auto& edit : edits)
        {
            SCOPED_TRACE (edit.name);
            const auto notes = editAll (edit);
            seq.readSnapshotForAudio (reader);
            const auto& played = reader.notes();
            ASSERT_TRUE (withoutIds (played.toVector()) == withoutIds (expandNotesForExport (notes)));
            for (const auto& n : played)
                ASSERT_EQ (reader.get()->findById (n.id), &n);

            // Whole-note chops with the same slices before: every slice they share keeps its id.
            const bool plain = edit.slices > 0 && edit.rangeStart == 0.0 && edit.rangeEnd == 1.0 && ! edit.rhythm;
            const auto partIds = partIdsBySource (notes, played);
            if (plain && slicesBefore > 0)
            {
                for (const auto& [id, parts] : partIds)
                    for (std::size_t k = 0; k < std::min (parts.size(), partIdsBefore[id].size()); ++k)
                        ASSERT_EQ (parts[k], partIdsBefore[id][k]) << "note " << id << " slice " << k;
            }
            partIdsBefore = partIds;
            slicesBefore = plain ? edit.slices : 0;
            reader.release();
        }

    ASSERT_EQ (heldCells->size(), heldCopy.size());
    for (std::size_t i = 0; i < heldCopy.size(); ++i)
        ASSERT_TRUE (*(*heldCells)[i] == heldCopy[i]) << i;
    seq.undo();
    EXPECT_TRUE (seq.copyNotes() == original);
}

TEST (SnapshotRecycling, ChopEditsOverManyNotesHandOutIdsInPartOrder)
{
    // A chop over a few hundred notes has its parts written on several threads; their ids must
    // still go out one part after the other in list order, as a single pass over the notes hands
    // them out, through growing, shrinking, moving and emptying chops.
    const ChopEdit edits[] = {
        { "sixty-four", 64, 0.1, true, 0.0, 1.0, false },
        { "sixty-five", 65, 0.1, true, 0.0, 1.0, false },
        { "a range with lead-in and tail", 60, 0.2, true, 0.1, 0.8, false },
        { "fewer slices", 40, 0.1, true, 0.0, 1.0, false },
        // Far more parts than the last publication: its plan outgrows the room the lists were
        // given while the first parts are written.
        { "a hundred and sixty", 160, 0.1, true, 0.0, 1.0, false },
        { "no cuts: each note plays whole", 0, 0.1, true, 0.0, 1.0, false },
        { "rhythm", 64, 0.3, true, 0.0, 1.0, true },
    };
    NoteSequence seq;
    auto notes = notesFor (300, 1);
    for (std::size_t i = 0; i < notes.size(); ++i)
        notes[i].chopOn = i % 5 != 0; // some play whole between the chopped ones
    seq.replaceAllNotes (notes);

    // The first parts are written while the rest is planned into the same lists: none may move.
    const glimmerkey::test::JuceAssertionLog log;
    ExpandedNoteIds serial;
    std::vector<NoteData> expected;
    serial.beginPass(); // the first publication, of the notes' own short chops
    expandNotesForExport (notes, expected, serial);
    serial.endPass();
    NoteSnapshotReader reader;
    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.name);
        for (auto& n : notes)
            if (n.chopOn)
                n.chop = chopOf (edit);
        seq.replaceNotes (notes);
        seq.releaseRetiredNotes();
        serial.beginPass();
        expandNotesForExport (notes, expected, serial);
        serial.endPass();

        seq.readSnapshotForAudio (reader);
        const auto& played = reader.notes(); // read in place: the snapshot is held until released
        ASSERT_EQ (played.size(), expected.size());
        for (std::size_t i = 0; i < played.size(); ++i)
            ASSERT_EQ (played[i].id, expected[i].id) << "part " << i;
        // With every id the same, the parts are compared whole (no copies without their ids).
        ASSERT_TRUE (playsExactly (played, expected));
        reader.release();
    }
    EXPECT_TRUE (log.assertions().empty()) << log.assertions().front();
}

TEST (SnapshotRecycling, AChopDraggedDownAndUpAgainPlaysOnlyItsOwnParts)
{
    // A chop cut to fewer slices keeps the records it no longer plays for a later growth: those
    // must never play, whether the chop was just refilled or plays on unchanged while another
    // note is edited, and a snapshot held across the drag keeps what it had. Enough notes that
    // the parts are written on the helpers and some idle records are let go along the way.
    const int slicesAlong[] = { 64, 4, 5, 6, 3, 0, 2, 64, 65, 1 };
    NoteSequence seq;
    auto notes = notesFor (400, 1);
    for (std::size_t i = 0; i < notes.size(); ++i)
        notes[i].chopOn = i % 5 != 0; // some play whole between the chopped ones
    seq.replaceAllNotes (notes);
    const int plainId = notes.front().id;

    ExpandedNoteIds serial;
    std::vector<NoteData> expected;
    serial.beginPass();
    expandNotesForExport (notes, expected, serial);
    serial.endPass();
    // Each publication hands out ids as one serial pass over the notes would.
    const auto published = [&serial, &expected] (const NoteSequence::NoteList& now) {
        serial.beginPass();
        expandNotesForExport (now, expected, serial);
        serial.endPass();
    };
    const auto expectPlays = [&seq, &expected] {
        NoteSnapshotReader reader;
        seq.readSnapshotForAudio (reader);
        const auto& played = reader.notes(); // read in place: the reader holds the snapshot
        ASSERT_EQ (played.size(), expected.size());
        for (std::size_t i = 0; i < played.size(); ++i)
            ASSERT_EQ (played[i].id, expected[i].id) << "part " << i;
        // With every id the same, the parts are compared whole (no copies without their ids).
        ASSERT_TRUE (playsExactly (played, expected));
        ASSERT_EQ (reader.notes().idIndex().size(), played.size());
    };

    const auto dragTo = [&seq, &notes, &published] (int slices) {
        for (auto& n : notes)
            if (n.chopOn)
                n.chop = chopOf ({ "", slices, 0.1, true, 0.0, 1.0, false });
        seq.replaceNotes (notes);
        seq.releaseRetiredNotes();
        published (notes);
    };
    for (const int slices : slicesAlong)
    {
        SCOPED_TRACE (slices);
        dragTo (slices);
        expectPlays();
        // The chops play on unchanged, from the expansions just refilled. A serial pass over the
        // same chops hands every part the id it had (ids are kept while their parts are produced),
        // so what must play is what played, with the plain note's new velocity: expanding every
        // chop again to say so took a third of the test.
        notes.front().velocity = notes.front().velocity % 127 + 1;
        seq.setNoteVelocity (plainId, notes.front().velocity);
        seq.releaseRetiredNotes();
        ASSERT_EQ (expected.front().id, plainId);
        expected.front().velocity = notes.front().velocity;
        expectPlays();
    }

    // The audio thread (one reader per sequence) holds the shrunk chop through the drag up.
    dragTo (4);
    NoteSnapshotReader held;
    seq.readSnapshotForAudio (held);
    const auto heldPlays = held.notes().toVector();
    for (const int slices : { 5, 6, 64, 3 })
        dragTo (slices);
    EXPECT_TRUE (playsExactly (held.notes(), heldPlays));
    held.release();
    dragTo (7);
    expectPlays();
}
