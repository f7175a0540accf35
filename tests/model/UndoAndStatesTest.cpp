/*
 * Checks the undo history and the stored sequence states of NoteSequence, which meet in places: a
 * switch between states can be undone, and an undo must not lose states the user made. The history
 * tests cover its limits in steps and bytes, what an entry holds and how exactly it restores. The
 * state tests cover switching, queueing, loading, deleting and sharing. Calls to switchToState are
 * made with the sequence's mutex held, and the memory test needs AddressSanitizer for its heap
 * figures.
 */
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "model/sequence/LateRelease.h"

#include <gtest/gtest.h>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define GK_HEAP_FIGURES 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__)
 // Compilers announce AddressSanitizer in two ways. Both definitions have the same text, so
 // meeting both conditions is no conflict; when neither holds, the name counts as 0 in the #if
 // lines below.
 #define GK_HEAP_FIGURES 1
#endif
#if GK_HEAP_FIGURES
 #include <sanitizer/allocator_interface.h>
#endif

#include <cmath>
#include <set>
#include <vector>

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
    // Ids start at 1 in each list, so two lists built here share ids.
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

// The result points into the list the sequence holds and owns nothing, so use it before the next
// edit of the states. It is null when no state has the id.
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
    // The entry pushed at i = 0 holds the empty sequence. It is the one dropped at the 101st push,
    // so 100 undos end at one note instead of none.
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
    // An undo publishes the old notes under a new, higher version, so readers notice it as they
    // would an edit.
    EXPECT_GT (seq.version(), before);
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 60 }));
    EXPECT_FLOAT_EQ (seq.groove().swing, 0.25f);
    EXPECT_EQ (seq.groove().stepsPerBeat, 3);

    seq.redo();
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 60, 64 }));
    EXPECT_FALSE (seq.groove().active);

    seq.undo();
    // A new entry after an undo starts another branch, so the step that could be redone is
    // discarded.
    seq.pushUndoState();
    EXPECT_FALSE (seq.canRedo());

    NoteSequence empty;
    const auto v = empty.version();
    // With no entries, undo changes nothing and must not publish either.
    empty.undo();
    EXPECT_EQ (empty.version(), v);
}

TEST (UndoHistory, EntriesKeepWhatAnOpenBatchHasNotPublished)
{
    NoteSequence seq;
    seq.createNote (60, 0.0, 1.0);
    seq.pushUndoState();
    // Two entries now hold the same notes. The edit that follows must not reach them through
    // shared storage, so undo gives back the default velocity of 100.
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
    // 30 is the value when the entry was pushed; 100 would mean it took the last published notes,
    // 40 that it followed the later edit.
    EXPECT_EQ (seq.findNote (1)->velocity, 30);
}

namespace
{
/** A note as a take leaves it: a dozen pitch points with handles. */
NoteData bentNote (int i)
{
    NoteData n;
    n.noteNumber = 40 + i % 48;
    n.startBeat = i * 0.125;
    n.lengthBeats = 0.5;
    for (int k = 0; k < 12; ++k)
        n.pitchPoints.push_back ({ k / 11.0, std::sin (i * 0.3 + k) * 1.5, -0.02, 0.0, 0.02, 0.0, false, false });
    return n;
}

/** The heap the sequence's history holds: what clearing it frees. */
long long historyHeap (NoteSequence& seq)
{
#if GK_HEAP_FIGURES
    // Frees still waiting in LateRelease are finished first, or they would be counted as history.
    // The second drain is needed because the cleared steps may wait there too. Measuring empties
    // the history, so callers check undo and redo beforehand.
    LateRelease::shared().drain();
    const auto with = (long long) __sanitizer_get_current_allocated_bytes();
    seq.clearHistory();
    LateRelease::shared().drain();
    return with - (long long) __sanitizer_get_current_allocated_bytes();
#else
    (void) seq;
    return -1;
#endif
}

void transposeAll (NoteSequence& seq, int semitones)
{
    // The transaction ends with this function and leaves one undo step, which is why two calls
    // give a depth of 2.
    EditTransaction edit (seq);
    seq.rewriteAllNotes ([semitones] (NoteSequence::NoteList& notes) {
        for (auto& n : notes)
            n.noteNumber += semitones;
    });
}
} // namespace

TEST (UndoHistory, AStepKeepsWhatItsEditChangedNotTheNotes)
{
#if ! GK_HEAP_FIGURES
    GTEST_SKIP() << "needs the sanitizer's heap figures";
#endif
    constexpr int count = 4000;
    NoteSequence seq;
    NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (bentNote (i));
    seq.replaceAllNotesWithNewIds (std::move (notes));
    const auto start = seq.copyNotes();

    // Every note a semitone up, twice: each step holds a number a note, not the notes' curves.
    transposeAll (seq, 1);
    transposeAll (seq, 1);
    ASSERT_EQ (seq.undoDepth(), 2);
    seq.undo();
    seq.undo();
    EXPECT_EQ (seq.copyNotes(), start);
    seq.redo();
    seq.redo();
    EXPECT_EQ (seq.findNote (start[5].id)->noteNumber, start[5].noteNumber + 2);
    // The limit is 320000 bytes, 40 for each note in each step, well below what a note's twelve
    // pitch points take.
    EXPECT_LT (historyHeap (seq), 2 * count * 40) << "two steps of a transposed sketch";

    // One velocity among the four thousand: about a chunk of cells, not the sketch.
    seq.pushUndoState();
    seq.setNoteVelocity (start[2000].id, 9);
    // The second push puts an entry on each side of the edit, so the history must hold the
    // difference between them.
    seq.pushUndoState();
    EXPECT_LT (historyHeap (seq), 16 * 1024);
}

TEST (UndoHistory, PastItsBudgetTheOldestStepsGoAndTheRestStayExact)
{
    NoteSequence seq;
    NoteSequence::NoteList notes;
    for (int i = 0; i < 300; ++i)
        notes.push_back (bentNote (i));
    seq.replaceAllNotesWithNewIds (std::move (notes));
    EXPECT_EQ (seq.undoByteBudget(), NoteSequence::defaultUndoByteBudget);

    // Each step deletes ten notes: its notes are held whole. Room for about five such steps.
    const auto stepBytes = [&] {
        // The difference is the step's own size only while no older step is dropped, so just the
        // first call's result is used, before the budget is lowered.
        const auto was = seq.undoBytes();
        EditTransaction edit (seq);
        const auto list = seq.copyNotes();
        std::set<int> ids;
        // The highest index read is 27, so the list needs at least 28 notes; twelve steps of ten
        // still leave 180 of the 300.
        for (std::size_t k = 0; k < 10 && k < list.size(); ++k)
            ids.insert (list[k * 3].id);
        seq.removeNotes (ids);
        // Committed before undoBytes is read: the destructor would run only after the return value
        // is worked out.
        edit.commit();
        return seq.undoBytes() - was;
    };
    // Entry i holds the notes as they were before step i, counting from 0.
    std::vector<NoteSequence::NoteList> before { seq.copyNotes() };
    const auto first = stepBytes();
    // Room for five and a half steps, so five fit and a sixth pushes out the oldest.
    seq.setUndoByteBudget (first * 5 + first / 2);
    EXPECT_EQ (seq.undoStepsDroppedForMemory(), 0u);
    for (int i = 0; i < 11; ++i)
    {
        before.push_back (seq.copyNotes());
        stepBytes();
        EXPECT_LE (seq.undoBytes(), seq.undoByteBudget());
    }
    EXPECT_EQ (seq.undoDepth(), 5);
    // Twelve steps were made, one before the loop and eleven in it; with five kept, seven were
    // dropped.
    EXPECT_EQ (seq.undoStepsDroppedForMemory(), 7u);
    const auto end = seq.copyNotes();
    for (int i = 0; i < 5; ++i)
    {
        seq.undo();
        // The first undo must give before[11], the notes ahead of the last step, and the fifth
        // before[7].
        EXPECT_EQ (seq.copyNotes(), before[before.size() - 1 - (std::size_t) i]) << i;
    }
    EXPECT_FALSE (seq.canUndo());
    while (seq.canRedo())
        seq.redo();
    EXPECT_EQ (seq.copyNotes(), end);

    // A single step bigger than the budget still stays: the newest edit can always be undone.
    seq.setUndoByteBudget (16);
    // Lowering the budget trims the history at once, without waiting for the next edit.
    EXPECT_EQ (seq.undoDepth(), 1);
    stepBytes();
    EXPECT_EQ (seq.undoDepth(), 1);
    seq.undo();
    EXPECT_EQ (seq.copyNotes(), end);
}

TEST (SequenceStates, Labels)
{
    EXPECT_EQ (NoteSequence::stateLabel (0), "A");
    EXPECT_EQ (NoteSequence::stateLabel (25), "Z");
    // Past the letters a label is S and the position counted from 1, so index 26 gives S27.
    EXPECT_EQ (NoteSequence::stateLabel (26), "S27");
}

TEST (SequenceStates, SwitchKeepsUnsavedNotesAsAState)
{
    NoteSequence seq;
    NoteSequence::StateList loaded { { 5, "Verse", std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 70 })), nullptr, true } };
    // The second argument is the current state's id, 0 for none, and the third the next id to hand
    // out. The live notes are not touched.
    seq.setStates (loaded, 0, 1);
    seq.createNote (60, 0.0, 1.0);

    // switchToState and notesLocked are called with the mutex held. Where other accessors follow
    // in these tests, the lock's scope is closed first.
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
    // The refused switch leaves no trace: no kept state, and the live notes are still the user's.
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
    // The name comes from the position in the list: one state was loaded, so the kept one is
    // second and becomes B.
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
        // State 2 is already marked current, but setStates did not load its notes; this switch
        // does.
        ASSERT_TRUE (seq.switchToState (2));
    }
    seq.createNote (62, 1.0, 1.0);
    {
        std::lock_guard<std::mutex> lock (seq.mutex());
        ASSERT_TRUE (seq.switchToState (5));
    }
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 55 }));
    const auto* left = stateWithId (seq, 2);
    // Leaving state 2 stored the live notes into it: its own 50 and the added 62.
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
    // A refused queue request must not publish a new version.
    EXPECT_FALSE (seq.queueState (2)); // holds no notes
    EXPECT_EQ (seq.version(), v);

    EXPECT_TRUE (seq.queueState (1)); // the current state: clears the queue
    EXPECT_EQ (seq.pendingStateId(), 0);

    // Logging makes the new state current, so state 1 is no longer the current one and can be
    // queued.
    seq.logCurrentAsState ("");
    const int logged = seq.currentStateId();
    EXPECT_TRUE (seq.queueState (1));
    EXPECT_EQ (seq.pendingStateId(), 1);

    NoteSnapshotReader reader;
    seq.readSnapshotForAudio (reader);
    ASSERT_NE (reader.get()->pendingStateNotes, nullptr);
    // The snapshot carries the queued state's notes in playback form before the switch is applied.
    EXPECT_EQ ((*reader.get()->pendingStatePlaybackNotes)[0].noteNumber, 50);
    reader.release();

    EXPECT_TRUE (seq.applyQueuedState());
    EXPECT_EQ (seq.currentStateId(), 1);
    EXPECT_EQ (seq.pendingStateId(), 0);
    EXPECT_EQ (noteNumbers (seq), std::vector<int> ({ 50 }));
    EXPECT_NE (logged, 1);
    // Applying empties the queue, so a second call finds nothing to do.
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
    // The entry is older than this state, so restoring its state list as it stood would lose the
    // user's work.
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
    // No entry was pushed by hand here: the switch recorded one itself, and undoing it brings back
    // the note 60.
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
    // Of the ids 20 to 29 only the first eight fit, up to 27. The current id 21 is among them, and
    // the next id rises from the 3 passed in to 28, clear of the ids in use.
    seq.setStates (loaded, 21, 3);

    const auto states = seq.getStates();
    EXPECT_EQ (states->size(), 8u);
    EXPECT_EQ (seq.currentStateId(), 21);
    EXPECT_EQ (seq.nextStateId(), 28);
    // The stored notes came with ids 1 and 2, but 1 belongs to the live note, so they are
    // renumbered.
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
    // Logging a state also clears the queue, here of state 2.
    EXPECT_EQ (seq.pendingStateId(), 0);

    const int undoBefore = seq.undoDepth();
    EXPECT_FALSE (seq.deleteState (99));
    // An unknown id must not leave an undo step that changes nothing.
    EXPECT_EQ (seq.undoDepth(), undoBefore);

    seq.createNote (61, 0.0, 1.0);
    EXPECT_TRUE (seq.deleteState (logged));
    // Deleting the current state only unmarks it; the live notes stay.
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
    // The list now holds 52 and the added 64.
    EXPECT_EQ (seq.getStates()->front().notes->size(), 2u);

    while ((int) seq.getStates()->size() < NoteSequence::maxStates)
        seq.logCurrentAsState ("");
    // A full list gives 0, which is no state's id, so callers can tell the failure apart.
    EXPECT_EQ (seq.logCurrentAsState ("full"), 0);
}

TEST (SequenceStates, CopyStatesSharesNoteLists)
{
    auto shared = std::make_shared<const NoteSequence::NoteList> (notesWithNumbers ({ 1 }));
    const NoteSequence::SharedStates list = std::make_shared<const NoteSequence::StateList> (
        NoteSequence::StateList { { 1, "A", shared, nullptr, true } });
    const auto copy = NoteSequence::copyStates (list);
    ASSERT_EQ (copy->size(), 1u);
    // Comparing pointers shows the note list is shared, not copied into an equal one.
    EXPECT_EQ ((*copy)[0].notes.get(), shared.get());
    (*copy)[0].name = "changed";
    // The outer list is a copy, so renaming a state in it does not reach the original.
    EXPECT_EQ ((*list)[0].name, "A");
}

TEST (SequenceStates, ShareStatesFrom)
{
    NoteSequence a, b;
    a.logCurrentAsState ("one");
    b.shareStatesFrom (a);
    // Both sequences hold the very same list object, not two with equal contents.
    EXPECT_EQ (a.getStates().get(), b.getStates().get());
    EXPECT_EQ (b.currentStateId(), a.currentStateId());
}
