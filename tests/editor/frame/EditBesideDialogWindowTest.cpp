// Work lost by an edit made beside an open dialog, in the whole window built headlessly: with 400
// notes in the roll, Ctrl+A and Ctrl+K open the chop dialog over all of them, its preview is set
// to 7 slices, a click on the empty grid draws a note beside it, and the dialog's Cancel button
// closes it. Ctrl+Z must then take back the click alone: the notes come back unchopped, as they
// were opened, and redo brings back only the drawn note. The click's step used to hold the
// preview as its "before", so its undo chopped all 400 notes again with no dialog left to cancel
// them and no step to undo it. With GK_SCREENSHOTS set to a folder, the window is kept there at
// each stage (edit-beside-*.png).
#include "dialogs/chop/ChopDialog.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollSurface.h"
#include "support/BentSketch.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace
{
using glimmerkey::test::EditorBench;
namespace chop = glimmerkey::pianoroll::chopSession;

EditorBench::Options windowOn400Notes()
{
    glimmerkey::model::NoteSequence::NoteList notes;
    for (int i = 0; i < 400; ++i)
        notes.push_back (glimmerkey::benchsupport::bentNote (i));
    EditorBench::Options options;
    options.width = 1600;
    options.height = 900;
    options.restoredState = glimmerkey::benchsupport::sketchFileOf (notes);
    return options;
}

struct ChopBesideWindow : ::testing::Test
{
    EditorBench bench { windowOn400Notes() };
    PianoRollEditor& roll = bench.views().roll;
    glimmerkey::model::NoteSequence& sequence = bench.processor().getMainSequence();

    ChopBesideWindow()
    {
        bench.answerFirstRun();
        bench.tick (2);
    }

    void press (const juce::KeyPress& key)
    {
        bench.input().pressKey (key, &roll);
        bench.tick (2);
    }

    /** A point of the grid (the window's coordinates) with no note under it, clear of the dialog. */
    std::optional<juce::Point<int>> emptyGridPoint (const juce::Component* dialog)
    {
        const auto& context = roll.context();
        const auto grid = context.surface.geometry().noteGridArea().reduced (20.0f);
        for (float y = grid.getY(); y < grid.getBottom(); y += 7.0f)
            for (float x = grid.getX(); x < grid.getRight(); x += 9.0f)
            {
                const auto at = bench.editor().getLocalPoint (&roll, juce::Point<float> (x, y)).roundToInt();
                const bool underDialog = dialog != nullptr && bench.editor().getLocalArea (dialog, dialog->getLocalBounds()).expanded (20).contains (at);
                if (! underDialog && glimmerkey::pianoroll::hits::noteIdAt (context, x, y) < 0)
                    return at;
            }
        return std::nullopt;
    }

    int chopped() const
    {
        const auto notes = sequence.copyNotes();
        return (int) std::count_if (notes.begin(), notes.end(), [] (const auto& n) { return n.chopOn; });
    }

    void keepPicture (const char* name) { glimmerkey::test::writeReviewPicture (bench.render(), juce::String ("edit-beside-") + name + ".png"); }
};
} // namespace

TEST_F (ChopBesideWindow, UndoAfterCancellingTheChopTakesBackOnlyTheClickMadeBesideIt)
{
    const auto opening = sequence.copyNotes();
    ASSERT_EQ (opening.size(), 400u);
    const int depth = sequence.undoDepth();

    press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
    press (juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 0));
    auto* dialog = chop::openDialog (roll.editSessions());
    ASSERT_NE (dialog, nullptr) << "Ctrl+K opened no chop dialog";
    dialog->slicesSlider.setValue (7, juce::sendNotificationSync);
    bench.tick (2);
    ASSERT_EQ (chopped(), 400) << "the preview chops every note";
    keepPicture ("1-preview");

    const auto empty = emptyGridPoint (dialog);
    ASSERT_TRUE (empty.has_value());
    bench.input().click (*empty);
    bench.tick (2);
    ASSERT_EQ (sequence.undoDepth(), depth + 1) << "the click beside the dialog is one step";
    const int drawn = (int) sequence.copyNotes().size() - 400;
    ASSERT_NE (chop::openDialog (roll.editSessions()), nullptr) << "the click left the dialog open";
    keepPicture ("2-clicked-beside");

    const auto cancel = bench.editor().getLocalPoint (&dialog->cancelButton, dialog->cancelButton.getLocalBounds().getCentre());
    bench.input().click (cancel);
    bench.runPostedMessages();
    bench.tick (2);
    ASSERT_EQ (chop::openDialog (roll.editSessions()), nullptr) << "Cancel closed the dialog";
    EXPECT_EQ (chopped(), 0) << "Cancel takes the chop back";
    const auto cancelled = sequence.copyNotes();
    keepPicture ("3-cancelled");

    press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (chopped(), 0) << "the undo of the click brought the cancelled chop back";
    EXPECT_TRUE (sequence.copyNotes() == opening) << "the undo gives back the notes as they were opened";
    EXPECT_EQ (sequence.undoDepth(), depth);
    EXPECT_EQ (chop::openDialog (roll.editSessions()), nullptr);
    keepPicture ("4-undone");

    press (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (chopped(), 0) << "the redo chops nothing";
    EXPECT_EQ ((int) sequence.copyNotes().size(), 400 + drawn);
    EXPECT_TRUE (sequence.copyNotes() == cancelled) << "the redo brings back the click alone";
    keepPicture ("5-redone");
}
