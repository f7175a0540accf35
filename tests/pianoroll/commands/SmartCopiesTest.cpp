// Smart copies from the roll: a plain press on a link badge asks before it frees notes from their
// group (a group left with one member is no group), and a Shift+right press makes a linked copy
// of the note and drags the copy - each one undo step.
#include "model/NoteSequence.h"
#include "pianoroll/commands/SmartCopies.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/support/RollBench.h"
#include "support/MessagePump.h"
#include "uikit/ConfirmDialog.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace smartcopytest
{
struct LinkedRoll
{
    RollBench bench { RollBench::Options { 1000, 600 } };

    LinkedRoll() { bench.showAround (2.0, 60); }

    /** Notes at beats 4, 5.5 and 7 on rows 60, 62 and 64, the first `linked` of them in one group. */
    std::vector<int> addNotes (int count, int linked)
    {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back (bench.addNote (60 + 2 * i, 4.0 + 1.5 * i, 0.5));
        auto& s = bench.sequence();
        if (linked > 0)
        {
            const int group = s.ensureGroupId (ids[0]);
            for (int i = 1; i < linked; ++i)
            {
                auto n = *s.findNote (ids[(size_t) i]);
                n.groupId = group;
                s.replaceNote (n.id, n);
            }
        }
        s.clearHistory();
        bench.tick();
        return ids;
    }
    int groupOf (int id) { return bench.note (id)->groupId; }
    /** A press in the middle of the note's link badge, left of its start. */
    void pressBadge (int id, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto box = bench.noteBox (id);
        bench.pressAt ({ (int) box.getX() - 14, (int) box.getCentreY() }, mods);
        bench.release();
    }
    glimmerkey::uikit::ConfirmDialog* prompt()
    {
        return bench.roll().context().registries.folderStates.get<pr::SmartCopiesState>().unlinkPrompt.get();
    }
};

TEST (SmartCopies, BadgePressAsksAboutTheNoteOrTheSelectionAndUnlinksAsOneStep)
{
    struct Case
    {
        const char* name;
        int count, linked;
        bool selectAll;
        const char* message;
        std::vector<bool> linkedAfter;
    };
    const Case cases[] = {
        { "one of three, nothing selected", 3, 3, false, "1 note will break free and become independent.", { false, true, true } },
        { "one of a pair frees both", 2, 2, false, "1 note will break free and become independent.", { false, false } },
        { "three selected", 3, 3, true, "3 notes will break free and become independent.", { false, false, false } },
        { "selected but only two linked", 3, 2, true, "2 notes will break free and become independent.", { false, false, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LinkedRoll roll;
        const auto ids = roll.addNotes (c.count, c.linked);
        if (c.selectAll)
        {
            for (int id : ids)
                roll.bench.state().selection.notes.insert (id);
            roll.bench.state().selection.primaryId = ids[0];
        }
        const int group = roll.groupOf (ids[0]);
        roll.pressBadge (ids[0]);
        auto* prompt = roll.prompt();
        ASSERT_NE (prompt, nullptr);
        EXPECT_EQ (prompt->titleText(), "Unlink Smart Copies");
        EXPECT_EQ (prompt->messageText(), c.message);
        EXPECT_EQ (prompt->getParentComponent(), &roll.bench.roll());
        prompt->onResult (true);
        glimmerkey::test::runPostedMessages();
        EXPECT_EQ (roll.prompt(), nullptr);
        for (size_t i = 0; i < c.linkedAfter.size(); ++i)
            EXPECT_EQ (roll.groupOf (ids[i]) > 0, c.linkedAfter[i]) << "note " << i;
        EXPECT_EQ (roll.bench.undoDepth(), 1);
        roll.bench.typeKey ("Ctrl+Z");
        for (int i = 0; i < c.linked; ++i)
            EXPECT_EQ (roll.groupOf (ids[(size_t) i]), group);
    }
}

TEST (SmartCopies, CancelOrAModifierOrAnUnlinkedNoteChangeNothing)
{
    LinkedRoll roll;
    const auto ids = roll.addNotes (3, 2);
    roll.pressBadge (ids[0]);
    ASSERT_NE (roll.prompt(), nullptr);
    roll.prompt()->onResult (false);
    glimmerkey::test::runPostedMessages();
    EXPECT_EQ (roll.prompt(), nullptr);
    EXPECT_GT (roll.groupOf (ids[0]), 0);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
    // Notes gone by the time of the answer are skipped.
    EXPECT_FALSE (pr::smartcopies::unlink (roll.bench.roll().context(), { 12345 }));
    EXPECT_EQ (roll.bench.undoDepth(), 0);

    // With a modifier, and for a note without a group (no badge), the press is the tool's.
    for (const auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        roll.pressBadge (ids[0], juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | mods));
        EXPECT_EQ (roll.prompt(), nullptr) << "modifier " << mods;
    }
    roll.pressBadge (ids[2]);
    EXPECT_EQ (roll.prompt(), nullptr);
}

TEST (SmartCopies, ShiftRightPressMakesALinkedCopyAndDragsItInOneStep)
{
    LinkedRoll roll;
    const auto ids = roll.addNotes (2, 0);
    roll.bench.state().selection.notes.insert (ids[1]);
    const auto shiftRight = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier);
    roll.bench.pressOnNote (4.25, 60, shiftRight);
    roll.bench.dragTo (6.25, 60, shiftRight);
    roll.bench.release();

    const auto notes = roll.bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 3u);
    const auto& copy = notes.back();
    EXPECT_NE (copy.id, ids[0]);
    EXPECT_GT (copy.groupId, 0);
    EXPECT_EQ (copy.groupId, roll.groupOf (ids[0]));
    EXPECT_NEAR (copy.startBeat, 6.0, 0.01);
    EXPECT_NEAR (roll.bench.note (ids[0])->startBeat, 4.0, 1e-9);
    const auto& selection = roll.bench.state().selection;
    EXPECT_EQ (selection.primaryId, copy.id);
    EXPECT_EQ (selection.notes.size(), 1u);
    EXPECT_TRUE (selection.notes.contains (copy.id));

    EXPECT_EQ (roll.bench.undoDepth(), 1);
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (roll.bench.sequence().copyNotes().size(), 2u);
    EXPECT_EQ (roll.groupOf (ids[0]), 0);
    roll.bench.typeKey ("Ctrl+Y");
    EXPECT_EQ (roll.bench.sequence().copyNotes().size(), 3u);
}

TEST (SmartCopies, ShiftRightClickLeavesTheLinkedCopyOnTopOfItsNote)
{
    LinkedRoll roll;
    const auto ids = roll.addNotes (3, 2); // the pressed note keeps the group it has
    const int group = roll.groupOf (ids[0]);
    roll.bench.pressOnNote (4.25, 60, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier));
    roll.bench.release();
    const auto notes = roll.bench.sequence().copyNotes();
    ASSERT_EQ (notes.size(), 4u);
    EXPECT_EQ (notes.back().groupId, group);
    EXPECT_NEAR (notes.back().startBeat, 4.0, 1e-9);
    EXPECT_EQ (notes.back().noteNumber, 60);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
}

TEST (SmartCopies, ShiftRightPressElsewhereIsNoDuplicate)
{
    LinkedRoll roll;
    const auto ids = roll.addNotes (1, 0);
    const auto shiftRight = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier);
    // Empty grid: the right press clears the selection instead.
    roll.bench.state().selection.notes.insert (ids[0]);
    roll.bench.pressOnGrid (8.0, 66, shiftRight);
    roll.bench.release();
    EXPECT_EQ (roll.bench.sequence().copyNotes().size(), 1u);
    EXPECT_TRUE (roll.bench.state().selection.notes.empty());
    // With the Highlight Select modifier (Ctrl by default) held.
    roll.bench.pressOnNote (4.25, 60, juce::ModifierKeys (shiftRight.getRawFlags() | juce::ModifierKeys::ctrlModifier));
    roll.bench.release();
    EXPECT_EQ (roll.bench.sequence().copyNotes().size(), 1u);
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}
TEST (SmartCopies, ALinkedCopyFollowsAResizeWhileItIsDraggedInTheSameStep)
{
    for (const bool escape : { true, false })
    {
        SCOPED_TRACE (escape ? "Escape" : "release");
        LinkedRoll r;
        const auto ids = r.addNotes (2, 2);
        const auto box = r.bench.noteBox (ids[0]);
        r.bench.pressAt ({ (int) box.getRight() - 1, (int) box.getCentreY() }); // the end edge
        r.bench.dragTo (6.0, 60.0);
        r.bench.dragTo (6.0, 60.0); // one more event where the pointer rests
        const double length = r.bench.sequence().findNote (ids[0])->lengthBeats;
        EXPECT_GT (length, 1.0);
        EXPECT_DOUBLE_EQ (r.bench.sequence().findNote (ids[1])->lengthBeats, length) << "the copy follows before the release";
        if (escape)
            r.bench.typeKey ("Escape");
        r.bench.release();
        const double expected = escape ? 0.5 : length;
        EXPECT_DOUBLE_EQ (r.bench.sequence().findNote (ids[0])->lengthBeats, expected);
        EXPECT_DOUBLE_EQ (r.bench.sequence().findNote (ids[1])->lengthBeats, expected);
        EXPECT_EQ (r.bench.undoDepth(), escape ? 0 : 1);
    }
}

TEST (SmartCopies, TheGroupUpkeepFollowsAnEditInItsStepAndLeavesWhatAnUndoOrRedoBringsBack)
{
    // A sketch whose linked copies differ (as a restored state can hold them): the upkeep that
    // makes a group alike may only change it as part of an edit's step. Run on a restore, an
    // undo or a redo, its change would belong to no step and could never be undone.
    LinkedRoll r;
    const auto ids = r.addNotes (2, 2);
    auto& s = r.bench.sequence();
    s.setPitchPoints (ids[0], { { 0.0, 0.0 }, { 1.0, 2.0 } });
    s.setPitchPoints (ids[1], { { 0.0, 0.0 }, { 1.0, -3.0 } });
    s.clearHistory();
    auto& selection = r.bench.state().selection;
    selection.notes.insert (ids[0]);
    selection.primaryId = ids[0];
    r.bench.tick();
    const auto restored = s.copyNotes();
    EXPECT_EQ (s.findNote (ids[1])->pitchPoints.back().pitch, -3.0) << "a restored sketch stays as it was";
    EXPECT_EQ (r.bench.undoDepth(), 0);

    s.pushUndoState(); // an edit, as a command makes it: its step, then the change
    s.moveNote (ids[0], 61, 4.0);
    r.bench.tick();
    ASSERT_EQ (r.bench.undoDepth(), 1);
    EXPECT_EQ (s.findNote (ids[1])->pitchPoints, s.findNote (ids[0])->pitchPoints) << "the edit's follow-up links the copy";
    const auto edited = s.copyNotes();

    r.bench.typeKey ("Ctrl+Z");
    r.bench.tick();
    r.bench.tick();
    EXPECT_EQ (s.copyNotes(), restored) << "the undo gives back the sketch from before the edit, copies unlike";
    r.bench.typeKey ("Ctrl+Y");
    r.bench.tick();
    EXPECT_EQ (s.copyNotes(), edited);
    EXPECT_EQ (r.bench.undoDepth(), 1);
}

TEST (SmartCopies, HoveringALinkBadgeSaysAClickUnlinks)
{
    LinkedRoll roll;
    const auto ids = roll.addNotes (2, 2);
    const auto box = roll.bench.noteBox (ids[0]);
    roll.bench.moveToPoint ({ (int) box.getX() - 14, (int) box.getCentreY() });
    EXPECT_EQ (roll.bench.state().hover.hoverHelp, juce::String ("Smart copy link  |  Click: unlink"));
}
} // namespace smartcopytest
