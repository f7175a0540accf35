/*
 * Checks how notes are stored, found by id and published to readers. The NoteSequence tests watch
 * the version number, id and group counters, batches, undo and the snapshots that a reader holds.
 * The NoteStore tests go one level lower, to the cells: one shared object per note, which is
 * compared by address to prove that unchanged notes are not copied and that cells made elsewhere
 * are taken over as they are. Look-ups by id are checked against a plain walk over the list after
 * many kinds of write, including with duplicate ids.
 */
#include "model/NoteSequence.h"
#include "model/sequence/NoteSnapshotReader.h"
#include "model/sequence/NoteStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace glimmerkey::model;

namespace
{
// All other fields keep their defaults; tests below rely on the velocity of 100 to tell an
// untouched note from a changed one.
NoteData noteWithId (int id, int group = 0)
{
    NoteData n;
    n.id = id;
    n.groupId = group;
    return n;
}
} // namespace

TEST (NoteData, DefaultsOfANewNote)
{
    // A bare NoteData has no expression curves; a sequence fills them in when the note is added.
    const NoteData n;
    EXPECT_EQ (n.noteNumber, 60);
    EXPECT_EQ (n.velocity, 100);
    EXPECT_EQ (n.releaseVelocity, 64);
    EXPECT_DOUBLE_EQ (n.lengthBeats, 1.0);
    EXPECT_EQ (n.outputChannel, 0);
    EXPECT_TRUE (n.pitchPoints.empty() && n.pressurePoints.empty());
    EXPECT_FLOAT_EQ (n.lineWidth, -1.0f);
    EXPECT_FLOAT_EQ (n.opacity, 1.0f);
    EXPECT_EQ (n.expressionCCLane, -1);
    EXPECT_DOUBLE_EQ (n.soundEndBeat, -1.0);
    EXPECT_DOUBLE_EQ (n.curveOriginBeat, -1.0);
    EXPECT_FALSE (n.chopOn);
    EXPECT_EQ (n.chop.slices, 4);
    EXPECT_DOUBLE_EQ (n.chop.gap, 0.1);
    EXPECT_TRUE (n.chop.followCurve);
}

TEST (NoteStore, IdsVersionsAndCounters)
{
    NoteSequence seq;
    EXPECT_EQ (seq.version(), 0u);
    EXPECT_EQ (seq.addNote ({}), 1);
    EXPECT_EQ (seq.version(), 1u);

    // Incoming ids and groups are kept, and both counters move past the largest seen: 10 gives 11
    // for the next note, and 7 gives 8 for the next group.
    seq.replaceAllNotes ({ noteWithId (4, 7), noteWithId (10) });
    EXPECT_EQ (seq.addNote ({}), 11);
    EXPECT_EQ (seq.ensureGroupId (11), 8);

    // Here the incoming ids 4 and 10 are thrown away and numbering goes on from 11, while the
    // group is kept so that the notes stay together.
    seq.setNotesWithNewIds ({ noteWithId (4, 2), noteWithId (10, 2) });
    const auto notes = seq.copyNotes();
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].id, 12);
    EXPECT_EQ (notes[1].id, 13);
    EXPECT_EQ (notes[0].groupId, 2);

    NoteSequence empty;
    empty.clearNotes(); // publishes even with nothing to clear
    EXPECT_EQ (empty.version(), 1u);
}

TEST (NoteStore, ReplacingAllNotesByCopyOrByMoveStoresPublishesAndCounts)
{
    for (const bool moved : { false, true })
    {
        SCOPED_TRACE (moved ? "moved" : "copied");
        NoteSequence seq;
        seq.addNote ({});
        // The larger id comes first, so a counter that merely followed the last note would hand
        // out 22 instead of 31.
        NoteSequence::NoteList list { noteWithId (30, 5), noteWithId (21) };
        const auto before = seq.version();
        if (moved)
            seq.replaceAllNotes (std::move (list));
        else
            seq.replaceAllNotes (list);

        // The list is looked at only in the copying round, since a moved-from vector has no
        // content to rely on.
        if (! moved)
        {
            EXPECT_EQ (list.size(), 2u); // the caller's list is left as it was
        }
        EXPECT_GT (seq.version(), before);
        const auto stored = seq.copyNotes();
        ASSERT_EQ (stored.size(), 2u);
        EXPECT_EQ (stored[0].id, 30);
        EXPECT_EQ (stored[1].id, 21);
        EXPECT_EQ (seq.addNote ({}), 31);
        EXPECT_EQ (seq.ensureGroupId (31), 6);
    }
}

TEST (NoteStore, ReplacingWithNewIdsNumbersInOrderFillsCurvesAndPublishesOnce)
{
    NoteSequence seq;
    // These two notes use up ids 1 and 2, which is why the replacements start at 3.
    seq.addNote ({});
    seq.addNote ({});
    NoteData own;
    own.pressurePoints = { AutomationPoint { 0.0, 0.2 } };
    // The middle note brings a pressure curve but no slide curve, which shows that the filling is
    // decided curve by curve.
    NoteSequence::NoteList list { noteWithId (77, 9), own, noteWithId (5, 2) };
    const auto before = seq.version();

    seq.replaceAllNotesWithNewIds (std::move (list));

    EXPECT_EQ (seq.version(), before + 1);
    const auto stored = seq.copyNotes();
    ASSERT_EQ (stored.size(), 3u);
    EXPECT_EQ (stored[0].id, 3); // the counter goes on from the notes replaced
    EXPECT_EQ (stored[1].id, 4);
    EXPECT_EQ (stored[2].id, 5);
    EXPECT_EQ (stored[0].pressurePoints.size(), 2u); // as addNote gives them
    ASSERT_EQ (stored[1].pressurePoints.size(), 1u);
    EXPECT_DOUBLE_EQ (stored[1].pressurePoints[0].value, 0.2);
    EXPECT_EQ (stored[1].slidePoints.size(), 2u);
    EXPECT_EQ (seq.addNote ({}), 6);
    // The group counter follows the incoming notes even though their ids are replaced: the largest
    // group is 9, so the next is 10.
    EXPECT_EQ (seq.ensureGroupId (6), 10);
}

TEST (NoteStore, AddedNotesGetDefaultExpressionCurvesOnlyWhenEmpty)
{
    NoteSequence seq;
    const int plain = seq.addNote ({});
    NoteData own;
    own.pressurePoints = { AutomationPoint { 0.0, 0.2 } };
    const int custom = seq.addNote (own);

    // The result is dereferenced unchecked because the id was just handed out by addNote; for an
    // unknown id it holds no value, as the last line of the test shows.
    const auto a = *seq.findNote (plain);
    ASSERT_EQ (a.pressurePoints.size(), 2u);
    EXPECT_DOUBLE_EQ (a.pressureAt (0.5), 1.0);
    EXPECT_DOUBLE_EQ (a.slideAt (0.5), 0.5);
    EXPECT_DOUBLE_EQ (a.panAt (0.5), 0.5);

    const auto b = *seq.findNote (custom);
    ASSERT_EQ (b.pressurePoints.size(), 1u);
    EXPECT_DOUBLE_EQ (b.pressurePoints[0].value, 0.2);
    EXPECT_FALSE (seq.findNote (99).has_value());
}

TEST (NoteStore, BatchesPublishOnceAtTheOutermostEnd)
{
    NoteSequence seq;
    const int id = seq.createNote (60, 0.0, 1.0);
    const auto start = seq.version();
    {
        // Scopes nest, so leaving the inner one must not publish: a reader would otherwise see the
        // batch half done. Three edits in all raise the version by one, when the outer scope ends.
        NoteSequence::BatchScope outer (seq);
        {
            NoteSequence::BatchScope inner (seq);
            seq.setNoteVelocity (id, 50);
            seq.moveNote (id, 64, 2.0);
        }
        EXPECT_EQ (seq.version(), start);
        seq.createNote (61, 1.0, 1.0);
        EXPECT_EQ (seq.version(), start);
    }
    EXPECT_EQ (seq.version(), start + 1);

    seq.endBatch(); // unmatched: nothing happens
    EXPECT_EQ (seq.version(), start + 1);
}

TEST (NoteStore, SnapshotCarriesNotesAndIdIndex)
{
    NoteSequence seq;
    const int a = seq.createNote (60, 0.0, 1.0);
    const int b = seq.createNote (62, 1.0, 1.0);

    NoteSnapshotReader reader;
    // The reader holds the snapshot from here until release(); after that it is invalid and its
    // note list reads as empty.
    seq.readSnapshotForAudio (reader);
    ASSERT_TRUE (reader.isValid());
    EXPECT_EQ (reader.version(), seq.version());
    ASSERT_EQ (reader.notes().size(), 2u);
    // Stops the test on a missing note before the next line dereferences the pointer.
    ASSERT_NE (reader.get()->findById (b), nullptr);
    EXPECT_EQ (reader.get()->findById (b)->noteNumber, 62);
    EXPECT_EQ (reader.get()->findById (a)->noteNumber, 60);
    EXPECT_EQ (reader.get()->findById (77), nullptr);
    reader.release();
    EXPECT_FALSE (reader.isValid());
    EXPECT_TRUE (reader.notes().empty());
}

TEST (NoteStore, HeldSnapshotStaysAliveUntilReleased)
{
    NoteSequence seq;
    seq.createNote (60, 0.0, 1.0);

    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    const auto heldVersion = reader.version();
    // Each of these notes publishes a newer state while the reader still holds the old one, which
    // must keep its single note and its version.
    for (int i = 0; i < 5; ++i)
        seq.createNote (61 + i, 0.0, 1.0);

    // Under ASan a freed snapshot would fault here.
    EXPECT_EQ (reader.notes().size(), 1u);
    EXPECT_EQ (reader.version(), heldVersion);
    reader.release();

    // Only a fresh read moves the reader on: 1 note held before plus the 5 added gives 6.
    seq.readSnapshotForAudio (reader);
    EXPECT_EQ (reader.notes().size(), 6u);
}

TEST (NoteStore, AnEditOfManyNotesPublishesEachAsWrittenAndKeepsTheOthersCells)
{
    // Every other note is written, twice over: the written ones come out as written in new
    // cells, the others keep the cells they had.
    for (const int count : { 3, 2000 })
    {
        SCOPED_TRACE (count);
        NoteSequence seq;
        NoteSequence::NoteList notes;
        for (int i = 0; i < count; ++i)
        {
            auto n = noteWithId (i + 1);
            n.startBeat = i;
            // The middle pitch differs from note to note, so a cell that ended up at the wrong
            // place would fail the comparison.
            n.pitchPoints = { { 0.0, 0.0 }, { 0.5, i * 0.001 }, { 1.0, 0.0 } };
            notes.push_back (n);
        }
        seq.replaceAllNotes (notes);
        std::vector<int> ids;
        for (const auto& n : notes)
            ids.push_back (n.id);
        for (int round = 0; round < 2; ++round)
        {
            // Kept until the comparison below, so that the cells before and after the edit exist
            // side by side and can be told apart by address.
            const auto before = seq.shareNoteCells();
            // All ids are passed in and k counts along them, which here equals the place in the
            // list. The callback leaves odd places alone, so merely being offered for writing must
            // not cost a note its cell.
            seq.rewriteNotes (ids, [round] (std::size_t k, NoteData& n) {
                if (k % 2 == 0)
                    n.pitchPoints.push_back ({ 0.75, (double) round + (double) k });
            });
            const auto after = seq.shareNoteCells();
            const auto copies = seq.copyNotes();
            // Both lists must have the same length before they are indexed in step.
            ASSERT_EQ (after->size(), copies.size());
            for (std::size_t k = 0; k < copies.size(); ++k)
            {
                ASSERT_TRUE ((*after)[k] != nullptr);
                EXPECT_TRUE (*(*after)[k] == copies[k]) << k;
                EXPECT_EQ ((*after)[k] == (*before)[k], k % 2 == 1) << "only the written notes get new cells: " << k;
            }
            // Note 0 starts with 3 points and gains one per round: 4 after the first, 5 after the
            // second.
            EXPECT_EQ (copies[0].pitchPoints.size(), 4u + (std::size_t) round);
        }
    }
}

TEST (NoteStore, NotesRewrittenElsewhereAreTakenOverWithTheirOwnCellsInOnePublish)
{
    NoteSequence seq;
    NoteSequence::NoteList notes;
    for (int i = 1; i <= 4; ++i)
        notes.push_back (noteWithId (i));
    seq.replaceAllNotes (notes);
    const auto before = seq.shareNoteCells();
    const auto versionBefore = seq.version();

    // Notes 2 and 4 rewritten on another thread, with their cells; 99 went meanwhile.
    NoteSequence::NoteList results (3);
    std::vector<NoteSequence::AdoptedNote> adopted;
    const std::vector<int> ids { 2, 99, 4 };
    for (std::size_t k = 0; k < ids.size(); ++k)
    {
        results[k] = noteWithId (ids[k]);
        results[k].velocity = 10 + (int) k;
        // The entry points into results, which got its full size up front; growing it by push_back
        // could move the notes and leave earlier pointers dangling.
        adopted.push_back ({ &results[k], NoteStore::makeCell (results[k]) });
    }
    // The addresses are noted before the hand-over, since adoptNotes may empty the entries it
    // takes from.
    const auto* cellOf2 = adopted[0].cell.get();
    const auto* cellOf4 = adopted[2].cell.get();
    {
        // The transaction makes the whole hand-over one edit, with a single publish and a single
        // undo step that brings both notes back.
        EditTransaction edit (seq);
        seq.adoptNotes (ids, adopted);
        edit.commit();
    }

    EXPECT_EQ (seq.version(), versionBefore + 1);
    const auto after = seq.shareNoteCells();
    ASSERT_EQ (after->size(), 4u);
    EXPECT_EQ ((*after)[1].get(), cellOf2) << "taken over, not copied";
    EXPECT_EQ ((*after)[3].get(), cellOf4);
    // Notes 1 and 3 were not in the request, so their cells must be the very same objects as
    // before.
    EXPECT_EQ ((*after)[0], (*before)[0]);
    EXPECT_EQ ((*after)[2], (*before)[2]);
    const auto copies = seq.copyNotes();
    // Velocities were set to 10 + k, with k the place in ids: note 2 has k = 0 and note 4 has k =
    // 2, hence 10 and 12.
    EXPECT_EQ (copies[1].velocity, 10);
    EXPECT_EQ (copies[3].velocity, 12);
    EXPECT_EQ (copies[0].velocity, 100);
    EXPECT_EQ (results[0].velocity, 100) << "the replaced note comes back";
    EXPECT_EQ (results[1].velocity, 11) << "the missing id's note stays with the caller";
    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    // Counts matches, so the new note must occur in the snapshot exactly once.
    int heard = 0;
    for (const auto& n : reader.notes().toVector())
        heard += n.id == 2 && n.velocity == 10 ? 1 : 0;
    EXPECT_EQ (heard, 1) << "the audio plays the new note";
    reader.release();

    // A single undo must bring back the old velocity on both adopted notes.
    seq.undo();
    for (const auto& n : seq.copyNotes())
        EXPECT_EQ (n.velocity, 100) << n.id;

    std::vector<NoteSequence::AdoptedNote> none { { &results[1], NoteStore::makeCell (results[1]) } };
    const auto versionNow = seq.version();
    // Called outside a transaction with an id that the list doesn't hold: without a match the
    // version must stand still.
    seq.adoptNotes ({ 99 }, none);
    EXPECT_EQ (seq.version(), versionNow) << "nothing found, nothing published";
}

namespace
{
/** The first note with the id, found by walking the list: what the store's look-ups must give. */
const NoteData* firstWithId (const NoteStore& store, int id)
{
    // Ids can occur twice, so list order decides: the earliest note wins, and the store's look-ups
    // must agree.
    for (const auto& n : store.notes())
        if (n.id == id)
            return &n;
    return nullptr;
}

/** Every id the list holds, one that it lost and one it never had find what the walk finds. */
void expectLookUpsMatchTheList (NoteStore& store, const std::vector<int>& alsoAsk)
{
    // The ids are gathered before the first look-up, so the loop below doesn't walk the store's
    // list while edit() hands out its notes.
    std::vector<int> ids = alsoAsk;
    for (const auto& n : store.notes())
        ids.push_back (n.id);
    for (const int id : ids)
    {
        SCOPED_TRACE ("id " + std::to_string (id));
        // Compares addresses, not contents, so a twin with the same id and equal fields would
        // still fail. For an id that isn't there both sides must be null.
        EXPECT_EQ (store.find (id), firstWithId (store, id));
        const auto* expected = firstWithId (store, id);
        // Asking for a writable note must lead to the same place in the list as reading does.
        EXPECT_EQ (store.edit (id), expected);
    }
}
} // namespace

TEST (NoteStore, NotesAreFoundByIdAfterEveryKindOfWrite)
{
    // Each write is followed by look-ups of every id (the index made after it must hold) and of
    // ids the write took away or never had.
    struct Write
    {
        const char* what;
        std::function<void (NoteStore&)> write;
        // Ids asked for besides those in the list. Some may still be present, such as 7 after its
        // later twin is renamed.
        std::vector<int> alsoAsk;
    };
    // The entries run in turn on one store, so each depends on the list the one before left. For
    // example, after the swap and the removal the ids are 1, 4, 5, 50, 61, so place 2 is note 5,
    // which becomes 70. Adding or moving an entry changes what the later places refer to.
    const Write writes[] = {
        { "appended", [] (NoteStore& s) { s.append (noteWithId (50)); }, { 51 } },
        { "appended, then given another id before the next look-up",
          [] (NoteStore& s) { s.append (noteWithId (60)).id = 61; }, { 60 } },
        { "a note handed out for writing takes another id", [] (NoteStore& s) { s.edit (3)->id = 33; }, { 3 } },
        { "two handed out at once take each other's id",
          [] (NoteStore& s) {
              // Both references are in use at once, so handing out the second must leave the first
              // usable.
              auto& a = s.editAt (0);
              auto& b = s.editAt (1);
              std::swap (a.id, b.id);
          },
          {} },
        { "removed", [] (NoteStore& s) { s.removeIf ([] (const NoteData& n) { return n.id == 2 || n.id == 33; }); }, { 2, 33 } },
        { "rewritten in place to another id", [] (NoteStore& s) { s.rewriteAt (2, [] (NoteData& n) { n.id = 70; }); }, {} },
        { "every id changed one by one",
          [] (NoteStore& s) {
              s.editEach ([] (NoteData& n) {
                  n.id += 100;
                  return true;
              });
          },
          { 1, 4 } },
        { "the list rewritten whole, with an id twice",
          [] (NoteStore& s) {
              // The two notes with id 7 differ in their group. A look-up must give the first, also
              // after the second is renamed to 10.
              s.rewrite ([] (std::vector<NoteData>& list) {
                  list = { noteWithId (7), noteWithId (8), noteWithId (7, 3), noteWithId (9) };
              });
          },
          { 101 } },
        { "a later twin of an id renamed", [] (NoteStore& s) { s.editAt (2).id = 10; }, { 7 } },
        { "a note swapped in from elsewhere",
          [] (NoteStore& s) {
              // The note and the cell are built separately with equal content; the cell has to
              // describe the note it comes with.
              auto note = noteWithId (12);
              s.adoptAt (0, note, NoteStore::makeCell (noteWithId (12)));
          },
          { 7 } },
        { "restored from cells", [] (NoteStore& s) {
              std::vector<NoteStore::Cell> cells { NoteStore::makeCell (noteWithId (20)), NoteStore::makeCell (noteWithId (21)) };
              s.restore (std::make_shared<const NoteCellList> (cells));
          },
          { 12, 8 } },
    };
    NoteStore store;
    for (int id : { 1, 2, 3, 4, 5 })
        store.append (noteWithId (id));
    // Asks for all ids before the first write, so that write already meets a store that has
    // answered look-ups and could go wrong by reusing old answers.
    expectLookUpsMatchTheList (store, {});
    for (const auto& w : writes)
    {
        SCOPED_TRACE (w.what);
        w.write (store);
        expectLookUpsMatchTheList (store, w.alsoAsk);
    }
}

namespace
{
/** Notes 1..4 at velocity 100, whose second and fourth are then held by cells made elsewhere
    alone: the second at velocity 7, the fourth renamed 40 at velocity 9. */
struct StoreWithSharedCells
{
    NoteStore store;
    // Kept so that tests can check by address that the store publishes these very cells.
    NoteStore::Cell second, fourth;

    StoreWithSharedCells()
    {
        for (int id : { 1, 2, 3, 4 })
            store.append (noteWithId (id));
        // Brings the cells of the four notes up to date first, so the store has published cells of
        // its own before two of them are replaced.
        store.currentCells();
        auto two = noteWithId (2);
        two.velocity = 7;
        auto forty = noteWithId (40);
        forty.velocity = 9;
        second = NoteStore::makeCell (two);
        fourth = NoteStore::makeCell (forty);
        // The number matches the two shareCellAt calls that follow.
        store.reserveForSharedCells (2);
        // Places count from 0: place 1 was note 2 and place 3 was note 4. After the second call id
        // 4 is gone and id 40 stands in its place.
        store.shareCellAt (1, second);
        store.shareCellAt (3, fourth);
    }
};

std::vector<int> velocitiesOf (const NoteStore& store)
{
    // Reads through notes(), so a note held only by its cell must show the cell's velocity and not
    // the 100 it had before.
    std::vector<int> velocities;
    for (const auto& n : store.notes())
        velocities.push_back (n.velocity);
    return velocities;
}
} // namespace

TEST (NoteStore, NotesHeldByTheirCellAloneArePublishedWithoutACopyAndReadAsTheirCells)
{
    {
        StoreWithSharedCells s;
        const auto& cells = s.store.currentCells();
        EXPECT_EQ (cells[1], s.second) << "published from the shared cell itself";
        EXPECT_EQ (cells[3], s.fourth);
        // The list handed out to be kept must hold the same cell too, not a copy of it.
        const auto frozen = s.store.cells();
        EXPECT_EQ ((*frozen)[3], s.fourth);
    }
    // Every reader and writer of the list starts from the shared cells' notes, as if they had
    // been copied in.
    struct Case
    {
        const char* what;
        // Gets the whole fixture, not just the store, so that a case can use the shared cells
        // again.
        std::function<void (StoreWithSharedCells&)> use;
        std::vector<int> velocities; ///< of the notes afterwards, in list order
    };
    // The velocities show which note a write started from. Doubling at place 1 gives 14 from the
    // shared 7 but would give 200 from the older 100, and removing by velocity 7 would find
    // nothing in the older notes.
    const Case cases[] = {
        { "read", [] (StoreWithSharedCells&) {}, { 100, 7, 100, 9 } },
        { "found by its new id", [] (StoreWithSharedCells& s) {
              // The rename came in with the cell, so the look-up must know 40 and have forgotten
              // 4, without any write through the store's own editing calls.
              ASSERT_NE (s.store.find (40), nullptr);
              EXPECT_EQ (s.store.find (40)->velocity, 9);
              EXPECT_EQ (s.store.find (4), nullptr);
          }, { 100, 7, 100, 9 } },
        { "edited by id", [] (StoreWithSharedCells& s) { s.store.edit (2)->noteNumber = 61; }, { 100, 7, 100, 9 } },
        { "edited at its place", [] (StoreWithSharedCells& s) { s.store.editAt (3).velocity += 1; }, { 100, 7, 100, 10 } },
        { "rewritten at its place", [] (StoreWithSharedCells& s) { s.store.rewriteAt (1, [] (NoteData& n) { n.velocity *= 2; }); }, { 100, 14, 100, 9 } },
        { "each edited", [] (StoreWithSharedCells& s) {
              s.store.editEach ([] (NoteData& n) {
                  n.velocity += 1;
                  return true;
              });
          }, { 101, 8, 101, 10 } },
        { "removed by what it holds", [] (StoreWithSharedCells& s) { s.store.removeIf ([] (const NoteData& n) { return n.velocity == 7; }); }, { 100, 100, 9 } },
        { "appended after", [] (StoreWithSharedCells& s) { s.store.append (noteWithId (50)); }, { 100, 7, 100, 9, 100 } },
        { "rewritten whole", [] (StoreWithSharedCells& s) {
              s.store.rewrite ([] (NoteStore::NoteList& list) { list.erase (list.begin()); });
          }, { 7, 100, 9 } },
        { "assigned over", [] (StoreWithSharedCells& s) { s.store.assign (NoteStore::NoteList { noteWithId (5), noteWithId (6) }); }, { 100, 100 } },
        { "swapped for a note from elsewhere", [] (StoreWithSharedCells& s) {
              // This note has the default velocity, so place 1 goes from 7 to 100 while the 7
              // comes back in the local note.
              auto note = noteWithId (2);
              s.store.adoptAt (1, note, NoteStore::makeCell (note));
              EXPECT_EQ (note.velocity, 7) << "the replaced note comes back as its cell held it";
          }, { 100, 100, 100, 9 } },
        { "restored from cells", [] (StoreWithSharedCells& s) {
              // Mixes a new cell with one that the store already shares; both must be accepted,
              // giving 3 and 7.
              auto kept = noteWithId (1);
              kept.velocity = 3;
              std::vector<NoteStore::Cell> cells { NoteStore::makeCell (kept), s.second };
              s.store.restore (std::make_shared<const NoteCellList> (cells));
          }, { 3, 7 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Made anew for each case, so these entries are independent of one another and can be
        // reordered.
        StoreWithSharedCells s;
        c.use (s);
        EXPECT_EQ (velocitiesOf (s.store), c.velocities);
        // Id 4 went with the rename and 40 came with it; depending on the case 40 may be gone as
        // well, and the walk decides what is right.
        expectLookUpsMatchTheList (s.store, { 4, 40 });
        // What is published after the use is the list as it reads.
        const auto& cells = s.store.currentCells();
        // Checked before the loop, which uses one index for both lists.
        ASSERT_EQ (cells.size(), s.store.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            EXPECT_TRUE (*cells[i] == s.store.notes()[i]) << "note " << i;
    }
}

TEST (NoteSequence, SharedCellsAreTakenOverInOnePublishAndPlayAsTheyAre)
{
    NoteSequence seq;
    seq.replaceAllNotes (NoteSequence::NoteList { noteWithId (1), noteWithId (2), noteWithId (3) });
    const auto version = seq.version();
    auto changed = noteWithId (3);
    changed.noteNumber = 72;
    const auto cell = NoteStore::makeCell (changed);
    // Holds a second handle to the cell, leaving the first for the address check below.
    std::vector<NoteStore::Cell> cells { cell, NoteStore::makeCell (noteWithId (9)) };
    seq.shareCellsAt ({ 2, 7 }, cells); // the second place lies past the end: skipped
    EXPECT_EQ (seq.version(), version + 1);

    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    ASSERT_EQ (reader.notes().size(), 3u);
    // Equal content would not be enough here: the snapshot must refer to the shared object itself.
    EXPECT_EQ (&reader.notes()[2], cell.get()) << "plays the shared cell, not a copy";
    reader.release();
    const auto notes = seq.copyNotes();
    ASSERT_EQ (notes.size(), 3u);
    EXPECT_EQ (notes[2].noteNumber, 72);
    // Reading by id must agree with the snapshot, so the change is visible to editing code and not
    // just to playback.
    EXPECT_EQ (seq.findNote (3)->noteNumber, 72);
}

TEST (NoteStore, TheFirstNoteOfAnIdWithAPointAtTheIndexIsTheOneEdited)
{
    NoteStore store;
    // Two notes share id 4, the first with one pitch point and the second with three, so the index
    // asked for decides which one qualifies.
    auto a = noteWithId (4);
    a.pitchPoints.resize (1);
    auto b = noteWithId (4);
    b.pitchPoints.resize (3);
    store.append (noteWithId (1));
    store.append (a);
    store.append (b);
    // Builds the condition for one point index; the index is captured by value because the
    // returned lambda outlives the call.
    const auto hasPoint = [] (int index) { return [index] (const NoteData& n) { return index < (int) n.pitchPoints.size(); }; };
    // Both twins have a point 0, so the earlier one is chosen.
    EXPECT_EQ (store.editFirstWithId (4, hasPoint (0)), &store.notes()[1]);
    EXPECT_EQ (store.editFirstWithId (4, hasPoint (2)), &store.notes()[2]) << "the twin with the point";
    // Neither twin has six points; next, id 9 doesn't exist, and note 1 exists but has no points.
    // All three give null.
    EXPECT_EQ (store.editFirstWithId (4, hasPoint (5)), nullptr);
    EXPECT_EQ (store.editFirstWithId (9, hasPoint (0)), nullptr);
    EXPECT_EQ (store.editFirstWithId (1, hasPoint (0)), nullptr);
}
