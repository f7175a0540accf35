// An edit whose notes would chop more parts than there are playback ids for (half a million:
// 200,000 notes chopped in four) is refused whole: no exception leaves the edit, the notes stay as
// they were and play on, no undo step is made, and the sequence counts the refusal for the roll to
// tell. The tests make the id range small (ExpandedNoteIds::limitForTesting), so that the limit is
// a few hundred parts instead of half a million.
#include "model/ExpandedNoteIds.h"
#include "model/NoteExpansion.h"
#include "model/NoteSequence.h"
#include "model/sequence/NoteSnapshotReader.h"
#include "support/SequenceRefusalWalk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace glimmerkey::model;

namespace
{
constexpr size_t limit = 400;

/** `count` plain notes, one a beat. */
NoteSequence::NoteList plainNotes (int count)
{
    NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.noteNumber = 48 + i % 24;
        n.startBeat = i;
        notes.push_back (n);
    }
    return notes;
}

/** The note chopped in `slices` equal slices. */
void chopInto (NoteData& n, int slices)
{
    n.chopOn = true;
    n.chop.slices = slices;
    n.chop.sliceTimes.clear();
    for (int k = 0; k <= slices; ++k)
        n.chop.sliceTimes.push_back ((double) k / slices);
}

struct ChoppedPartsLimit : ::testing::Test
{
    ChoppedPartsLimit() { ExpandedNoteIds::limitForTesting (limit); }
    ~ChoppedPartsLimit() override { ExpandedNoteIds::limitForTesting (0); }

    NoteSequence sequence;

    /** How many notes play now, and how many of them are chopped parts. */
    std::pair<size_t, size_t> playing() { return playingOf (sequence); }

    static std::pair<size_t, size_t> playingOf (NoteSequence& s)
    {
        NoteSnapshotReader reader;
        s.readSnapshotForAudio (reader);
        size_t parts = 0;
        for (const auto& n : reader.notes())
            parts += n.id < 0 ? 1 : 0;
        return { reader.notes().size(), parts };
    }

    /** Chops the first `count` notes in `slices` in one undo step, as a command of the roll does. */
    void chopFirst (size_t count, int slices)
    {
        EditTransaction step (sequence);
        auto notes = sequence.copyNotes();
        for (size_t i = 0; i < count && i < notes.size(); ++i)
            chopInto (notes[i], slices);
        sequence.replaceNotes (notes);
        step.commit();
    }
};
} // namespace

TEST_F (ChoppedPartsLimit, AnEditThatChopsPastTheLimitIsPutBackWholeAndCounted)
{
    sequence.replaceAllNotesWithNewIds (plainNotes (200));
    const auto before = sequence.copyNotes();
    const auto version = sequence.version();

    // 200 notes in 4 slices: 800 parts, twice what can play.
    ASSERT_NO_THROW (chopFirst (200, 4));
    EXPECT_EQ (sequence.copyNotes(), before) << "the refused edit is put back whole";
    EXPECT_EQ (sequence.undoDepth(), 0) << "a refused edit makes no undo step";
    EXPECT_EQ (sequence.version(), version) << "nothing new plays";
    EXPECT_EQ (playing(), std::make_pair (size_t { 200 }, size_t { 0 }));
    const auto refused = sequence.refusedEdits();
    EXPECT_EQ (refused.count, 1u);
    EXPECT_GT (refused.partsAskedFor, limit) << "the refusal says how many parts the edit asked for";
    EXPECT_EQ (NoteSequence::mostPlayableParts(), limit);

    // Within the limit the same edit is made and plays.
    ASSERT_NO_THROW (chopFirst (90, 4));
    EXPECT_EQ (sequence.undoDepth(), 1);
    EXPECT_EQ (playing(), std::make_pair (size_t { 110 + 360 }, size_t { 360 }));
    EXPECT_EQ (sequence.refusedEdits().count, 1u);
}

TEST_F (ChoppedPartsLimit, EveryWayOfChangingTheNotesIsRefusedAlike)
{
    // A table of the edits that reach the publication by other paths than one undo step.
    struct Case
    {
        const char* what;
        std::function<void (NoteSequence&)> edit;
    };
    const Case cases[] = {
        { "notes replaced, as a file or a saved state brings them",
          [] (NoteSequence& s) {
              auto notes = plainNotes (150);
              for (auto& n : notes)
                  chopInto (n, 4);
              s.replaceAllNotesWithNewIds (std::move (notes));
          } },
        { "an edit batch of single-note edits",
          [] (NoteSequence& s) {
              const NoteSequence::BatchScope batch (s);
              for (const auto& n : s.copyNotes())
              {
                  auto chopped = n;
                  chopInto (chopped, 8);
                  s.replaceNote (n.id, chopped);
              }
          } },
        { "a note added at a time, each published",
          [] (NoteSequence& s) {
              for (auto n : plainNotes (50))
              {
                  chopInto (n, 16);
                  s.addNote (n);
              }
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        sequence.replaceAllNotesWithNewIds (plainNotes (60));
        const auto refusedBefore = sequence.refusedEdits().count;
        ASSERT_NO_THROW (c.edit (sequence));
        const auto now = sequence.copyNotes();
        size_t parts = 0;
        for (const auto& n : now)
            parts += n.chopOn ? n.chop.sliceTimes.size() - 1 : 0;
        EXPECT_LE (parts, limit) << "what the sequence holds can play";
        EXPECT_GT (sequence.refusedEdits().count, refusedBefore);
        EXPECT_EQ (playing().second, parts) << "what plays is what the sequence holds";
    }
}

TEST_F (ChoppedPartsLimit, NotesThatFitPlayEvenWhenTheirPartsReplaceAsManyWhichOthersAQueuedStateTooManyLeavesTheQueue)
{
    sequence.replaceAllNotesWithNewIds (plainNotes (60));
    chopFirst (60, 6); // 360 parts: they fit
    ASSERT_EQ (playing().second, 360u);
    const int a = sequence.logCurrentAsState ("A");
    ASSERT_GT (sequence.logCurrentAsState ("B"), a);

    // The same chopped notes under new ids (a sketch opened over itself): 360 parts of their own,
    // while the 360 parts they replace still hold their ids until the list is built.
    ASSERT_NO_THROW (sequence.replaceAllNotesWithNewIds (sequence.copyNotes()));
    EXPECT_EQ (sequence.refusedEdits().count, 0u) << "what fits plays";
    EXPECT_EQ (playing().second, 360u);

    // State A queued beside them: its notes, under the old ids, would play 360 parts more.
    ASSERT_NO_THROW (sequence.queueState (a));
    EXPECT_EQ (sequence.pendingStateId(), 0) << "the refused state left the queue";
    EXPECT_EQ (playing().second, 360u);
    EXPECT_EQ (sequence.refusedEdits().count, 1u);
}

TEST_F (ChoppedPartsLimit, ARefusedEditLeavesTheSketchAndBothStacksAtAnyAllocation)
{
    // Paths where the history moves before the publish that refuses the notes: a step recorded
    // before its edit (a notes import, a file's state), and a dialog's apply inside the batch of
    // its preview, whose step starts from notes that do not play.
    using Sides = glimmerkey::testsupport::SequenceSides;
    struct Case
    {
        const char* what;
        bool walksAllocations; ///< an edit outside every transaction is not put back from half-way
        std::function<void (NoteSequence&)> edit;
    };
    const auto choppedCopy = [] (NoteSequence& s, int slices) {
        auto notes = s.copyNotes();
        for (auto& n : notes)
            chopInto (n, slices);
        return notes;
    };
    NoteSequence::NoteList opening; // the notes before the preview
    const Case cases[] = {
        { "a step recorded, then the notes replaced (a notes import)", false,
          [] (NoteSequence& s) {
              auto notes = plainNotes (150);
              for (auto& n : notes)
                  chopInto (n, 4);
              s.pushUndoState();
              s.replaceAllNotesWithNewIds (std::move (notes));
          } },
        { "a step recorded, then an edit in one transaction", true,
          [&] (NoteSequence& s) {
              const auto chopped = choppedCopy (s, 8);
              s.pushUndoState();
              EditTransaction step (s);
              s.replaceNotes (chopped);
              step.commit();
          } },
        { "an apply inside the batch of its preview", true,
          [&] (NoteSequence& s) {
              const auto chopped = choppedCopy (s, 8);
              const NoteSequence::BatchScope batch (s);
              s.replaceNotes (opening); // back to the notes of the opening, unpublished
              EditTransaction step (s);
              s.replaceNotes (chopped);
              step.commit();
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NoteSequence seq;
        seq.replaceAllNotesWithNewIds (plainNotes (100));
        seq.clearHistory();
        const auto ids = [&] {
            std::vector<int> all;
            for (const auto& n : seq.copyNotes())
                all.push_back (n.id);
            return all;
        }();
        for (const int velocity : { 50, 60 })
        {
            EditTransaction step (seq);
            seq.setNoteVelocity (ids[1], velocity);
        }
        seq.undo(); // a step beneath and one to redo, which must both stay
        opening = seq.copyNotes();
        {
            // What a dialog's preview plays: published, with no step of its own.
            const NoteSequence::BatchScope preview (seq);
            for (const int id : ids)
                if (id != ids[1])
                    seq.setNoteVelocity (id, 70);
        }
        const auto before = Sides::of (seq);
        ASSERT_EQ (before.undoDepth, 1);
        ASSERT_EQ (before.redoDepth, 1);
        const auto refusedBefore = seq.refusedEdits().count;

        if (c.walksAllocations)
            EXPECT_GT (glimmerkey::testsupport::refuseAtEveryAllocation (seq, [&] { c.edit (seq); }), 0);
        else
            ASSERT_NO_THROW (c.edit (seq));
        EXPECT_GT (seq.refusedEdits().count, refusedBefore) << "the run that went through is refused for its parts";
        const auto after = Sides::of (seq);
        EXPECT_EQ (after.notes, before.notes);
        EXPECT_EQ (after.undoDepth, before.undoDepth);
        EXPECT_EQ (after.redoDepth, before.redoDepth);
        EXPECT_EQ (playingOf (seq).second, 0u);

        // Both steps still go back and forth.
        seq.redo();
        EXPECT_EQ (seq.findNote (ids[1])->velocity, 60);
        seq.undo();
        seq.undo();
        EXPECT_EQ (seq.findNote (ids[1])->velocity, 100);
    }
}

TEST (ExpandedNoteIds, APassThatAsksForMoreIdsThanThereAreGetsNoneForTheRestAndSaysSo)
{
    struct Limited
    {
        Limited() { ExpandedNoteIds::limitForTesting (8); }
        ~Limited() { ExpandedNoteIds::limitForTesting (0); }
    } limited;
    ExpandedNoteIds ids;
    ids.beginPass();
    std::vector<int> given;
    for (int part = 0; part < 10; ++part)
        ASSERT_NO_THROW (given.push_back (ids.idFor (1, part)));
    for (int part = 0; part < 8; ++part)
        EXPECT_LT (given[(size_t) part], 0);
    EXPECT_EQ (given[8], 0);
    EXPECT_EQ (given[9], 0);
    EXPECT_TRUE (ids.ranOut());
    EXPECT_EQ (ids.askedThisPass(), 10u);
    ids.endPass();

    // The next pass, within the range, runs as usual and keeps the ids it had.
    ids.beginPass();
    EXPECT_EQ (ids.idFor (1, 3), given[3]);
    EXPECT_FALSE (ids.ranOut());
    ids.endPass();
}
