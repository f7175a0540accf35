/*
 * Checks how edit sessions share one sequence: a session takes a snapshot of its notes when it
 * opens, previews results computed from that snapshot, and ends by apply, which leaves one undo
 * step, or by cancel, which gives the notes back and leaves none. The tests compare two views, the
 * sequence itself and the roll's own copy of the notes, against the notes as they were before.
 * They open sessions side by side, overlapping and twice under one kind, and put undo, key edits,
 * a change of model or the roll's destruction in between. Edits made beside a session must survive
 * its end.
 */
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "support/HostXErrorHandler.h"
#include "support/JuceAssertionLog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
using glimmerkey::pianoroll::RollSessions;
namespace kinds = glimmerkey::pianoroll::noteEditSessions;

namespace
{
/** Plain sessions opened on chosen notes of the roll's four. */
struct RollSessionsFixture : RollWithCurvedNotes
{
    RollSessionsFixture() { bench.tick(); }

    // The note ids are captured by value because the session is handed a function to call, not a
    // list of notes. The check is EXPECT because ASSERT needs a function returning void, so
    // callers must pass notes on which a session does open.
    RollSessions::Session& openOn (const std::string& kind, std::set<int> noteIds)
    {
        auto* s = sessions.open (kind, sequence, [this, noteIds] { return notesWithIds (sequence, noteIds); });
        EXPECT_NE (s, nullptr);
        return *s;
    }

    // Works from the snapshot it is given, so amounts do not add up: a preview of 1.0 followed by
    // an apply of 0.5 leaves a note at +0.5, not +1.5.
    static pianoroll::EditSession::Compute nudge (double amount)
    {
        return [amount] (const NoteList& snapshot) { return nudged (snapshot, amount); };
    }

    // Reads the roll's copy, where the other checks read the sequence; a preview that reached only
    // the sequence would show up here. The id must be one the roll holds.
    double shownStart (int id) { return bench.roll().notes().findById (id)->startBeat; }
};
} // namespace

TEST_F (RollSessionsFixture, TwoSessionsOnDisjointNotesPreviewTogetherAndEndApart)
{
    auto& first = openOn ("first", { ids[0], ids[1] });
    auto& second = openOn ("second", { ids[2], ids[3] });
    sessions.preview (first, nudge (1.0), true);
    sessions.preview (second, nudge (2.0), true);
    EXPECT_EQ (sessions.openCount(), 2u);
    // The roll shows both previews at once (each preview syncs the roll's copy).
    EXPECT_DOUBLE_EQ (shownStart (ids[1]), startBefore (ids[1]) + 1.0);
    EXPECT_DOUBLE_EQ (shownStart (ids[3]), startBefore (ids[3]) + 2.0);

    // The amount differs from the preview's 1.0 so that the result tells whether apply computed
    // afresh or merely kept what was shown.
    sessions.apply (first, nudge (0.5));
    EXPECT_EQ (sessions.openCount(), 1u);
    // The two previews before it recorded nothing, so the apply is the only step.
    EXPECT_EQ (sequence.undoDepth(), 1);
    EXPECT_DOUBLE_EQ (sequence.findNote (ids[0])->startBeat, startBefore (ids[0]) + 0.5);
    EXPECT_DOUBLE_EQ (sequence.findNote (ids[2])->startBeat, startBefore (ids[2]) + 2.0) << "the other preview stays";

    sessions.cancel (second);
    EXPECT_EQ (sessions.openCount(), 0u);
    EXPECT_TRUE (*sequence.findNote (ids[2]) == noteIn (before, ids[2]));
    EXPECT_EQ (sequence.undoDepth(), 1);

    // The applied step's "before" held no preview: undo gives back the sketch as it was, and the
    // cancelled preview does not come back.
    sequence.undo();
    EXPECT_EQ (sequence.copyNotes(), before);
    // The step's "after" must be free of the other preview as well: redo brings back +0.5 on the
    // first note and leaves the third where it was.
    sequence.redo();
    EXPECT_DOUBLE_EQ (sequence.findNote (ids[0])->startBeat, startBefore (ids[0]) + 0.5);
    EXPECT_TRUE (*sequence.findNote (ids[2]) == noteIn (before, ids[2]));
}

TEST_F (RollSessionsFixture, AnUndoFromOutsideNeverRecordsThePreview)
{
    {
        model::EditTransaction edit (sequence);
        // Moves a note the session below does not hold, so the undo and the preview touch
        // different notes and can be checked apart.
        sequence.moveNote (ids[3], 70, 9.0);
    }
    auto& session = openOn ("open", { ids[0] });
    sessions.preview (session, nudge (1.0), true);

    bench.roll().runBesideEditSessions (sequence, [this] { sequence.undo(); });
    EXPECT_EQ (sequence.findNote (ids[3])->noteNumber, noteIn (before, ids[3]).noteNumber);
    EXPECT_DOUBLE_EQ (sequence.findNote (ids[0])->startBeat, startBefore (ids[0]) + 1.0) << "the preview came back";
    EXPECT_DOUBLE_EQ (shownStart (ids[3]), startBefore (ids[3]));

    sessions.cancel (session);
    // With the session cancelled, the redo replays only the recorded move to note 70. A preview
    // caught in the step during the undo would reappear on the first note here.
    bench.roll().runBesideEditSessions (sequence, [this] { sequence.redo(); });
    EXPECT_EQ (sequence.findNote (ids[3])->noteNumber, 70);
    EXPECT_TRUE (*sequence.findNote (ids[0]) == noteIn (before, ids[0])) << "the redo step holds no preview";
}

TEST_F (RollSessionsFixture, OverlappingSessionsEachWriteBackWhatTheySaw)
{
    // A whole-sketch session and a later one on one of its notes: applying the later one and then
    // cancelling the earlier one puts the earlier one's snapshot back over the shared note.
    auto& all = openOn ("all", { ids[0], ids[1], ids[2], ids[3] });
    sessions.preview (all, nudge (1.0), false);
    auto& one = openOn ("one", { ids[0] });
    // The later snapshot includes the earlier session's preview. The shared note therefore goes
    // from +1.0 to +1.5 in the preview and ends at +1.25 once 0.25 is applied.
    EXPECT_DOUBLE_EQ (one.edit.snapshot().front().startBeat, startBefore (ids[0]) + 1.0);
    sessions.preview (one, nudge (0.5), true);
    sessions.apply (one, nudge (0.25));
    EXPECT_EQ (sequence.undoDepth(), 1);
    const auto applied = *sequence.findNote (ids[0]);
    sessions.cancel (all);
    // The later session's Apply is an edit beside the earlier one: its note keeps it.
    EXPECT_TRUE (*sequence.findNote (ids[0]) == applied);
    // The three notes that only the earlier session held do go back on its cancel.
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE (*sequence.findNote (ids[(size_t) i]) == noteIn (before, ids[(size_t) i]));
    // One undo must reach the notes without any preview, although the later session opened on a
    // note already shifted by 1.0.
    sequence.undo();
    EXPECT_EQ (sequence.copyNotes(), before);
}

namespace
{
/** How the dialog ends after the user edited notes in the roll beside it. */
enum class Ending
{
    cancel,
    // Opens the same kind again on the same ids, which ends the session already open.
    reopen,
    previewThenCancel
};

// Adds the parameter to the existing fixture through WithParamInterface, so TEST_P bodies get both
// GetParam and the fixture's helpers.
struct EditsBesideADialog : RollSessionsFixture, ::testing::WithParamInterface<Ending>
{
};

// GoogleTest builds the test names from these strings, so they must be unique and hold no spaces
// or punctuation.
std::string endingName (const ::testing::TestParamInfo<Ending>& info)
{
    switch (info.param)
    {
        case Ending::cancel: return "Cancel";
        case Ending::reopen: return "Reopen";
        case Ending::previewThenCancel: return "PreviewThenCancel";
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new ending lacks a name.
    return "Unknown";
}
} // namespace

TEST_P (EditsBesideADialog, KeepTheirEditWhileTheUntouchedNotesComeBackExactly)
{
    const std::set<int> all (ids.begin(), ids.end());
    auto* session = &openOn ("beside", all);
    sessions.preview (*session, nudge (1.0), true);
    // Taken while the preview shows, because the key press below acts on the previewed note, not
    // on the original one.
    const auto previewed = sequence.copyNotes();

    // Beside the open dialog: the user moves one previewed note and deletes another.
    const int moved = ids[1], deleted = ids[2];
    bench.state().selection.clear();
    bench.state().selection.notes.insert (moved);
    bench.state().selection.primaryId = moved;
    bench.tick();
    ASSERT_TRUE (bench.typeKey ("Shift+Up"));
    const auto edited = *sequence.findNote (moved);
    ASSERT_FALSE (edited == noteIn (previewed, moved)) << "the key moved the note";
    bench.state().selection.clear();
    bench.state().selection.notes.insert (deleted);
    bench.state().selection.primaryId = deleted;
    bench.tick();
    ASSERT_TRUE (bench.typeKey ("Delete"));
    ASSERT_FALSE (sequence.findNote (deleted).has_value());
    // Counted after both key edits, so the later check measures only what ending the session adds.
    const int steps = sequence.undoDepth();

    switch (GetParam())
    {
        case Ending::cancel:
            sessions.cancel (*session);
            break;
        case Ending::reopen:
            // The pointer has to be replaced: the old session is over once the kind is opened
            // again, and the checks and the cancel below use the new one.
            session = &openOn ("beside", all);
            EXPECT_TRUE (noteIn (session->edit.snapshot(), moved) == edited) << "the new dialog starts from the edit";
            break;
        case Ending::previewThenCancel:
            sessions.preview (*session, nudge (2.0), true);
            EXPECT_TRUE (*sequence.findNote (moved) == edited) << "a later preview leaves the edited note alone";
            EXPECT_DOUBLE_EQ (shownStart (ids[0]), startBefore (ids[0]) + 2.0) << "and previews the others";
            sessions.cancel (*session);
            break;
    }
    EXPECT_TRUE (*sequence.findNote (moved) == edited);
    EXPECT_FALSE (sequence.findNote (deleted).has_value());
    // Holds for the reopened session too, since it has not previewed anything yet and the old one
    // gave its notes back.
    EXPECT_TRUE (*sequence.findNote (ids[0]) == noteIn (before, ids[0]));
    EXPECT_TRUE (*sequence.findNote (ids[3]) == noteIn (before, ids[3]));
    EXPECT_EQ (sequence.undoDepth(), steps) << "giving notes back records no step";
    // The other two endings have already cancelled their session inside the switch.
    if (GetParam() == Ending::reopen)
        sessions.cancel (*session);
}

INSTANTIATE_TEST_SUITE_P (CancelReopenAndPreview, EditsBesideADialog,
                          ::testing::Values (Ending::cancel, Ending::reopen, Ending::previewThenCancel), endingName);

TEST_F (RollSessionsFixture, ShowingAnotherModelCancelsSessionsInTheSequenceTheyOpenedOn)
{
    // Because its ids match the sketch's, notes given back by id to the wrong sequence would land
    // here without an error; comparing both sequences afterwards catches that.
    model::NoteSequence pattern;
    fillCurved (pattern, 4); // the same ids as the sketch's notes
    const auto patternBefore = pattern.copyNotes();
    auto& session = openOn ("open", { ids[0], ids[1] });
    sessions.preview (session, nudge (1.0), true);

    bench.roll().setCurrentModel (&pattern, 0.0);
    EXPECT_EQ (sessions.openCount(), 0u);
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (pattern.copyNotes(), patternBefore);

    // Showing the same model again ends nothing.
    auto* onPattern = sessions.open ("pattern", pattern, [&pattern] { return pattern.copyNotes(); });
    ASSERT_NE (onPattern, nullptr);
    // Same model and same position, so the session stays. The call further down changes only the
    // position, from 0.0 to 8.0, and that is enough to cancel it.
    bench.roll().setCurrentModel (&pattern, 0.0);
    EXPECT_EQ (sessions.openCount(), 1u);

    // The same pattern opened from a clip elsewhere in the playlist: the dialog's notes no
    // longer sit where the roll shows them, so it is cancelled and gives its notes back.
    sessions.preview (*onPattern, nudge (1.0), true);
    bench.roll().setCurrentModel (&pattern, 8.0);
    EXPECT_EQ (sessions.openCount(), 0u);
    EXPECT_EQ (pattern.copyNotes(), patternBefore);
}

TEST_F (RollSessionsFixture, QuantizeTakesTheSelectionAsTheModelHoldsItNow)
{
    bench.state().selection.notes = { ids[0], ids[2] };
    // Deliberately a note outside the selected set, so a snapshot that added the primary note
    // would hold three notes instead of two.
    bench.state().selection.primaryId = ids[3];
    // Moved after the roll's last sync: the snapshot must not take the roll's older copy.
    sequence.moveNote (ids[0], 66, 5.0);
    auto* session = kinds::openQuantize (sessions, context);
    ASSERT_NE (session, nullptr);
    ASSERT_EQ (session->edit.snapshot().size(), 2u) << "the primary note alone does not count";
    sessions.preview (*session, nudge (1.0), true);
    sessions.cancel (*session);
    // Cancel gives back what the snapshot held, so 66 and 5.0 show that it was read from the
    // sequence after the move.
    EXPECT_EQ (sequence.findNote (ids[0])->noteNumber, 66);
    EXPECT_DOUBLE_EQ (sequence.findNote (ids[0])->startBeat, 5.0);
}

TEST_F (RollSessionsFixture, ADialogTakesTheKeysOnceTheRollIsOnScreenAndAsksNoneBefore)
{
    // A factory, because each attach takes ownership of its dialog and the test attaches two.
    const auto dialogWantingKeys = [] {
        auto d = std::make_unique<juce::Component>();
        d->setWantsKeyboardFocus (true);
        d->setBounds (10, 10, 100, 60);
        return d;
    };
    auto& session = openOn ("Quantize", { ids[0] });
    {
        // A roll without a window (none yet, or a headless one) has no focus to give: the
        // framework asserts when asked for it there.
        const glimmerkey::test::JuceAssertionLog log;
        sessions.attachDialog (session, dialogWantingKeys());
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE (log.assertions().empty()) << log.assertions().front();
        EXPECT_FALSE (session.dialog->hasKeyboardFocus (true));
    }
    glimmerkey::test::installHostXErrorHandler(); // a bare X server has no window manager
    bench.roll().addToDesktop (0);
    bench.roll().setVisible (true);
    if (! bench.roll().isShowing())
        GTEST_SKIP() << "no X display";
    // Attached anew now that the roll is showing; the check below reads the dialog through the
    // session, which holds this second one.
    sessions.attachDialog (session, dialogWantingKeys());
    EXPECT_TRUE (session.dialog->hasKeyboardFocus (true)) << "Return and Escape reach the dialog";
    sessions.cancel (session);
}

TEST_F (RollSessionsFixture, QuantizeWithNothingSelectedOpensNothingAndEndsTheOpenOne)
{
    bench.state().selection.notes = { ids[1] };
    auto* session = kinds::openQuantize (sessions, context);
    ASSERT_NE (session, nullptr);
    sessions.preview (*session, nudge (1.0), true);
    bench.state().selection.notes.clear();
    // The old session ends even though no new one replaces it, so its preview must not stay behind
    // in the notes.
    EXPECT_EQ (kinds::openQuantize (sessions, context), nullptr);
    EXPECT_EQ (sessions.openCount(), 0u);
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_DOUBLE_EQ (shownStart (ids[1]), startBefore (ids[1]));
}

TEST_F (RollSessionsFixture, ReopeningAKindStartsFromTheRestoredNotes)
{
    bench.state().selection.notes = { ids[1] };
    auto* first = kinds::openQuantize (sessions, context);
    sessions.preview (*first, nudge (1.0), true);
    auto* second = kinds::openQuantize (sessions, context);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (sessions.openCount(), 1u);
    EXPECT_EQ (sessions.find (kinds::quantizeKind), second);
    // The snapshot must hold the original start, not the +1.0 the first session was showing. The
    // first pointer is not used again, as its session has ended.
    EXPECT_TRUE (second->edit.snapshot().front() == noteIn (before, ids[1]));
    EXPECT_EQ (sequence.copyNotes(), before);
}

TEST_F (RollSessionsFixture, GrooveSessionsPutTheGrooveOfTheOpeningBack)
{
    auto& groove = bench.state().groove;
    engines::GrooveSettings swung;
    swung.enabled = true;
    swung.swing = 0.4f;
    swung.amount = 1.0f;
    const auto sessionPreview = [&] (RollSessions::Session& s) {
        // The groove is set apart from the note preview, so cancel has two things to put back: the
        // notes and the groove the sequence plays.
        pianoroll::grooveLink::setGroove (context, swung); // the whole-track preview
        sessions.preview (s, nudge (0.5), false);
    };

    auto* session = openGrooveAsThePillDoes (sessions, context);
    ASSERT_NE (session, nullptr);
    // The test selects nothing, and the session still takes all four notes.
    EXPECT_EQ (session->edit.snapshot().size(), 4u);
    EXPECT_TRUE (groove.dialogOpen);
    sessionPreview (*session);
    ASSERT_TRUE (sequence.groove().active);
    sessions.cancel (*session);
    EXPECT_FALSE (groove.dialogOpen);
    EXPECT_FLOAT_EQ (groove.current.swing, 0.0f);
    EXPECT_FALSE (sequence.groove().active);
    EXPECT_EQ (sequence.copyNotes(), before);

    // Apply keeps the groove with the notes in one step whose "before" has the old groove too.
    session = openGrooveAsThePillDoes (sessions, context);
    sessionPreview (*session);
    // The groove is set in the function passed to apply so that it falls into the same undo step
    // as the notes. Setting it outside the call could leave one undo restoring the notes but not
    // the groove.
    sessions.apply (*session, nudge (0.5), [&] { pianoroll::grooveLink::setGroove (context, swung); });
    EXPECT_TRUE (sequence.groove().active);
    EXPECT_EQ (sequence.undoDepth(), 1);
    sequence.undo();
    EXPECT_FALSE (sequence.groove().active);
    EXPECT_EQ (sequence.copyNotes(), before);
}

TEST_F (RollSessionsFixture, AGrooveOpenedOnAnEmptySketchStillOpens)
{
    sequence.clearNotes();
    auto* session = openGrooveAsThePillDoes (sessions, context);
    ASSERT_NE (session, nullptr);
    EXPECT_TRUE (session->edit.isEmpty());
    sessions.apply (*session, nudge (1.0));
    // Applying to no notes records no step, and the direct clearNotes call above left none either.
    EXPECT_EQ (sequence.undoDepth(), 0);
}

TEST (RollSessionsClosing, ClosingTheRollPutsEverySessionBackNewestFirstAndKeepsOtherEdits)
{
    // Both orders matter because the sessions share two notes. If the later snapshot holds the
    // earlier preview, quantize first means the groove starts from +0.5: giving back newest first
    // goes to +0.5 and then to the original, while the reverse would end at +0.5.
    for (bool quantizeFirst : { true, false })
    {
        SCOPED_TRACE (quantizeFirst ? "quantize opened first" : "groove opened first");
        // Declared outside the inner block so that it outlives the roll and can be inspected after
        // the roll's destructor has run.
        model::NoteSequence sequence;
        const auto ids = fillCurved (sequence, 3);
        const auto before = sequence.copyNotes();
        int added = -1;
        {
            // No session is cancelled explicitly in this block; leaving it destroys the roll, and
            // that alone has to end both.
            PianoRollEditor roll (&sequence);
            auto& sessions = roll.editSessions();
            const auto& context = roll.context();
            roll.state.selection.notes = { ids[0], ids[1] };
            const auto openQuantize = [&] {
                auto* q = kinds::openQuantize (sessions, context);
                sessions.preview (*q, [] (const NoteList& s) { return nudged (s, 0.5); }, true);
            };
            const auto openGroove = [&] {
                auto* g = openGrooveAsThePillDoes (sessions, context);
                engines::GrooveSettings swung;
                swung.enabled = true;
                swung.swing = 0.4f;
                pianoroll::grooveLink::setGroove (context, swung);
                sessions.preview (*g, [] (const NoteList& s) { return nudged (s, 1.0); }, false);
            };
            if (quantizeFirst)
            {
                openQuantize();
                openGroove();
            }
            else
            {
                openGroove();
                openQuantize();
            }
            ASSERT_TRUE (sequence.groove().active);
            // Edits made elsewhere meanwhile (a take recorded, a note deleted) are kept.
            added = sequence.createNote (70, 12.0, 1.0);
            // The groove session covers this note, so giving its notes back must not bring a
            // deleted one to life again.
            sequence.removeNote (ids[2]);
        }
        EXPECT_FALSE (sequence.groove().active) << "the groove the sequence plays is put back too";
        EXPECT_TRUE (*sequence.findNote (ids[0]) == noteIn (before, ids[0]));
        EXPECT_TRUE (*sequence.findNote (ids[1]) == noteIn (before, ids[1]));
        EXPECT_TRUE (sequence.findNote (added).has_value());
        EXPECT_FALSE (sequence.findNote (ids[2]).has_value());
        // Neither the direct edits nor the restoring at close count as undo steps.
        EXPECT_EQ (sequence.undoDepth(), 0);
    }
}
