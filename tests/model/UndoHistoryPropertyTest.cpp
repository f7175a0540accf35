// Seeded random edits straight on the model, of every kind the history carries: note edits of
// every field (curves, LFOs, chops, colours), notes added, removed, reordered, given new ids or
// listed twice, chops baked, CC lanes added, edited in place, renamed and removed, groove values,
// sequence states switched, queued, kept, deleted and logged - inside transactions (committed,
// cancelled, nested), after a step recorded before the edit, and outside every step. After each
// undo the whole content (notes in their order, lanes, groove, states) is what it was before the
// step, after each redo what it was before the undo, and a round undone and redone whole ends
// where it began and where it ended. Four seeds run; GK_UNDO_PROPERTY_SEEDS=n runs n of them,
// GK_UNDO_PROPERTY_SEED=s only s.
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "model/sequence/SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace glimmerkey::model;

namespace undoproperty
{
/** The content a step must give back: the notes in their order, the lanes, the groove, the
    states (compared by what they hold) and the current state. */
struct Content
{
    NoteSequence::NoteList notes;
    std::vector<CCAutomationLane> lanes;
    SequenceGroove groove;
    NoteSequence::SharedStates states;
    // The two numbers are ids. nextState is not compared by same(): expectedAfterStepTo uses it as
    // the boundary between states that existed when this content was taken (lower ids) and states
    // made later.
    int currentState = 0, nextState = 1;
};

Content contentOf (const NoteSequence& seq)
{
    // The values are matched to the fields by position. The last two are both ints, so swapping
    // them would still compile and would upset the states' rule without a message.
    return { seq.copyNotes(), seq.copyCCLanes(), seq.groove(), seq.getStates(), seq.currentStateId(), seq.nextStateId() };
}

bool sameNotes (const NoteSequence::NoteList& a, const NoteSequence::NoteList& b)
{
    // The sizes are compared first because this form of std::equal reads as many elements from b
    // as a has. rawTake is checked next to == so that a difference there counts too. Order
    // matters: the same notes shuffled are not equal.
    return a.size() == b.size()
           && std::equal (a.begin(), a.end(), b.begin(), [] (const NoteData& x, const NoteData& y) { return x == y && x.rawTake == y.rawTake; });
}

bool sameStates (const NoteSequence::SharedStates& a, const NoteSequence::SharedStates& b)
{
    // A shared list is equal to itself, and two null pointers are equal as well. Past the next
    // check both lists exist and have the same length, so one index serves both. A null list and
    // an empty one count as different.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i)
    {
        const auto& x = (*a)[i];
        const auto& y = (*b)[i];
        if (x.id != y.id || x.name != y.name || x.userCreated != y.userCreated || (x.notes == nullptr) != (y.notes == nullptr)
            || (x.ccLanes == nullptr) != (y.ccLanes == nullptr))
            return false;
        // Only x is tested here, since the comparison above has already made sure that both have
        // notes or neither has. The same holds for the lanes.
        if (x.notes != nullptr && ! sameNotes (*x.notes, *y.notes))
            return false;
        if (x.ccLanes != nullptr && ! sameBits (*x.ccLanes, *y.ccLanes))
            return false;
    }
    return true;
}

/** What a step back to `entry` gives the states, `now` being the states before it: the entry's,
    with the states the user made since added. */
Content expectedAfterStepTo (Content entry, const Content& now)
{
    // Works on a copy of the entry's list, because the shared one is const. If the entry was taken
    // with nextState 3, a user-made state with id 3 that exists now is carried over, while a state
    // with id 2 deleted since then comes back from the entry's own list.
    auto list = entry.states != nullptr ? *entry.states : NoteSequence::StateList {};
    bool added = false;
    if (now.states != nullptr)
        for (const auto& s : *now.states)
            if (s.id >= entry.nextState && s.userCreated && (int) list.size() < NoteSequence::maxStates
                && std::none_of (list.begin(), list.end(), [&] (const NoteSequence::SequenceState& t) { return t.id == s.id; }))
            {
                list.push_back (s);
                added = true;
            }
    // Without an addition the entry keeps its own pointer, so a null list stays null, which
    // sameStates tells apart from an empty one.
    if (added)
        entry.states = std::make_shared<const NoteSequence::StateList> (list);
    // The entry's current state must be in the resulting list; if it is not, the expected current
    // id is 0.
    if (std::none_of (list.begin(), list.end(), [&] (const NoteSequence::SequenceState& t) { return t.id == entry.currentState; }))
        entry.currentState = 0;
    return entry;
}

::testing::AssertionResult same (const Content& expected, const Content& actual)
{
    if (! sameNotes (expected.notes, actual.notes))
    {
        // The loop covers only the common length and compares with ==. When one list is merely
        // longer, or only rawTake differs, the message gives the two counts without a position.
        auto message = ::testing::AssertionFailure() << "the notes differ (" << expected.notes.size() << " expected, " << actual.notes.size() << ")";
        for (std::size_t i = 0; i < std::min (expected.notes.size(), actual.notes.size()); ++i)
            if (! (expected.notes[i] == actual.notes[i]))
                return message << ", first at " << i << ": id " << expected.notes[i].id << " / " << actual.notes[i].id;
        return message;
    }
    if (! sameBits (expected.lanes, actual.lanes))
        return ::testing::AssertionFailure() << "the lanes differ";
    const auto& g = expected.groove;
    const auto& h = actual.groove;
    if (g.swing != h.swing || g.curve != h.curve || g.stepsPerBeat != h.stepsPerBeat || g.active != h.active)
        return ::testing::AssertionFailure() << "the groove differs";
    if (! sameStates (expected.states, actual.states))
        return ::testing::AssertionFailure() << "the states differ";
    if (expected.currentState != actual.currentState)
        return ::testing::AssertionFailure() << "the current state is " << actual.currentState << ", not " << expected.currentState;
    return ::testing::AssertionSuccess();
}

// Makes one random edit per call of run() and reports how the history should have taken it.
// Choices and values all come from one generator, so a seed repeats a whole run with the same
// build. An extra draw anywhere shifts everything after it, and a seed noted from an earlier
// failure then leads to other edits.
class RandomModelEditor
{
public:
    explicit RandomModelEditor (unsigned seed) : random (seed)
    {
        NoteSequence::NoteList notes;
        for (int i = 0; i < 40; ++i)
            notes.push_back (randomNote());
        // randomNote() sets no ids, so the sequence hands them out here.
        seq.replaceAllNotesWithNewIds (std::move (notes));
        seq.addCCLane (1, "Mod");
        seq.addCCLanePoint (seq.copyCCLanes()[0].laneId, 1.0, 0.25);
        seq.logCurrentAsState ("First");
        // Comes last so that the setup itself cannot be undone: the history starts empty while the
        // notes, the lane and the logged state stay.
        seq.clearHistory();
    }

    NoteSequence seq;

    /** How the last edit was recorded. */
    enum class Recorded
    {
        byTransaction, ///< one step when it changed something
        before,        ///< one step, recorded before the edit
        not_,          ///< no step: the content changes outside the history
        undo,
        redo
    };

    // The repeated case labels are weights out of 20: four for plain note transactions, three for
    // undo, two each for redo and lane edits, one for each of the others. The result selects the
    // checks in runSeed, so a new kind of edit must return the value that matches how it is
    // recorded.
    Recorded run (std::string& what)
    {
        switch (pick (0, 19))
        {
            case 0:
            case 1:
            case 2:
            case 3:
                what = "notes edited in a transaction";
                inTransaction ([this] { noteEdits(); });
                return Recorded::byTransaction;
            case 4:
                what = "a cancelled transaction";
                {
                    // The inner braces end the transaction before the function returns. Reported
                    // as byTransaction: if no step was added, runSeed expects unchanged content,
                    // unless the step before it was recorded ahead of its edits.
                    EditTransaction edit (seq);
                    noteEdits();
                    laneEdit();
                    edit.cancel();
                }
                return Recorded::byTransaction;
            case 5:
                what = "nested transactions";
                inTransaction ([this] {
                    noteEdits();
                    {
                        // The inner transaction closes before the outer one, cancelled about half
                        // the time. However the two end, runSeed accepts one new step at most for
                        // the pair.
                        EditTransaction inner (seq);
                        noteEdits();
                        if (chance())
                            inner.cancel();
                    }
                });
                return Recorded::byTransaction;
            case 6:
                what = "a step recorded before its edits";
                // The step is pushed first and the edits follow without a transaction, so what an
                // undo must give back is the content at this call.
                seq.pushUndoState();
                noteEdits();
                if (chance())
                    laneEdit();
                return Recorded::before;
            case 7:
                what = "notes edited outside every step";
                noteEdits();
                return Recorded::not_;
            case 8:
                what = "the notes reordered, some listed twice";
                inTransaction ([this] {
                    auto notes = seq.copyNotes();
                    std::shuffle (notes.begin(), notes.end(), random);
                    if (! notes.empty() && chance())
                        notes.push_back (notes[(std::size_t) pick (0, (int) notes.size() - 1)]);
                    seq.replaceAllNotes (notes);
                });
                return Recorded::byTransaction;
            case 9:
                what = "every note given a new id";
                inTransaction ([this] { seq.setNotesWithNewIds (seq.copyNotes()); });
                return Recorded::byTransaction;
            case 10:
                what = "a chop baked";
                inTransaction ([this] {
                    // The loop runs over a copy of the notes, so baking does not disturb it. It
                    // stops after the first chopped note; with none, the transaction stays empty.
                    for (const auto& n : seq.copyNotes())
                        if (n.chopOn)
                        {
                            seq.bakeChoppedNote (n.id);
                            break;
                        }
                });
                return Recorded::byTransaction;
            case 11:
            case 12:
                what = "a lane edit";
                inTransaction ([this] { laneEdit(); });
                return Recorded::byTransaction;
            case 13:
                what = "the groove";
                // The swing is one of 0, 0.125, 0.25, 0.375 and 0.5. With so few values the groove
                // can come out as it was, which is a transaction that changes nothing.
                inTransaction ([this] { seq.setGroove ({ (float) pick (0, 4) / 8.0f, 0.0f, pick (2, 4), chance() }); });
                return Recorded::byTransaction;
            case 14:
                return stateEdit (what);
            case 15:
            case 16:
            case 17:
                what = "undo";
                // Called even when there is nothing to undo; runSeed then checks that the content
                // stayed the same. Redo is treated alike.
                seq.undo();
                return Recorded::undo;
            default:
                what = "redo";
                seq.redo();
                return Recorded::redo;
        }
    }

private:
    // Both ends are included, and lo must not be above hi. Callers that index with size() - 1
    // therefore test for an empty list first.
    int pick (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (random); }
    bool chance (int outOf = 2) { return pick (1, outOf) == 1; }

    template <typename Edit>
    void inTransaction (Edit&& edit)
    {
        // Declared before the edit runs, so it is destroyed after it and spans everything the edit
        // does.
        EditTransaction transaction (seq);
        edit();
    }

    NoteData randomNote()
    {
        NoteData n;
        n.noteNumber = pick (40, 80);
        n.startBeat = pick (0, 160) * 0.25;
        n.lengthBeats = pick (1, 8) * 0.25;
        // The points are spread evenly from 0 to 1: three points lie at 0, 0.5 and 1. A single
        // point goes to 0, as the division would otherwise be 0 / 0.
        const int points = pick (0, 6);
        for (int k = 0; k < points; ++k)
            n.pitchPoints.push_back ({ points > 1 ? k / (points - 1.0) : 0.0, pick (-20, 20) * 0.1, -0.02, 0.0, 0.02, 0.0, chance (4), false });
        if (chance (5))
        {
            n.chopOn = true;
            n.chop.slices = pick (2, 6);
        }
        if (chance (6))
            n.expressionGradientStops = { { 0.0f, 0xff112233u }, { 1.0f, 0xff445566u } };
        return n;
    }

    int randomNoteId()
    {
        // Read in place under the sequence's lock: a pick needs one id, not a copy of every note.
        const std::lock_guard<std::mutex> lock (seq.mutex());
        // The reference is used only while the lock is held, and just the id leaves the function.
        // std::mutex is not recursive, so nothing called from here may lock it again. With no
        // notes the result is -1, which noteEdits passes on like any other id.
        const auto& notes = seq.notesLocked();
        return notes.empty() ? -1 : notes[(std::size_t) pick (0, (int) notes.size() - 1)].id;
    }

    // Opens no transaction of its own: the caller decides whether these edits belong to a step,
    // which lets the same edits run inside, after and outside one.
    void noteEdits()
    {
        const int edits = pick (1, 6);
        for (int e = 0; e < edits; ++e)
        {
            // Drawn again for each edit, as the one before may have removed, split or added notes.
            const int id = randomNoteId();
            switch (pick (0, 11))
            {
                case 0: seq.setNoteVelocity (id, pick (1, 127)); break;
                case 1: seq.moveNote (id, pick (30, 90), pick (0, 200) * 0.25); break;
                case 2: seq.insertPitchPoint (id, pick (1, 9) * 0.1, pick (-10, 10) * 0.2); break;
                case 3: seq.setNoteLength (id, pick (1, 12) * 0.25); break;
                case 4: seq.removeNote (id); break;
                case 5: seq.addNote (randomNote()); break;
                case 6: seq.setNoteGhosted (id, chance()); break;
                case 7: seq.setNoteColours (id, (std::uint32_t) pick (0, 1 << 20), 0xff000000u); break;
                case 8:
                {
                    PitchLfo lfo;
                    lfo.startTime = 0.1;
                    lfo.endTime = 0.9;
                    lfo.depth = pick (1, 4);
                    lfo.shapePoints = { { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.0 } };
                    seq.addPitchLfo (id, lfo);
                    break;
                }
                case 9:
                    if (auto note = seq.findNote (id))
                    {
                        note->chopOn = ! note->chopOn;
                        note->chop.slices = pick (2, 8);
                        note->chop.sliceTimes = { 0.0, 0.3, 0.7, 1.0 };
                        seq.replaceNote (id, *note);
                    }
                    break;
                case 10: seq.setPressurePoints (id, { { 0.0, pick (0, 10) * 0.1 }, { 1.0, 0.5 } }); break;
                default:
                    // Splits at the middle: a note at beat 2 with length 1 is cut at 2.5. Nothing
                    // happens when the id finds no note.
                    if (const auto split = seq.findNote (id))
                        seq.splitNote (id, split->startBeat + split->lengthBeats * 0.5);
                    break;
            }
        }
    }

    void laneEdit()
    {
        // Like noteEdits, this leaves recording to the caller. The lane is chosen from a copy, and
        // -1 stands in when there is none.
        const auto lanes = seq.copyCCLanes();
        const int lane = lanes.empty() ? -1 : lanes[(std::size_t) pick (0, (int) lanes.size() - 1)].laneId;
        switch (pick (0, 5))
        {
            case 0: seq.addCCLane (pick (1, 100), "Lane " + juce::String (pick (0, 99))); break;
            case 1: seq.addCCLanePoint (lane, pick (0, 64) * 0.5, pick (0, 10) * 0.1); break;
            case 2: seq.renameCCLane (lane, "Renamed " + juce::String (pick (0, 9))); break;
            case 3:
                // This edit does not take away the last lane, so later lane edits keep something
                // to work on.
                if (lanes.size() > 1)
                    seq.removeCCLane (lane);
                break;
            case 4:
                // Edited in place, as the lane panels' drags do.
                seq.changeCCLane (lane, [v = pick (0, 10) * 0.1] (CCAutomationLane& l) {
                    // v was drawn once, when the lambda was made, so the first point and the
                    // default get the same value. A lane without points changes only its default.
                    if (! l.points.empty())
                        l.points.front().value = v;
                    l.defaultValue = v;
                });
                seq.publishDirtyCCLanes();
                break;
            default: seq.setCCLanePoints (lane, { { 0.0, 0.1 }, { 4.0, pick (0, 10) * 0.1 } }); break;
        }
    }

    Recorded stateEdit (std::string& what)
    {
        const auto states = seq.getStates();
        const int id = states->empty() ? 0 : (*states)[(std::size_t) pick (0, (int) states->size() - 1)].id;
        switch (pick (0, 3))
        {
            case 0:
                what = "a state switched to";
                // The queued state is applied only if queueState accepts the id. If it refuses, no
                // step is expected even though the result says before, and runSeed falls through
                // to its check for edits that added none.
                if (seq.queueState (id))
                    seq.applyQueuedState();
                return Recorded::before;
            case 1:
                what = "a state deleted";
                seq.deleteState (id);
                return Recorded::before;
            case 2:
                what = "one state kept";
                seq.keepOnlyState (id);
                return Recorded::before;
            default:
                what = "the notes logged as a state";
                // Logging adds a state without a step. This is the case that expectedAfterStepTo
                // allows for: an undo to an earlier entry must keep the state logged here.
                seq.logCurrentAsState ("Logged");
                return Recorded::not_;
        }
    }

    std::mt19937 random;
};

std::vector<unsigned> seeds()
{
    // A single seed wins over a count, and an empty variable counts as unset. Base 0 accepts
    // decimal as well as 0x notation.
    if (const char* one = std::getenv ("GK_UNDO_PROPERTY_SEED"); one != nullptr && *one != 0)
        return { (unsigned) std::strtoul (one, nullptr, 0) };
    unsigned count = 4;
    // Text that is not a number reads as 0 and is raised to 1, so at least one seed runs.
    if (const char* n = std::getenv ("GK_UNDO_PROPERTY_SEEDS"); n != nullptr && *n != 0)
        count = (unsigned) std::max (1, std::atoi (n));
    std::vector<unsigned> list;
    // Each seed depends only on its index, so a larger count adds seeds after the same first ones.
    // The first is 0x2545f494; later products may wrap, which is well defined for unsigned.
    for (unsigned i = 0; i < count; ++i)
        list.push_back (0x2545f491u * (i + 1) + 3u);
    return list;
}

/** The notes, lanes and groove alike (a round undone whole: the states follow their own rule at
    each step). */
::testing::AssertionResult sameSketch (const Content& expected, const Content& actual)
{
    // Copies the actual states into the expectation, so same() finds no difference there and
    // compares only the rest.
    auto e = expected;
    e.states = actual.states;
    e.currentState = actual.currentState;
    return same (e, actual);
}

// Keeps two stacks of contents, undos and redos, as a model of the history, and holds the sequence
// to them after each edit. After edits from A to B to C, undos holds A and B; an undo must then
// give B and moves C to redos. It returns void because the ASSERT macros need that.
void runSeed (unsigned seed)
{
    constexpr int rounds = 6, editsPerRound = 90; // a round fits in the 100 steps
    RandomModelEditor editor (seed);
    auto& seq = editor.seq;
    using Recorded = RandomModelEditor::Recorded;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        // Only the history starts afresh. The content carries over, so later rounds begin from
        // what earlier ones left.
        seq.clearHistory();
        std::vector<Content> undos, redos;
        // A step recorded before its edit takes in what a transaction right after it does.
        bool newestRecordedBefore = false;
        // The content after one edit is the content before the next: each is taken once and moves
        // on into the history or the next edit's before.
        auto before = contentOf (seq);
        for (int i = 0; i < editsPerRound; ++i)
        {
            // Read before the edit, since the checks below judge it by how the depths moved.
            const int depth = seq.undoDepth(), redoDepth = seq.redoDepth();
            std::string what;
            const auto recorded = editor.run (what);
            SCOPED_TRACE ("edit " + std::to_string (i) + ": " + what);
            auto after = contentOf (seq);
            if (recorded == Recorded::undo || recorded == Recorded::redo)
            {
                // Undo and redo are the same move in opposite directions: take the top of one
                // stack, put the content just left on the other.
                auto& from = recorded == Recorded::undo ? undos : redos;
                auto& to = recorded == Recorded::undo ? redos : undos;
                if (from.empty())
                    ASSERT_TRUE (same (before, after)) << "a step with nothing to take changed the content";
                else
                {
                    // Must come before the two lines below, which move before away and drop the
                    // entry compared here.
                    ASSERT_TRUE (same (expectedAfterStepTo (from.back(), before), after));
                    // What goes over is the content as it stood, not as the last step left it. If
                    // a step led to B and a loose edit made it B2, then after an undo the redo
                    // must give B2.
                    to.push_back (std::move (before));
                    from.pop_back();
                }
                newestRecordedBefore = false;
            }
            else if (recorded == Recorded::not_)
            {
                // An edit outside every step must leave both depths alone, so even the redo steps
                // survive it.
                ASSERT_EQ (seq.undoDepth(), depth);
                ASSERT_EQ (seq.redoDepth(), redoDepth);
                // A loose edit that changed something ends the allowance: the next transaction
                // that changes content must add its own step.
                newestRecordedBefore = newestRecordedBefore && same (before, after);
            }
            else if (seq.undoDepth() == depth + 1)
            {
                // One new step: its entry is the content before the edit, and whatever could be
                // redone is gone.
                undos.push_back (std::move (before));
                redos.clear();
                newestRecordedBefore = recorded == Recorded::before;
            }
            else
            {
                ASSERT_EQ (seq.undoDepth(), depth);
                // Without a new step the content must be unchanged, except right after a step
                // recorded before its edits. If that step was pushed at A, its edits led to B and
                // a transaction then led to C, one undo goes from C to A, and undos already ends
                // with A.
                ASSERT_TRUE (newestRecordedBefore || same (before, after)) << "changed without a step";
                // The allowance covers one change only; a transaction that changed nothing leaves
                // it open.
                newestRecordedBefore = newestRecordedBefore && same (before, after);
            }
            // Checked after each edit, so a step lost or added by mistake shows at the edit that
            // caused it.
            ASSERT_EQ (seq.undoDepth(), (int) undos.size());
            ASSERT_EQ (seq.redoDepth(), (int) redos.size());
            before = std::move (after);
        }
        // The whole round forward, back (to the content before its first step: edits outside
        // every step may have come before it), and forward again.
        const auto oldest = undos.empty() ? contentOf (seq) : undos.front();
        // Redoing first brings the round to its far end, so that end is the content after the last
        // step still in the history.
        while (seq.canRedo())
            seq.redo();
        const auto end = contentOf (seq);
        while (seq.canUndo())
            seq.undo();
        // Compared without the states, because those the user made during the round outlive the
        // undo. EXPECT lets the way forward be checked even if this fails.
        EXPECT_TRUE (sameSketch (oldest, contentOf (seq))) << "undoing the round does not give its start back";
        while (seq.canRedo())
            seq.redo();
        EXPECT_TRUE (sameSketch (end, contentOf (seq))) << "redoing the round does not give its end back";
    }
}

TEST (UndoHistory, RandomEditsOfEveryKindUndoAndRedoTheWholeContentExactly)
{
    for (const auto seed : seeds())
    {
        SCOPED_TRACE ("seed " + std::to_string (seed) + " (GK_UNDO_PROPERTY_SEED=" + std::to_string (seed) + " runs it alone)");
        runSeed (seed);
        // A failed ASSERT leaves only runSeed, so the loop has to stop here itself. After a failed
        // EXPECT the remaining seeds still run.
        if (HasFatalFailure())
            return;
    }
}
} // namespace undoproperty
