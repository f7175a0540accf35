#include "model/NoteSequence.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
std::vector<int> noteNumbers (const NoteSequence& seq)
{
    std::vector<int> result;
    for (const auto& n : seq.copyNotes())
        result.push_back (n.noteNumber);
    return result;
}

NoteSequence::NoteList notesWithNumbers (std::initializer_list<int> numbers)
{
    NoteSequence::NoteList list;
    int id = 1;
    for (int number : numbers)
    {
        NoteData n;
        n.id = id++;
        n.noteNumber = number;
        list.push_back (n);
    }
    return list;
}

const NoteSequence::SequenceState* stateWithId (const NoteSequence& seq, int id)
{
    for (const auto& s : *seq.getStates())
        if (s.id == id)
            return &s;
    return nullptr;
}
} // namespace

TEST (UndoHistory, KeepsAtMostOneHundredSteps)
{
    NoteSequence seq;
    for (int i = 0; i < 101; ++i)
    {
        seq.pushUndoState();
        seq.createNote (i, 0.0, 1.0);
    }
    EXPECT_EQ (seq.undoDepth(), 100);
    for (int i = 0; i < 100; ++i)
        seq.undo();
    EXPECT_FALSE (seq.canUndo());
    EXPECT_EQ (seq.noteCount(), 1); // the oldest step was dropped
    EXPECT_EQ (seq.redoDepth(), 100);
}

TEST (UndoHistory, UndoRedoRestoresNotesAndGroove)
{
    NoteSequence seq;
    seq.createNote (60, 0.0, 1.0);
    seq.setGroove ({ 0.25f, 0.5f, 3, true });
    seq.pushUndoState();
    seq.createNote (64, 1.0, 1.0);
    seq.setGroove ({});

    const auto before = seq.version();
    seq.undo();
    EXPECT_GT (seq.version(), before);
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 60 }));
    EXPECT_FLOAT_EQ (seq.groove().swing, 0.25f);
    EXPECT_EQ (seq.groove().stepsPerBeat, 3);

    seq.redo();
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 60, 64 }));
    EXPECT_FALSE (seq.groove().active);

    seq.undo();
    seq.pushUndoState();
    EXPECT_FALSE (seq.canRedo());

    NoteSequence empty;
    const auto v = empty.version();
    empty.undo();
    EXPECT_EQ (empty.version(), v);
}

TEST (UndoHistory, EntriesKeepWhatAnOpenBatchHasNotPublished)
{
    NoteSequence seq;
    seq.createNote (60, 0.0, 1.0);
    seq.pushUndoState();
    seq.pushUndoState();
    seq.setNoteVelocity (1, 20);
    seq.undo();
    EXPECT_EQ (seq.findNote (1)->velocity, 100);

    // Inside a batch the edits are not published yet; the entry must copy them.
    {
        NoteSequence::BatchScope batch (seq);
        seq.setNoteVelocity (1, 30);
        seq.pushUndoState();
        seq.setNoteVelocity (1, 40);
    }
    seq.undo();
    EXPECT_EQ (seq.findNote (1)->velocity, 30);
}

TEST (SequenceStates, Labels)
{
    EXPECT_EQ (NoteSequence::stateLabel (0), "A");
    EXPECT_EQ (NoteSequence::stateLabel (25), "Z");
    EXPECT_EQ (NoteSequence::stateLabel (26), "S27");
}

TEST (SequenceStates, SwitchKeepsUnsavedNotesAsAState)
{
    NoteSequence seq;
    NoteSequence::StateList loaded { { 5, "Verse", std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 70 })), nullptr, true } };
    seq.setStates (loaded, 0, 1);
    seq.createNote (60, 0.0, 1.0);

    std::lock_guard<std::mutex> lock (seq.mutex());
    ASSERT_TRUE (seq.switchToState (5));
    EXPECT_EQ (seq.notesLocked().size(), 1u);
    EXPECT_EQ (seq.notesLocked()[0].noteNumber, 70);
}

TEST (SequenceStates, KeptStateIsNamedAfterItsPositionAndFailsWhenFull)
{
    NoteSequence seq;
    NoteSequence::StateList loaded;
    for (int i = 1; i <= 8; ++i)
        loaded.push_back ({ i, NoteSequence::stateLabel (i - 1), std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 40 + i })), nullptr, true });
    seq.setStates (loaded, 0, 9);
    seq.createNote (60, 0.0, 1.0);

    {
        std::lock_guard<std::mutex> lock (seq.mutex());
        EXPECT_FALSE (seq.switchToState (3)); // eight states: the user's notes cannot be kept
    }
    EXPECT_EQ (seq.keptStateId(), 0);
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 60 }));

    NoteSequence fresh;
    fresh.setStates ({ loaded[0] }, 0, 2);
    fresh.createNote (61, 0.0, 1.0);
    {
        std::lock_guard<std::mutex> lock (fresh.mutex());
        ASSERT_TRUE (fresh.switchToState (1));
    }
    const int kept = fresh.keptStateId();
    ASSERT_GT (kept, 0);
    const auto* keptState = stateWithId (fresh, kept);
    ASSERT_NE (keptState, nullptr);
    EXPECT_EQ (keptState->name, "B");
    EXPECT_FALSE (keptState->userCreated);
    EXPECT_EQ ((*keptState->notes)[0].noteNumber, 61);
}

TEST (SequenceStates, SwitchingAwaySavesTheStateBeingLeft)
{
    NoteSequence seq;
    seq.setStates ({ { 2, "A", std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 50 })), nullptr, true },
                     { 5, "B", std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 55 })), nullptr, true } },
                   2, 6);
    {
        std::lock_guard<std::mutex> lock (seq.mutex());
        ASSERT_TRUE (seq.switchToState (2));
    }
    seq.createNote (62, 1.0, 1.0);
    {
        std::lock_guard<std::mutex> lock (seq.mutex());
        ASSERT_TRUE (seq.switchToState (5));
    }
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 55 }));
    const auto* left = stateWithId (seq, 2);
    ASSERT_EQ (left->notes->size(), 2u);
    EXPECT_EQ ((*left->notes)[1].noteNumber, 62);
}

TEST (SequenceStates, QueueAndApply)
{
    NoteSequence seq;
    seq.setStates ({ { 1, "A", std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 50 })), nullptr, true },
                     { 2, "B", nullptr, nullptr, true } },
                   1, 3);
    const auto v = seq.version();
    EXPECT_FALSE (seq.queueState (2)); // holds no notes
    EXPECT_EQ (seq.version(), v);

    EXPECT_TRUE (seq.queueState (1)); // the current state: clears the queue
    EXPECT_EQ (seq.pendingStateId(), 0);

    seq.logCurrentAsState ("");
    const int logged = seq.currentStateId();
    EXPECT_TRUE (seq.queueState (1));
    EXPECT_EQ (seq.pendingStateId(), 1);

    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    ASSERT_NE (reader.get()->pendingStateNotes, nullptr);
    EXPECT_EQ ((*reader.get()->pendingStatePlaybackNotes)[0].noteNumber, 50);
    reader.release();

    EXPECT_TRUE (seq.applyQueuedState());
    EXPECT_EQ (seq.currentStateId(), 1);
    EXPECT_EQ (seq.pendingStateId(), 0);
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 50 }));
    EXPECT_NE (logged, 1);
    EXPECT_FALSE (seq.applyQueuedState());
}

TEST (SequenceStates, UndoKeepsUserStatesMadeAfterTheEntry)
{
    NoteSequence seq;
    seq.createNote (60, 0.0, 1.0);
    seq.pushUndoState();
    const int userState = seq.logCurrentAsState ("mine");
    ASSERT_GT (userState, 0);
    seq.createNote (62, 0.0, 1.0);
    seq.undo();
    EXPECT_NE (stateWithId (seq, userState), nullptr);
    EXPECT_EQ (seq.currentStateId(), 0); // the entry had no current state

    // A state made by a switch to keep notes is not user-made and goes with the undo.
    NoteSequence other;
    other.setStates ({ { 1, "A", std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 40 })), nullptr, true } }, 0, 2);
    other.createNote (60, 0.0, 1.0);
    {
        std::lock_guard<std::mutex> lock (other.mutex());
        ASSERT_TRUE (other.switchToState (1));
    }
    const int kept = other.keptStateId();
    other.undo();
    EXPECT_EQ (stateWithId (other, kept), nullptr);
    EXPECT_EQ (noteNumbers (other), std::vector<int> ({ 60 }));
}

TEST (SequenceStates, LoadedStatesGetFreshIdsAndAreCapped)
{
    NoteSequence seq;
    seq.createNote (60, 0.0, 1.0); // id 1
    NoteSequence::StateList loaded;
    for (int i = 0; i < 10; ++i)
        loaded.push_back ({ 20 + i, "x", std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 1, 2 })), nullptr, true });
    loaded.push_back ({ 20, "duplicate", nullptr, nullptr, true });
    seq.setStates (loaded, 21, 3);

    const auto states = seq.getStates();
    EXPECT_EQ (states->size(), 8u);
    EXPECT_EQ (seq.currentStateId(), 21);
    EXPECT_EQ (seq.nextStateId(), 28);
    EXPECT_GT ((*(*states)[0].notes)[0].id, 1);
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 60 }));
}

TEST (SequenceStates, ListEdits)
{
    NoteSequence seq;
    seq.setStates ({ { 1, "A", std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 50 })), nullptr, true },
                     { 2, "B", std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 52 })), nullptr, true } },
                   0, 3);
    seq.queueState (2);
    const int logged = seq.logCurrentAsState ("");
    EXPECT_EQ (stateWithId (seq, logged)->name, "C");
    EXPECT_EQ (seq.currentStateId(), logged);
    EXPECT_EQ (seq.pendingStateId(), 0);

    const int undoBefore = seq.undoDepth();
    EXPECT_FALSE (seq.deleteState (99));
    EXPECT_EQ (seq.undoDepth(), undoBefore);

    seq.createNote (61, 0.0, 1.0);
    EXPECT_TRUE (seq.deleteState (logged));
    EXPECT_EQ (seq.currentStateId(), 0);
    EXPECT_EQ (seq.noteCount(), 1);

    // Keeping another state switches to it first; the state made to keep the notes goes again.
    EXPECT_TRUE (seq.keepOnlyState (2));
    const auto states = seq.getStates();
    ASSERT_EQ (states->size(), 1u);
    EXPECT_EQ ((*states)[0].id, 2);
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 52 }));

    seq.createNote (64, 0.0, 1.0);
    EXPECT_TRUE (seq.keepOnlyState (2)); // current: stores the current notes into it
    EXPECT_EQ (seq.getStates()->front().notes->size(), 2u);

    while ((int) seq.getStates()->size() < NoteSequence::maxStates)
        seq.logCurrentAsState ("");
    EXPECT_EQ (seq.logCurrentAsState ("full"), 0);
}

TEST (SequenceStates, CopyStatesSharesNoteLists)
{
    auto shared = std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 1 }));
    const NoteSequence::SharedStates list = std::make_shared<const NoteSequence::StateList> (
        NoteSequence::StateList { { 1, "A", shared, nullptr, true } });
    const auto copy = NoteSequence::copyStates (list);
    ASSERT_EQ (copy->size(), 1u);
    EXPECT_EQ ((*copy)[0].notes.get(), shared.get());
    (*copy)[0].name = "changed";
    EXPECT_EQ ((*list)[0].name, "A");
}

TEST (SequenceStates, ShareStatesFrom)
{
    NoteSequence a, b;
    a.logCurrentAsState ("one");
    b.shareStatesFrom (a);
    EXPECT_EQ (a.getStates().get(), b.getStates().get());
    EXPECT_EQ (b.currentStateId(), a.currentStateId());
}
