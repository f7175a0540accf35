/*
 * Drives the dialog session launcher with a minimal dialog and checks what happens to the notes,
 * the undo stack and the dialog's lifetime. Opening takes a snapshot of the selected notes and
 * previews a result computed from it; each turn of the control previews again, and Apply or Cancel
 * ends the session. The fixture holds the settings that one dialog hands to the next. A closed
 * dialog outlives its session until posted messages run, so the tests check its pointer before and
 * after pumping them.
 */
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;
using glimmerkey::pianoroll::DialogSessionKind;
using glimmerkey::pianoroll::RollSessions;

namespace
{
struct NudgeSettings
{
    // The first preview uses this default, which is why a freshly opened dialog is expected to
    // show its notes half a beat later.
    double amount = 0.5;
};

/** A stand-in edit dialog: one control (the nudge amount), Return applies, Escape cancels. */
struct NudgeDialog : juce::Component
{
    NudgeSettings settings;
    // The tests never assign these callbacks: they are filled in by the time the launcher returns
    // the dialog.
    std::function<void (const NudgeSettings&)> onChange;
    std::function<void()> onApply, onCancel;

    void turn (double amount)
    {
        // Stored before the callback, so the dialog's own settings and the ones handed over agree.
        settings.amount = amount;
        if (onChange)
            onChange (settings);
    }

    // A key counts as handled only if its callback is set; otherwise false lets it travel on to
    // other components.
    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key == juce::KeyPress::returnKey && onApply)
            onApply();
        else if (key == juce::KeyPress::escapeKey && onCancel)
            onCancel();
        else
            return false;
        return true;
    }
};

/** A roll over four curved notes, two of them selected, with the nudge dialog's launcher. */
struct DialogSessionFixture : RollWithCurvedNotes
{
    // Kept in the fixture because each dialog is deleted after its session; the flag stays false
    // until settings are first remembered, so earlier dialogs start from their own default.
    NudgeSettings remembered;
    bool rememberedAny = false;

    DialogSessionFixture()
    {
        // The first note stays unselected, so a test can see that a preview leaves it alone.
        bench.state().selection.notes = { ids[1], ids[2] };
        bench.tick();
    }

    // Builds a new kind on each call, since the launcher takes it by move. Returns null when
    // nothing is selected. The caller must not delete the result.
    NudgeDialog* open (float uiScale = 1.0f)
    {
        DialogSessionKind<NudgeDialog> kind;
        kind.name = "nudge";
        kind.takeSnapshot = [this] { return pianoroll::noteEditSessions::selectedNotes (context); };
        // Works from the opening snapshot, not from the notes as last previewed, so amounts
        // replace each other instead of adding up.
        kind.compute = [] (const NoteList& snapshot, const NudgeSettings& s) { return nudged (snapshot, s.amount); };
        kind.makeDialog = [this] (const NoteList&) {
            auto dialog = std::make_unique<NudgeDialog>();
            if (rememberedAny)
                dialog->settings = remembered;
            return dialog;
        };
        kind.rememberSettings = [this] (const NudgeSettings& s) {
            remembered = s;
            rememberedAny = true;
        };
        kind.baseSize = { 300, 200 };
        kind.place = [] (juce::Rectangle<int> roll, juce::Point<int> size) {
            return juce::Point<int> ((roll.getWidth() - size.x) / 2, roll.getHeight() - size.y - 8);
        };
        return pianoroll::openDialogSession (sessions, sequence, bench.roll().getLocalBounds(), uiScale, std::move (kind));
    }

    // Only for a note that still exists: the optional is dereferenced unchecked, so a test that
    // deletes a note asks has_value() instead.
    double startOf (int id) const { return sequence.findNote (id)->startBeat; }
};
} // namespace

TEST_F (DialogSessionFixture, OpeningShowsTheDialogInFrontWithItsFirstPreview)
{
    auto* dialog = open (1.5f);
    ASSERT_NE (dialog, nullptr);
    auto& roll = bench.roll();
    EXPECT_EQ (dialog->getParentComponent(), &roll);
    EXPECT_EQ (roll.getIndexOfChildComponent (dialog), roll.getNumChildComponents() - 1) << "in front";
    EXPECT_TRUE (dialog->isVisible());
    // The scale of 1.5 turns 300 by 200 into 450 by 300 before placing: in a roll of 1000 by 600,
    // x is (1000 - 450) / 2 = 275 and y is 600 - 300 - 8 = 292.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (275, 292, 450, 300));
    // The model (and the roll's copy) shows the dialog's first settings, with no undo step.
    EXPECT_DOUBLE_EQ (startOf (ids[1]), startBefore (ids[1]) + 0.5);
    EXPECT_DOUBLE_EQ (roll.notes().findById (ids[2])->startBeat, startBefore (ids[2]) + 0.5);
    EXPECT_DOUBLE_EQ (startOf (ids[0]), startBefore (ids[0]));
    EXPECT_EQ (sequence.undoDepth(), 0);
}

TEST_F (DialogSessionFixture, EscapeAtOnceLeavesEveryNoteAsItWas)
{
    // A SafePointer turns null when its component is deleted, which makes the moment of deletion
    // visible.
    juce::Component::SafePointer<NudgeDialog> dialog (open());
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (sequence.undoDepth(), 0);
    EXPECT_EQ (sessions.openCount(), 0u);
    // Out of the roll at once, deleted once its own callback has returned.
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getParentComponent(), nullptr);
    test::runPostedMessages();
    EXPECT_EQ (dialog, nullptr);
}

TEST_F (DialogSessionFixture, ApplyAfterManyPreviewsIsOneUndoStepAndRemembersTheSettings)
{
    auto* dialog = open();
    // Ends at 3.0 beats past the opening position, not at the sum of 6.25.
    for (double amount : { 1.0, 2.0, 0.25, 3.0 })
        dialog->turn (amount);
    EXPECT_DOUBLE_EQ (bench.roll().notes().findById (ids[2])->startBeat, startBefore (ids[2]) + 3.0);
    EXPECT_TRUE (dialog->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (sequence.undoDepth(), 1);
    EXPECT_DOUBLE_EQ (startOf (ids[1]), startBefore (ids[1]) + 3.0);
    ASSERT_TRUE (rememberedAny);
    EXPECT_DOUBLE_EQ (remembered.amount, 3.0);

    // The dialog's callbacks do nothing once its session has closed.
    dialog->turn (5.0);
    dialog->onApply();
    EXPECT_EQ (sequence.undoDepth(), 1);
    EXPECT_DOUBLE_EQ (startOf (ids[1]), startBefore (ids[1]) + 3.0);
    // The dialog is deleted here, so the calls through the raw pointer have to come before.
    test::runPostedMessages();

    sequence.undo();
    EXPECT_EQ (sequence.copyNotes(), before);

    // The next dialog starts from the remembered settings.
    dialog = open();
    EXPECT_DOUBLE_EQ (dialog->settings.amount, 3.0);
    EXPECT_DOUBLE_EQ (startOf (ids[1]), startBefore (ids[1]) + 3.0);
}

TEST_F (DialogSessionFixture, CallingTheLauncherAgainRevertsAndOpensAFreshDialog)
{
    juce::Component::SafePointer<NudgeDialog> first (open());
    first->turn (2.0);
    auto* second = open();
    EXPECT_EQ (first, nullptr) << "the open one is deleted at once";
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (sessions.openCount(), 1u);
    const auto* session = sessions.findByDialog (second);
    ASSERT_NE (session, nullptr);
    // A snapshot taken before the revert would hold the first dialog's 2.0 beats, and the new
    // preview would land at 2.5 instead of 0.5.
    EXPECT_TRUE (session->edit.snapshot().front() == noteIn (before, ids[1])) << "taken from the reverted notes";
    EXPECT_DOUBLE_EQ (startOf (ids[1]), startBefore (ids[1]) + 0.5);
}

TEST_F (DialogSessionFixture, NothingSelectedOpensNoDialogAndEndsTheOpenOne)
{
    open()->turn (2.0);
    bench.state().selection.notes.clear();
    // Counted while the first dialog is still a child, hence one fewer afterwards.
    const int children = bench.roll().getNumChildComponents();
    EXPECT_EQ (open(), nullptr);
    EXPECT_EQ (bench.roll().getNumChildComponents(), children - 1);
    EXPECT_EQ (sequence.copyNotes(), before);
    EXPECT_EQ (sessions.openCount(), 0u);
}

TEST_F (DialogSessionFixture, ANoteDeletedWhileTheDialogIsOpenStaysDeleted)
{
    auto* dialog = open();
    dialog->turn (1.0);
    // Removes a note that the session holds in its snapshot; Apply must keep the other note's
    // preview without bringing this one back.
    sequence.removeNote (ids[1]);
    dialog->onApply();
    EXPECT_FALSE (sequence.findNote (ids[1]).has_value());
    EXPECT_DOUBLE_EQ (startOf (ids[2]), startBefore (ids[2]) + 1.0);
    test::runPostedMessages();
}

TEST (DialogSessionClosing, ClosingTheRollWithADialogOpenLeavesTheSketchAsBefore)
{
    // Declared outside the roll's scope, as is the dialog pointer, so both can be examined after
    // the roll is destroyed.
    model::NoteSequence sequence;
    const auto ids = fillCurved (sequence, 3);
    const auto before = sequence.copyNotes();
    juce::Component::SafePointer<NudgeDialog> dialog;
    {
        PianoRollEditor roll (&sequence);
        roll.state.selection.notes = { ids[0], ids[2] };
        // Sets no dialog factory, placement or settings memory, so this also covers a kind that
        // leaves them out.
        DialogSessionKind<NudgeDialog> kind;
        kind.name = "nudge";
        kind.takeSnapshot = [&roll] { return pianoroll::noteEditSessions::selectedNotes (roll.context()); };
        kind.compute = [] (const NoteList& snapshot, const NudgeSettings& s) { return nudged (snapshot, s.amount); };
        dialog = pianoroll::openDialogSession (roll.editSessions(), sequence, roll.getLocalBounds(), 1.0f, std::move (kind));
        ASSERT_NE (dialog, nullptr);
        dialog->turn (2.0);
    }
    // Checked before any message runs: the roll's destruction itself must delete an open dialog.
    EXPECT_EQ (dialog, nullptr);
    EXPECT_EQ (sequence.copyNotes(), before);
    test::runPostedMessages();

    // A dialog closed just before the roll goes waits for its posted deletion; if it still calls
    // back meanwhile (its own timer), nothing happens.
    {
        PianoRollEditor roll (&sequence);
        roll.state.selection.notes = { ids[1] };
        DialogSessionKind<NudgeDialog> kind;
        kind.name = "nudge";
        kind.takeSnapshot = [&roll] { return pianoroll::noteEditSessions::selectedNotes (roll.context()); };
        kind.compute = [] (const NoteList& snapshot, const NudgeSettings& s) { return nudged (snapshot, s.amount); };
        dialog = pianoroll::openDialogSession (roll.editSessions(), sequence, roll.getLocalBounds(), 1.0f, std::move (kind));
        dialog->onCancel();
    }
    // Still alive though the roll is gone, because no message has run since the cancel; its
    // callbacks must therefore not reach into the destroyed roll.
    ASSERT_NE (dialog, nullptr);
    dialog->turn (3.0);
    dialog->onApply();
    EXPECT_EQ (sequence.copyNotes(), before);
    test::runPostedMessages();
    EXPECT_EQ (dialog, nullptr);
}
