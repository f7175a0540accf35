// The arpeggiator on the roll: the chord is replaced by the live arpeggio while the dialog is
// open (no undo step), Apply keeps it as one step, Cancel brings the chord and the selection back
// exactly.
#include "dialogs/arp/ArpDialog.h"
#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
namespace arp = glimmerkey::pianoroll::arpeggioSession;

namespace
{
// Holds a chord of 60, 64 and 67 on beats 0 to 2 and a lone 72 at beat 8 that is not selected. The
// 72 comes first in the list, so the chord has indexes 1 to 3, and comparing whole lists with the
// starting one also notices a changed order.
struct ArpSessionFixture : ::testing::Test
{
    // Declared first because the references below are bound to parts of the bench, and members are
    // initialised in the order they are declared.
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    const pianoroll::RollContext& context = bench.roll().context();
    std::vector<int> ids;
    NoteList before;

    ArpSessionFixture()
    {
        NoteList notes;
        for (const int pitch : { 72, 60, 64, 67 })
        {
            model::NoteData n;
            n.noteNumber = pitch;
            n.startBeat = pitch == 72 ? 8.0 : 0.0;
            n.lengthBeats = 2.0;
            notes.push_back (n);
        }
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        for (const auto& n : sequence.copyNotes())
            ids.push_back (n.id);
        // Taken after the new ids are assigned, so comparing with this list checks ids as well as
        // pitches and times.
        before = sequence.copyNotes();
        bench.tick();
        auto& sel = context.state.selection;
        sel.clear();
        for (size_t i = 1; i < 4; ++i)
            sel.notes.insert (ids[i]);
        sel.primaryId = ids[2];
    }

    // Leaves out the notes from beat 8 on, so the lone 72 does not mix with an arpeggio step of
    // the same pitch. The pitches come in the sequence's own order and are not sorted.
    std::vector<int> pitchesFrom (double beat) const
    {
        std::vector<int> out;
        for (const auto& n : sequence.copyNotes())
            if (n.startBeat < 8.0 && n.startBeat >= beat)
                out.push_back (n.noteNumber);
        return out;
    }
};
} // namespace

TEST_F (ArpSessionFixture, PreviewReplacesTheChordAndCancelBringsItBackExactly)
{
    const int depth = bench.undoDepth();
    ASSERT_TRUE (context.registries.commands.perform (context, "arpeggioDialog"));
    auto* dialog = arp::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    // The chord lasts 2 beats, which is four eighths: three chord notes, then the first again.
    EXPECT_EQ (pitchesFrom (0.0), (std::vector<int> { 60, 64, 67, 60 })) << "eighths up the chord in place of it";
    EXPECT_EQ (bench.undoDepth(), depth);
    EXPECT_EQ (context.state.selection.notes.size(), 4u) << "the preview is the selection";
    EXPECT_FALSE (sequence.findNote (ids[1]).has_value());
    for (const auto& n : playedNotes (sequence))
        EXPECT_NE (n.id, ids[1]) << "the engine plays the arpeggio, not the chord";

    // The field is set directly, so the preview has to be updated by hand. With two octaves the
    // fourth step goes on to 72, an octave above 60, and does not return to 60.
    dialog->octaves = 2;
    dialog->updatePreview();
    EXPECT_EQ (pitchesFrom (0.0), (std::vector<int> { 60, 64, 67, 72 }));

    dialog->cancelButton.onClick();
    // Runs what the click may have put off to a later message, so the session is looked up after
    // the close is complete.
    test::runPostedMessages();
    EXPECT_EQ (arp::openDialog (sessions), nullptr);
    EXPECT_EQ (sequence.copyNotes(), before) << "the chord is back with its ids and place";
    EXPECT_EQ (bench.undoDepth(), depth);
    EXPECT_EQ (context.state.selection.notes.size(), 3u);
    EXPECT_TRUE (context.state.selection.notes.contains (ids[1]));
}

TEST_F (ArpSessionFixture, ApplyKeepsTheArpeggioAsOneUndoStep)
{
    const int depth = bench.undoDepth();
    auto* dialog = arp::open (sessions, context);
    ASSERT_NE (dialog, nullptr);
    // The knob notifies synchronously, so the new rate has taken effect before Apply is clicked.
    // Two beats hold two quarters, so just 60 and 64 remain.
    dialog->rateKnob.setValue (2, juce::sendNotificationSync); // quarters
    dialog->applyButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (arp::openDialog (sessions), nullptr);
    EXPECT_EQ (pitchesFrom (0.0), (std::vector<int> { 60, 64 }));
    EXPECT_EQ (bench.undoDepth(), depth + 1);
    for (const int id : context.state.selection.notes)
        EXPECT_TRUE (sequence.findNote (id).has_value()) << "the kept notes are selected";
    EXPECT_EQ (context.state.selection.notes.size(), 2u);
    const auto kept = sequence.copyNotes();
    for (const auto& n : kept)
        if (n.startBeat < 8.0)
        {
            EXPECT_EQ (n.pressurePoints.size(), 9u) << "Slice samples the chord's expression under each step";
        }

    // Undo must bring back the chord with its ids, and redo the kept arpeggio with its own, since
    // both comparisons cover the whole list.
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);
    bench.typeKey ("Ctrl+Shift+Z");
    EXPECT_EQ (sequence.copyNotes(), kept);
}

TEST_F (ArpSessionFixture, AnEmptyArpeggioLeavesNothingAndStillCancelsBack)
{
    auto* dialog = arp::open (sessions, context);
    ASSERT_NE (dialog, nullptr);
    // An empty source gives a preview with no notes. The session still holds the chord it took on
    // opening, so Cancel can restore it although nothing is left in its place.
    dialog->setSourceNotes (std::make_shared<const NoteList>());
    dialog->updatePreview();
    EXPECT_TRUE (pitchesFrom (0.0).empty());
    EXPECT_TRUE (context.state.selection.notes.empty());
    dialog->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (sequence.copyNotes(), before);

    context.state.selection.clear();
    // Callers must be ready for a null dialog when the selection is empty.
    EXPECT_EQ (arp::open (sessions, context), nullptr) << "nothing selected, no dialog";
}

TEST_F (ArpSessionFixture, ArpeggiatingAgainKeepsTheShownArpeggioAndStartsFromIt)
{
    const int depth = bench.undoDepth();
    ASSERT_TRUE (context.registries.commands.perform (context, "arpeggioDialog"));
    ASSERT_NE (arp::openDialog (sessions), nullptr);
    // Copied before the second command, because these are the notes and ids that the second dialog
    // must start from and return to.
    const auto firstArpeggio = sequence.copyNotes();
    const auto firstIds = context.state.selection.notes;
    ASSERT_EQ (firstIds.size(), 4u);

    ASSERT_TRUE (context.registries.commands.perform (context, "arpeggioDialog"));
    auto* second = arp::openDialog (sessions);
    ASSERT_NE (second, nullptr) << "a new arpeggio opens on the one shown";
    EXPECT_EQ (bench.undoDepth(), depth + 1) << "the first arpeggio is kept as its own step";
    EXPECT_EQ (second->sourceNotes().size(), 4u);
    for (const auto& n : second->sourceNotes())
        EXPECT_TRUE (firstIds.contains (n.id)) << "its source is the first arpeggio's notes";

    second->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_EQ (sequence.copyNotes(), firstArpeggio) << "Cancel brings back the first arpeggio, not the chord";
    EXPECT_EQ (context.state.selection.notes, firstIds);
    // The second session was cancelled and left no step, so one undo takes back the first arpeggio
    // and reaches the chord.
    bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (sequence.copyNotes(), before);
}

TEST_F (ArpSessionFixture, TheRollKeepsTheKeyboardWhileTheDialogIsOpen)
{
    glimmerkey::test::installHostXErrorHandler(); // a bare X server has no window manager
    // A component can take the keyboard focus only when it is on screen, so the roll gets a
    // desktop window. Where that does not show, the test is skipped.
    bench.roll().addToDesktop (0);
    bench.roll().setVisible (true);
    if (! bench.roll().isShowing())
        GTEST_SKIP() << "no X display";
    // The roll takes the focus before the dialog opens, so a dialog that grabbed it would be
    // noticed.
    bench.roll().grabKeyboardFocus();
    auto* dialog = arp::open (sessions, context);
    ASSERT_NE (dialog, nullptr);
    // The true argument includes the dialog's child controls, while the false below asks for the
    // roll itself and not one of its children.
    EXPECT_FALSE (dialog->hasKeyboardFocus (true));
    EXPECT_TRUE (bench.roll().hasKeyboardFocus (false)) << "the roll's keys keep working";
    dialog->cancelButton.onClick();
    test::runPostedMessages();
    bench.roll().removeFromDesktop();
}

TEST_F (ArpSessionFixture, TheDialogArpeggiatesTheSessionsOwnSnapshotWithoutACopyOfItsOwn)
{
    // Over a whole big sketch a copy of the chord in the dialog doubles what it holds open.
    auto* dialog = arp::open (sessions, context);
    ASSERT_NE (dialog, nullptr);
    auto* session = sessions.findByDialog (dialog);
    ASSERT_NE (session, nullptr);
    // Compares addresses, not contents: an equal copy would fail.
    EXPECT_EQ (&dialog->sourceNotes(), &session->edit.snapshot());
    ASSERT_EQ (dialog->sourceNotes().size(), 3u);
    for (const auto& n : dialog->sourceNotes())
        EXPECT_NE (std::find (ids.begin() + 1, ids.end(), n.id), ids.end()) << "a chord note, not the note beside it";
    dialog->cancelButton.onClick();
    test::runPostedMessages();
    EXPECT_TRUE (sequence.copyNotes() == before);
}
