#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace glimmerkey::model;

namespace
{
/** `count` notes made with the roll's own call, published once at the end: one publish per note
    would rebuild the playback list two thousand times before the edit under test starts. */
std::vector<int> createNotesInOneBatch (NoteSequence& seq, int count)
{
    std::vector<int> ids;
    NoteSequence::BatchScope batch (seq);
    for (int i = 0; i < count; ++i)
        ids.push_back (seq.createNote (40 + i % 48, i * 0.5, 0.25));
    return ids;
}

/** A sequence of eight notes with a lane and a state, its history empty. */
struct Sketch
{
    Sketch()
    {
        for (int i = 0; i < 8; ++i)
            ids.push_back (seq.createNote (60 + i, i, 1.0));
        lane = seq.addCCLane (1, "Mod");
        seq.logCurrentAsState ("First");
        seq.clearHistory();
        startNotes = seq.copyNotes();
        startVersion = seq.version();
    }

    void expectAsAtStart()
    {
        EXPECT_TRUE (seq.copyNotes() == startNotes);
        ASSERT_EQ (seq.ccLaneCount(), 1);
        EXPECT_EQ (seq.copyCCLanes()[0].name, juce::String ("Mod"));
        EXPECT_EQ (seq.getStates()->size(), 1u);
    }

    NoteSequence seq;
    std::vector<int> ids;
    int lane = 0;
    NoteSequence::NoteList startNotes;
    uint64_t startVersion = 0;
};
} // namespace

TEST (EditTransaction, ManyEditsMakeOneUndoStepAndOnePublish)
{
    Sketch s;
    {
        EditTransaction edit (s.seq);
        for (int id : s.ids)
        {
            s.seq.setNoteVelocity (id, 20);
            s.seq.moveNote (id, 50, 4.0);
        }
        s.seq.removeNote (s.ids[0]);
        s.seq.pushUndoState(); // inside a transaction the transaction's own step stands for it
        EXPECT_EQ (s.seq.version(), s.startVersion);
        EXPECT_EQ (s.seq.undoDepth(), 0);
    }
    EXPECT_EQ (s.seq.version(), s.startVersion + 1);
    EXPECT_EQ (s.seq.undoDepth(), 1);
    EXPECT_EQ (s.seq.noteCount(), 7);

    s.seq.undo();
    s.expectAsAtStart();
    EXPECT_FALSE (s.seq.canUndo());
}

TEST (EditTransaction, NothingChangedRecordsNothing)
{
    Sketch s;
    {
        EditTransaction edit (s.seq);
        s.seq.setNoteVelocity (12345, 3); // no such note
    }
    EXPECT_EQ (s.seq.undoDepth(), 0);
    EXPECT_EQ (s.seq.version(), s.startVersion);
}

TEST (EditTransaction, CancelPutsEverythingBackWithoutAStep)
{
    Sketch s;
    s.seq.pushUndoState();
    s.seq.setNoteVelocity (s.ids[1], 99);
    s.seq.undo(); // a redo step must survive the cancelled gesture
    const auto version = s.seq.version();

    EditTransaction edit (s.seq);
    s.seq.moveNote (s.ids[2], 40, 9.0);
    s.seq.addNote (NoteData {});
    s.seq.renameCCLane (s.lane, "Renamed");
    s.seq.logCurrentAsState ("Second");
    s.seq.setGroove ({ 0.5f, 0.0f, 4, true });
    edit.cancel();

    s.expectAsAtStart();
    EXPECT_FALSE (s.seq.groove().active);
    EXPECT_EQ (s.seq.undoDepth(), 0);
    EXPECT_TRUE (s.seq.canRedo());
    EXPECT_EQ (s.seq.version(), version + 1); // the audio thread hears the notes as they were
    EXPECT_FALSE (edit.isOpen());
}

TEST (EditTransaction, ADragPublishesEachStepAndRecordsOneUndoStep)
{
    Sketch s;
    EditTransaction drag (s.seq);
    for (int step = 1; step <= 5; ++step)
    {
        s.seq.moveNote (s.ids[3], 60, 3.0 + step * 0.25);
        drag.publishStep();
        NoteSnapshotReader reader;
        s.seq.readSnapshotForAudio (reader);
        EXPECT_DOUBLE_EQ (reader.get()->findById (s.ids[3])->startBeat, 3.0 + step * 0.25);
    }
    drag.publishStep(); // nothing new: no publish
    EXPECT_EQ (s.seq.version(), s.startVersion + 5);
    drag.commit();
    EXPECT_EQ (s.seq.version(), s.startVersion + 5);
    EXPECT_EQ (s.seq.undoDepth(), 1);

    EditTransaction cancelled (s.seq);
    s.seq.moveNote (s.ids[3], 60, 7.0);
    cancelled.publishStep();
    cancelled.cancel();
    NoteSnapshotReader reader;
    s.seq.readSnapshotForAudio (reader);
    EXPECT_DOUBLE_EQ (reader.get()->findById (s.ids[3])->startBeat, 4.25);
}

TEST (EditTransaction, NestedTransactionsMakeOneStep)
{
    Sketch s;
    {
        EditTransaction outer (s.seq);
        s.seq.setNoteVelocity (s.ids[0], 10);
        {
            EditTransaction inner (s.seq);
            s.seq.setNoteVelocity (s.ids[1], 11);
        }
        {
            EditTransaction inner (s.seq);
            s.seq.setNoteVelocity (s.ids[2], 12);
            inner.cancel(); // back to where the inner one began only
        }
        EXPECT_EQ (s.seq.undoDepth(), 0);
        EXPECT_EQ (s.seq.version(), s.startVersion);
    }
    EXPECT_EQ (s.seq.undoDepth(), 1);
    EXPECT_EQ (s.seq.version(), s.startVersion + 1);
    EXPECT_EQ (s.seq.findNote (s.ids[0])->velocity, 10);
    EXPECT_EQ (s.seq.findNote (s.ids[1])->velocity, 11);
    EXPECT_EQ (s.seq.findNote (s.ids[2])->velocity, 100);
}

TEST (EditTransaction, LeavingEarlyCommitsAndAnExceptionCancels)
{
    Sketch s;
    const auto earlyReturn = [&s] {
        EditTransaction edit (s.seq);
        s.seq.setNoteVelocity (s.ids[0], 10);
        if (s.seq.noteCount() > 0)
            return;
        s.seq.setNoteVelocity (s.ids[1], 10);
    };
    earlyReturn();
    EXPECT_EQ (s.seq.undoDepth(), 1);
    EXPECT_EQ (s.seq.findNote (s.ids[0])->velocity, 10);

    const auto version = s.seq.version();
    EXPECT_THROW (
        {
            EditTransaction edit (s.seq);
            s.seq.setNoteVelocity (s.ids[4], 1);
            s.seq.removeNote (s.ids[5]);
            throw std::runtime_error ("failed half-way");
        },
        std::runtime_error);
    EXPECT_EQ (s.seq.undoDepth(), 1);
    EXPECT_EQ (s.seq.findNote (s.ids[4])->velocity, 100);
    EXPECT_TRUE (s.seq.findNote (s.ids[5]).has_value());

    // No half transaction is left open: the next edit publishes at once.
    s.seq.setNoteVelocity (s.ids[6], 7);
    EXPECT_GT (s.seq.version(), version);
}

// An edit of every note of a big sketch whose undo step finds no memory to be recorded in is put
// back whole, however the transaction ends: no edit may stay that undo cannot take back, the
// steps before it stay, and no half transaction is left open.
TEST (EditTransaction, AStepWithoutTheMemoryToRecordItPutsTheEditBackWhole)
{
    struct Case
    {
        const char* ending;
        bool leavingTheScope;
    };
    for (const auto& c : { Case { "commit()", false }, Case { "leaving the scope", true } })
    {
        SCOPED_TRACE (c.ending);
        NoteSequence seq;
        const auto ids = createNotesInOneBatch (seq, 2000);
        seq.clearHistory();
        {
            EditTransaction earlier (seq); // a step before, which must stay undoable
            seq.setNoteVelocity (ids[0], 50);
        }
        const auto before = seq.copyNotes();
        const int depth = seq.undoDepth();

        auto edit = std::make_unique<EditTransaction> (seq);
        for (int id : ids)
            seq.moveNote (id, 60, 4.0);
        {
            // Larger than one note, far smaller than a list of the sketch's notes.
            glimmerkey::testsupport::FailingLargeAllocations failing (4096);
            if (c.leavingTheScope)
                EXPECT_NO_THROW (edit.reset());
            else
                EXPECT_THROW (edit->commit(), std::bad_alloc);
        }
        edit.reset();
        EXPECT_TRUE (seq.copyNotes() == before);
        EXPECT_EQ (seq.undoDepth(), depth);
        EXPECT_EQ (seq.editsRefusedForMemory(), 1u);

        const auto version = seq.version();
        {
            EditTransaction later (seq);
            seq.setNoteVelocity (ids[1], 7);
        }
        EXPECT_GT (seq.version(), version);
        EXPECT_EQ (seq.undoDepth(), depth + 1);
        seq.undo();
        seq.undo();
        EXPECT_EQ (seq.findNote (ids[0])->velocity, 100);
        EXPECT_EQ (seq.findNote (ids[1])->velocity, 100);
    }
}

// An edit that an exception ends half-way (the memory ran out in the middle of it) is cancelled
// while that exception unwinds, in the transaction's destructor, where a second exception ends
// the app. With no memory left at all from there on, the cancel still puts every note back, throws
// nothing and leaves no half transaction open, whether the edit wrote many notes or one.
TEST (EditTransaction, AnEditCutShortWithNoMemoryLeftIsPutBackWithoutEndingTheApp)
{
    for (const int edited : { 1, 2000 })
    {
        SCOPED_TRACE (std::to_string (edited) + " notes edited");
        NoteSequence seq;
        const auto ids = createNotesInOneBatch (seq, 2000);
        seq.clearHistory();
        const auto before = seq.copyNotes();
        bool cutShort = false;
        try
        {
            // Made before the edit, so its destructor meets no memory either.
            std::optional<glimmerkey::testsupport::FailingAllocationsFrom> failing;
            EditTransaction edit (seq);
            for (int i = 0; i < edited; ++i)
                seq.moveNote (ids[(std::size_t) i], 70, 2.0);
            failing.emplace (0);
            throw std::bad_alloc();
        }
        catch (const std::bad_alloc&)
        {
            cutShort = true;
        }
        EXPECT_TRUE (cutShort);
        EXPECT_TRUE (seq.copyNotes() == before);
        EXPECT_EQ (seq.undoDepth(), 0);

        const auto version = seq.version();
        seq.setNoteVelocity (ids[1], 7);
        EXPECT_GT (seq.version(), version) << "a half transaction stayed open";
    }
}

TEST (EditTransaction, StateCommandsInsideRecordTheTransactionsStepOnly)
{
    Sketch s;
    const int state = s.seq.getStates()->front().id;
    {
        EditTransaction edit (s.seq);
        s.seq.setNoteVelocity (s.ids[0], 5);
        const int second = s.seq.logCurrentAsState ("Second");
        s.seq.deleteState (state);
        EXPECT_EQ (s.seq.currentStateId(), second);
    }
    EXPECT_EQ (s.seq.undoDepth(), 1);
    s.seq.undo();
    EXPECT_TRUE (s.seq.copyNotes() == s.startNotes);
    EXPECT_EQ (s.seq.currentStateId(), state); // the deleted state is back (a state the user added stays)
}

TEST (EditTransaction, EditsOutsideATransactionStayUndoableTheOlderWay)
{
    struct Case
    {
        const char* name;
        std::function<void (Sketch&)> edit;
    };
    const std::vector<Case> cases {
        { "velocity", [] (Sketch& s) { s.seq.setNoteVelocity (s.ids[0], 3); } },
        { "move", [] (Sketch& s) { s.seq.moveNote (s.ids[1], 30, 12.0); } },
        { "create", [] (Sketch& s) { s.seq.createNote (70, 20.0, 2.0); } },
        { "remove", [] (Sketch& s) { s.seq.removeNote (s.ids[2]); } },
        { "pitch point", [] (Sketch& s) { s.seq.insertPitchPoint (s.ids[3], 0.5, 2.0); } },
        { "split", [] (Sketch& s) { s.seq.splitNote (s.ids[4], 4.5); } },
        { "lane point", [] (Sketch& s) { s.seq.addCCLanePoint (s.lane, 1.0, 0.5); } },
        { "rename lane", [] (Sketch& s) { s.seq.renameCCLane (s.lane, "Other"); } },
        { "groove", [] (Sketch& s) { s.seq.setGroove ({ 0.3f, 0.0f, 2, true }); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Sketch s;
        s.seq.pushUndoState();
        c.edit (s);
        c.edit (s); // a second edit joins the step recorded before the first
        EXPECT_EQ (s.seq.undoDepth(), 1);
        s.seq.undo();
        s.expectAsAtStart();
        EXPECT_FALSE (s.seq.groove().active);

        // A transaction right after a recorded step makes no second step of the same content.
        s.seq.pushUndoState();
        {
            EditTransaction edit (s.seq);
            c.edit (s);
        }
        EXPECT_EQ (s.seq.undoDepth(), 1);
        s.seq.undo();
        s.expectAsAtStart();
    }
}

TEST (EditTransaction, ALaneEditedInPlaceIsRecordedAsItWas)
{
    Sketch s;
    s.seq.pushUndoState(); // holds the lanes without a point
    s.seq.addCCLanePoint (s.lane, 1.0, 0.25);
    {
        EditTransaction edit (s.seq);
        ASSERT_TRUE (s.seq.changeCCLane (s.lane, [] (CCAutomationLane& lane) { lane.points.clear(); }));
        s.seq.publishDirtyCCLanes();
    }
    EXPECT_TRUE (s.seq.copyCCLanes()[0].points.empty());
    s.seq.undo();
    ASSERT_EQ (s.seq.copyCCLanes()[0].points.size(), 1u);
    s.seq.undo();
    EXPECT_TRUE (s.seq.copyCCLanes()[0].points.empty());
}

// A batch of edits outside any transaction (a dialog's live preview writing its result) publishes
// when it ends; without the memory for that the notes go back to what plays, the sequence counts
// the refusal for the roll to warn of, and the end of the batch does not end the app (it used to
// throw out of the batch's destructor).
TEST (EditTransaction, ABatchWhosePublishFindsNoMemoryGoesBackToWhatPlays)
{
    struct Case
    {
        const char* ending;
        bool leavingTheScope;
    };
    for (const auto& c : { Case { "leaving the scope", true }, Case { "end()", false } })
    {
        SCOPED_TRACE (c.ending);
        NoteSequence seq;
        const auto ids = createNotesInOneBatch (seq, 2000);
        const auto playing = seq.copyNotes();
        const auto refusedBefore = seq.editsRefusedForMemory();
        {
            auto batch = std::make_unique<NoteSequence::BatchScope> (seq);
            for (int id : ids)
                seq.moveNote (id, 60, 4.0);
            // Larger than one note, far smaller than a list of the sketch's notes.
            glimmerkey::testsupport::FailingLargeAllocations failing (4096);
            if (c.leavingTheScope)
                EXPECT_NO_THROW (batch.reset());
            else
                EXPECT_THROW (batch->end(), std::bad_alloc);
        }
        EXPECT_EQ (seq.copyNotes(), playing);
        EXPECT_EQ (seq.editsRefusedForMemory(), refusedBefore + 1);

        // With memory there again the same batch publishes.
        {
            NoteSequence::BatchScope batch (seq);
            for (int id : ids)
                seq.moveNote (id, 60, 4.0);
        }
        EXPECT_NE (seq.copyNotes(), playing);
        EXPECT_EQ (seq.editsRefusedForMemory(), refusedBefore + 1);
    }
}
