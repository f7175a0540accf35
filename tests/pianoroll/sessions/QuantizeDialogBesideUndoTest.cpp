// The quantize dialog over every selected note, and an undo beside it (Ctrl+Z with the dialog
// open): its preview steps aside for the undo and comes back over the notes it moved, as the
// very notes the preview showed, and Apply keeps that preview as one undo step.
#include "dialogs/tidy/QuantizeDialog.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;

TEST (QuantizeDialogBesideUndo, ThePreviewComesBackAfterTheUndoAndApplyKeepsIt)
{
    RollBench bench { RollBench::Options { 1200, 800 } };
    auto& sequence = bench.sequence();
    NoteList notes;
    for (int i = 0; i < 48; ++i)
        notes.push_back (curvedNote (48 + i % 24, i * 0.5 + 0.07)); // off the grid
    sequence.replaceAllNotesWithNewIds (std::move (notes));
    const auto first = sequence.copyNotes().front();
    {
        model::EditTransaction step (sequence);
        sequence.moveNote (first.id, first.noteNumber + 5, first.startBeat);
        step.commit();
    }
    const auto opened = sequence.copyNotes();
    bench.tick();
    bench.typeKey ("Ctrl+A");
    auto& sessions = bench.roll().editSessions();
    ASSERT_NE (pianoroll::quantizeSession::open (sessions, bench.roll().context()), nullptr);
    bench.tick();
    const auto previewed = sequence.copyNotes();
    ASSERT_NE (previewed, opened) << "the preview moves the notes onto the grid";

    // The undo takes the move made before the dialog opened back; every other note shows the
    // preview again.
    bench.roll().runBesideEditSessions (sequence, [&sequence] { sequence.undo(); });
    bench.tick();
    const auto afterUndo = sequence.copyNotes();
    ASSERT_EQ (afterUndo.size(), previewed.size());
    EXPECT_EQ (afterUndo.front().noteNumber, first.noteNumber) << "the undone move";
    for (std::size_t i = 1; i < afterUndo.size(); ++i)
        EXPECT_EQ (afterUndo[i], previewed[i]) << "note " << i;
    test::writeReviewPicture (bench.render(), "quantize-dialog-after-undo-beside.png");

    // Apply keeps what the dialog shows, as one step back to the notes as they were before it.
    auto* dialog = pianoroll::quantizeSession::openDialog (sessions);
    ASSERT_NE (dialog, nullptr);
    const auto shown = sequence.copyNotes();
    dialog->onApply();
    bench.tick();
    EXPECT_EQ (pianoroll::quantizeSession::openDialog (sessions), nullptr);
    const auto applied = sequence.copyNotes();
    for (std::size_t i = 1; i < applied.size(); ++i)
        EXPECT_EQ (applied[i], shown[i]) << "note " << i;
    test::writeReviewPicture (bench.render(), "quantize-dialog-applied.png");
    sequence.undo();
    const auto undone = sequence.copyNotes();
    for (std::size_t i = 1; i < undone.size(); ++i)
        EXPECT_EQ (undone[i], opened[i]) << "note " << i;
}
