#include "pianoroll/sessions/EditSession.h"
#include "pianoroll/sessions/SessionFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::pianoroll::EditSession;

namespace
{
/** Three curved notes; a session holds the first two. */
struct EditSessionFixture : ::testing::Test
{
    model::NoteSequence sequence;
    std::vector<int> ids = fillCurved (sequence, 3);
    NoteList before = sequence.copyNotes();
    EditSession session { sequence, notesWithIds (sequence, { ids[0], ids[1] }) };

    static EditSession::Compute nudge (double amount)
    {
        return [amount] (const NoteList& snapshot) { return nudged (snapshot, amount); };
    }
};
} // namespace

TEST_F (EditSessionFixture, APreviewIsWhatPlaysAtOnceWithoutAnUndoStep)
{
    for (double amount : { 0.5, 1.0, 0.25 })
    {
        SCOPED_TRACE (amount);
        const auto version = sequence.version();
        session.preview (nudge (amount), false);
        EXPECT_EQ (sequence.version(), version + 1) << "one publish per preview";
        const auto played = playedNotes (sequence);
        // Computed from the snapshot each time, never from the last preview.
        EXPECT_DOUBLE_EQ (noteIn (played, ids[0]).startBeat, noteIn (before, ids[0]).startBeat + amount);
        EXPECT_DOUBLE_EQ (noteIn (played, ids[1]).pitchPoints[1].pitch, noteIn (before, ids[1]).pitchPoints[1].pitch + amount);
        EXPECT_TRUE (noteIn (played, ids[2]) == noteIn (before, ids[2]));
    }
    EXPECT_EQ (sequence.undoDepth(), 0);
}

TEST_F (EditSessionFixture, RestoreGivesBackEveryCurveAndIdExactly)
{
    session.preview (nudge (2.0), false);
    session.preview (nudge (-1.0), false);
    session.restore();
    EXPECT_EQ (sequence.copyNotes(), before);
    const auto played = playedNotes (sequence);
    for (int id : ids)
        EXPECT_TRUE (noteIn (played, id) == noteIn (before, id)) << id;
    EXPECT_EQ (sequence.undoDepth(), 0);
}

TEST_F (EditSessionFixture, ApplyIsOneUndoStepBackToTheNotesAtOpening)
{
    for (int i = 0; i < 5; ++i)
        session.preview (nudge (0.1 * i), false);
    session.apply (nudge (1.5));
    EXPECT_EQ (sequence.undoDepth(), 1);
    const auto applied = sequence.copyNotes();
    EXPECT_DOUBLE_EQ (noteIn (applied, ids[1]).startBeat, noteIn (before, ids[1]).startBeat + 1.5);

    sequence.undo();
    EXPECT_EQ (sequence.copyNotes(), before) << "one undo, however many previews ran";
    sequence.redo();
    EXPECT_EQ (sequence.copyNotes(), applied);
}

TEST_F (EditSessionFixture, AResultEqualToTheSnapshotRecordsNothing)
{
    session.preview (nudge (1.0), false);
    session.apply ([] (const NoteList& snapshot) { return snapshot; });
    EXPECT_EQ (sequence.undoDepth(), 0);
    EXPECT_EQ (sequence.copyNotes(), before);
}

TEST_F (EditSessionFixture, NotesDeletedMeanwhileStayDeletedAndNewOnesAreLeftAlone)
{
    session.preview (nudge (1.0), false);
    sequence.removeNote (ids[1]);
    const int added = sequence.createNote (72, 8.0, 1.0);
    const auto addedNote = *sequence.findNote (added);

    for (bool apply : { false, true })
    {
        SCOPED_TRACE (apply ? "apply" : "restore");
        if (apply)
            session.apply (nudge (3.0));
        else
            session.restore();
        EXPECT_FALSE (sequence.findNote (ids[1]).has_value());
        EXPECT_TRUE (*sequence.findNote (added) == addedNote);
        EXPECT_DOUBLE_EQ (sequence.findNote (ids[0])->startBeat, noteIn (before, ids[0]).startBeat + (apply ? 3.0 : 0.0));
        EXPECT_EQ (sequence.noteCount(), 3);
    }
}

TEST_F (EditSessionFixture, ARestoringPreviewReturnsTheNotesANewResultLeavesOut)
{
    // The second result moves only the first note: the second returns to its opening state when
    // the preview restores first, and keeps the last preview's otherwise.
    const auto firstOnly = [this] (const NoteList& snapshot) {
        return nudged (NoteList { noteIn (snapshot, ids[0]) }, 2.0);
    };
    for (bool restoreFirst : { true, false })
    {
        SCOPED_TRACE (restoreFirst);
        session.restore();
        session.preview (nudge (1.0), restoreFirst);
        session.preview (firstOnly, restoreFirst);
        const auto second = *sequence.findNote (ids[1]);
        EXPECT_EQ (second == noteIn (before, ids[1]), restoreFirst);
        EXPECT_DOUBLE_EQ (sequence.findNote (ids[0])->startBeat, noteIn (before, ids[0]).startBeat + 2.0);
    }
}

TEST_F (EditSessionFixture, ReapplyingPutsTheLastPreviewBackAfterARestore)
{
    session.reapplyPreview();
    EXPECT_EQ (sequence.copyNotes(), before) << "nothing previewed yet: nothing to put back";
    session.preview (nudge (1.0), true);
    const auto previewed = sequence.copyNotes();
    session.restore();
    session.reapplyPreview();
    EXPECT_EQ (sequence.copyNotes(), previewed);
}

namespace
{
/** The rule a preview step writes by, worked out over a copy of every note: a note of the
    snapshot the user deleted or changed beside the session (it holds neither its opening copy nor
    what the last preview wrote) is left as it is; every other note of the result is written. */
NoteList expectedAfterStep (const NoteList& now, const NoteList& snapshot, const NoteList& lastPreview,
                            const NoteList& result, bool restoreFirst)
{
    const auto find = [] (const NoteList& list, int id) -> const model::NoteData* {
        for (const auto& n : list)
            if (n.id == id)
                return &n;
        return nullptr;
    };
    std::set<int> leftAlone;
    for (const auto& original : snapshot)
    {
        const auto* current = find (now, original.id);
        const auto* wrote = find (lastPreview, original.id);
        if (current == nullptr || (! (*current == original) && (wrote == nullptr || ! (*current == *wrote))))
            leftAlone.insert (original.id);
    }
    auto out = now;
    const auto write = [&] (const NoteList& notes) {
        for (const auto& n : notes)
            for (auto& o : out)
                if (o.id == n.id && leftAlone.count (n.id) == 0)
                    o = n;
    };
    if (restoreFirst)
        write (snapshot);
    write (result);
    return out;
}
} // namespace

// Preview steps find the notes edited beside the session without copying the sequence when
// nothing was written since the last step: each script of steps and edits between them must leave
// the notes as the rule over a copy of every note does.
TEST_F (EditSessionFixture, PreviewStepsLeaveAloneWhatTheUserChangedBesideThem)
{
    // p: a preview of both notes nudged by the step's amount; f: of the first note only;
    // r: the same restoring first; m: the user moves the second note beside the session;
    // M: moves it to where the last preview put it; d: deletes the first note; u: an undoable
    // edit of the third note; b and e: an outer batch opens and closes.
    const std::vector<std::string> scripts {
        "ppp", "pmpp", "pmmpp", "pfpp", "pfmpfp", "rprfrp", "pdpp", "pmrpp", "pupp", "pMpp", "pbpmpepp", "fmfpp",
    };
    // Each script runs through preview() and through previewInto(), which swaps the result into
    // the sequence and keeps what it wrote as the sequence's cells.
    for (const bool into : { false, true })
    for (const auto& script : scripts)
    {
        SCOPED_TRACE (script + (into ? " into" : ""));
        model::NoteSequence seq;
        const auto noteIds = fillCurved (seq, 3);
        EditSession s { seq, notesWithIds (seq, { noteIds[0], noteIds[1] }) };
        NoteList lastPreview;
        double amount = 0.0;
        for (const char step : script)
        {
            if (step == 'm' || step == 'M')
            {
                const double to = step == 'M' ? noteIn (lastPreview, noteIds[1]).startBeat : 10.0 + amount;
                seq.moveNote (noteIds[1], noteIn (seq.copyNotes(), noteIds[1]).noteNumber, to);
                continue;
            }
            if (step == 'd')
            {
                seq.removeNote (noteIds[0]);
                continue;
            }
            if (step == 'u')
            {
                seq.moveNote (noteIds[2], 50, 20.0);
                continue;
            }
            if (step == 'b' || step == 'e')
            {
                // Inside a batch a write publishes only when it closes: the steps in it cannot
                // tell from the version what was written since.
                if (step == 'b')
                    seq.beginBatch();
                else
                    seq.endBatch();
                continue;
            }
            amount += 0.5;
            const bool restoreFirst = step == 'r';
            const auto snapshot = s.snapshot();
            auto result = nudged (snapshot, amount);
            if (step == 'f')
                result.pop_back();
            const auto expected = expectedAfterStep (seq.copyNotes(), snapshot, lastPreview, result, restoreFirst);
            if (into)
                s.previewInto ([&result] (const NoteList&, NoteList& out) { out = result; }, restoreFirst);
            else
                s.preview ([result] (const NoteList&) { return result; }, restoreFirst);
            EXPECT_EQ (seq.copyNotes(), expected);
            EXPECT_EQ (s.previewedNotes(), result);
            lastPreview = result;
        }
    }
}

// Stepping aside and back reads what the last preview wrote, long after a step swapped its result
// into the sequence: a note the user edited in between keeps the edit, the others go back to the
// snapshot and then to the preview again.
TEST_F (EditSessionFixture, SteppingAsideAfterSwappedStepsKnowsWhatTheyWrote)
{
    for (const bool into : { false, true })
    {
        SCOPED_TRACE (into ? "into" : "copied");
        model::NoteSequence seq;
        const auto noteIds = fillCurved (seq, 3);
        const auto opening = seq.copyNotes();
        EditSession s { seq, notesWithIds (seq, { noteIds[0], noteIds[1] }) };
        NoteList result;
        for (const double amount : { 0.5, 1.5, 2.5 })
        {
            result = nudged (s.snapshot(), amount);
            if (into)
                s.previewInto ([&result] (const NoteList&, NoteList& out) { out = result; }, false);
            else
                s.preview ([result] (const NoteList&) { return result; }, false);
        }
        const auto previewed = seq.copyNotes();
        seq.moveNote (noteIds[1], 60, 30.0);
        const auto edited = noteIn (seq.copyNotes(), noteIds[1]);

        s.stepAside();
        EXPECT_EQ (noteIn (seq.copyNotes(), noteIds[0]), noteIn (opening, noteIds[0])) << "previewed: back to the snapshot";
        EXPECT_EQ (noteIn (seq.copyNotes(), noteIds[1]), edited) << "edited beside: keeps the edit";
        EXPECT_EQ (noteIn (seq.copyNotes(), noteIds[2]), noteIn (opening, noteIds[2]));

        s.reapplyPreview();
        EXPECT_EQ (noteIn (seq.copyNotes(), noteIds[0]), noteIn (previewed, noteIds[0])) << "the preview again";
        EXPECT_EQ (noteIn (seq.copyNotes(), noteIds[1]), edited);
        EXPECT_EQ (s.previewedNotes(), result);
    }
}

TEST_F (EditSessionFixture, TheSharedSnapshotIsTheSessionsOwnAndAnAmendNeverChangesItUnderAReader)
{
    // A chop job away from the message thread reads the very list the session restores from.
    auto reading = session.sharedSnapshot();
    ASSERT_NE (reading, nullptr);
    EXPECT_EQ (reading.get(), &session.snapshot()) << "no copy of the notes for the reader";
    const auto asOpened = *reading;

    const auto moveFirst = [this] (NoteList& notes) {
        for (auto& n : notes)
            if (n.id == ids[0])
                n.startBeat += 3.0;
    };
    session.amendSnapshot (moveFirst);
    EXPECT_EQ (*reading, asOpened) << "what the reader holds stays as it was";
    EXPECT_DOUBLE_EQ (noteIn (session.snapshot(), ids[0]).startBeat, noteIn (asOpened, ids[0]).startBeat + 3.0);
    EXPECT_NE (reading.get(), &session.snapshot());

    // With no reader left the amend goes into the same list.
    reading.reset();
    const auto* own = &session.snapshot();
    session.amendSnapshot (moveFirst);
    EXPECT_EQ (&session.snapshot(), own);
    EXPECT_DOUBLE_EQ (noteIn (session.snapshot(), ids[0]).startBeat, noteIn (asOpened, ids[0]).startBeat + 6.0);
    session.restore();
    EXPECT_DOUBLE_EQ (noteIn (sequence.copyNotes(), ids[0]).startBeat, noteIn (asOpened, ids[0]).startBeat + 6.0);
}
