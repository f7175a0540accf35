/*
 * Drives the save-as-pattern dialog of a piano roll through simulated mouse input and checks the
 * pattern that ends up in the library. The fixture opens the dialog with the "saveAsPattern"
 * command, finds chips through the dialog's own layout function and clicks Save at a fixed offset
 * in the panel. Dialog state lives in the roll's registries, while the pattern library is a
 * process-wide singleton that the fixture redirects and later empties. Further tests cover the tag
 * prompt, the name field after a resize, default names and mouse cursors.
 */
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/PatternChoice.h"
#include "pianoroll/stamps/SaveStampDialog.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/support/RollBench.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include "support/HostXErrorHandler.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace
{
/** A roll with two selected notes and a library whose tag index holds "bass". */
struct SaveDialogRoll
{
    // Declared first so that it is destroyed last, after the bench whose roll works with files in
    // it.
    glimmerkey::test::TempFolder folder;
    // The size must match the one that panel() passes to saveStampPanel, or every click computed
    // from the panel misses.
    RollBench bench { RollBench::Options { 1400, 800 } };
    pr::StampLibrary& library = pr::StampLibrary::instance();

    SaveDialogRoll()
    {
        // Redirecting and rescanning first drops whatever an earlier test left in the shared
        // library, so "Tagged" becomes index 0.
        pr::StampLibrary::setUserFolderForTesting (folder / "Stamps");
        library.rescan();
        pr::Stamp tagged;
        tagged.name = "Tagged";
        tagged.tags = { "Bass" };
        tagged.notes.resize (1);
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE (library.saveStamp (tagged));
        const int a = bench.addNote (60, 2.0, 1.0), b = bench.addNote (64, 3.0, 2.0);
        bench.state().selection.notes = { a, b };
    }
    ~SaveDialogRoll()
    {
        pr::StampLibrary::setUserFolderForTesting ({});
        library.stamps.clear();
        library.tags.clear();
    }

    // Returns the live state held by the roll, so tests can both read it and change it.
    pr::SaveStampDialogState& dialog() { return bench.roll().registries().folderStates.get<pr::SaveStampDialogState>(); }
    juce::Rectangle<float> panel() { return pr::saveStampPanel (1400.0f, 800.0f); }
    // The result is false when the command refuses, as it does with an empty selection.
    bool open() { return bench.roll().registries().commands.perform (bench.roll().context(), "saveAsPattern"); }
    // Looks the chip up in the current layout on each call, since the layout depends on the
    // dialog's state. Values from 0 up stand for tags of the library index, and -1 is "+ Add". It
    // returns right after the click, so one call presses at most one chip.
    void pressChip (int value, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        for (const auto& chip : pr::saveStampChips (dialog(), panel()))
            if (chip.value == value)
            {
                bench.pressAt (chip.bounds.getCentre().toInt(), mods);
                bench.release();
                return;
            }
        FAIL() << "no chip " << value;
    }
    void save()
    {
        // A fixed spot on the Save button, relative to the panel's corner. It has to move with the
        // button if the panel's layout changes.
        bench.pressAt ({ (int) panel().getX() + 230, (int) panel().getY() + 338 });
        bench.release();
    }
};
} // namespace

TEST (SaveStampDialog, TagChipsToggleAndAddTagKeepsWhatWasTyped)
{
    SaveDialogRoll r;
    ASSERT_TRUE (r.open());
    auto& tags = r.dialog().pendingTags;
    // Capitalised on purpose while the index holds "bass": the chip must match regardless of case.
    // Pressing it again adds the index's lower-case form, not the spelling that was removed.
    tags = { "Bass" };
    r.pressChip (0);
    EXPECT_TRUE (tags.isEmpty()) << "the chip of bass removes Bass";
    r.pressChip (0);
    EXPECT_EQ (tags, juce::StringArray ({ "bass" }));

    // The "+ Add" prompt's answers (the prompt itself is a window of the desktop).
    const auto& context = r.bench.roll().context();
    // The second argument is the prompt's result: 1 accepts the text and 0 is Cancel, which
    // discards even a usable tag such as "Solo".
    pr::answerAddTag (context, 1, "  Lead ");
    EXPECT_EQ (tags, juce::StringArray ({ "bass", "Lead" })) << "trimmed, case kept";
    pr::answerAddTag (context, 1, "   ");
    pr::answerAddTag (context, 0, "Solo");
    EXPECT_EQ (tags.size(), 2) << "a blank tag and Cancel add nothing";
    EXPECT_TRUE (pr::saveStampDialogOpen (r.bench.roll().context()));

    r.save();
    // The fixture's "Tagged" is the first of the two, so the saved pattern sits at index 1. It
    // keeps "Lead" as typed while the library's index lower-cases it.
    ASSERT_EQ (r.library.size(), 2);
    EXPECT_EQ (r.library.stamps[1].tags, juce::StringArray ({ "bass", "Lead" }));
    EXPECT_EQ (r.library.tags, juce::StringArray ({ "bass", "lead" }));
}

// "+ Add" has one prompt, whichever button presses it: "Enter a new tag:", the tag kept as typed.
TEST (SaveStampDialog, EitherButtonOnAddOpensTheOnePromptWhichKeepsTheTagAsTyped)
{
    SaveDialogRoll r;
    ASSERT_TRUE (r.open());
    auto& tags = r.dialog().pendingTags;
    glimmerkey::test::installHostXErrorHandler(); // the prompt is a real window under a bare X server
    const struct
    {
        juce::ModifierKeys button;
        const char* typed;
    } cases[] = { { juce::ModifierKeys::leftButtonModifier, "Lo-Fi" }, { juce::ModifierKeys::rightButtonModifier, "Warm Pad" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        r.pressChip (-1, c.button);
        // A SafePointer turns null when its component is deleted, which lets the check after the
        // answer see that the window is gone without touching freed memory.
        juce::Component::SafePointer<juce::AlertWindow> prompt (
            dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0)));
        ASSERT_NE (prompt, nullptr);
        EXPECT_EQ (prompt->getName(), "Add Tag");
        ASSERT_NE (prompt->getTextEditor ("tag"), nullptr);
        prompt->getTextEditor ("tag")->setText (c.typed);
        prompt->exitModalState (1);
        // Ending the modal state only posts the answer; the callback that adds the tag and the
        // deletion of the window run when messages are pumped.
        glimmerkey::test::runPostedMessages();
        EXPECT_EQ (prompt, nullptr) << "the prompt is gone once answered";
    }
    EXPECT_EQ (tags, juce::StringArray ({ "Lo-Fi", "Warm Pad" })) << "case kept, whichever button";
}

TEST (SaveStampDialog, TheNameFieldStaysInItsBoxWhenTheRollIsResized)
{
    SaveDialogRoll roll;
    ASSERT_TRUE (roll.open());
    ASSERT_NE (roll.dialog().nameEditor, nullptr);
    roll.bench.roll().setSize (1100, 640);
    // Rendering before the bounds are read gives the roll a full pass at the new size, whether the
    // field is moved on resize or on paint.
    roll.bench.render();
    const auto panel = pr::saveStampPanel (1100.0f, 640.0f);
    EXPECT_EQ (roll.dialog().nameEditor->getBounds(),
               juce::Rectangle<float> (panel.getX() + 20.0f, panel.getY() + 128.0f, 280.0f, 24.0f).toNearestInt())
        << "the card re-centred and the field went with it";
}

TEST (SaveStampDialog, AnEmptyNameCountsOnAndAnotherToolLeavesThePanelAlone)
{
    SaveDialogRoll r;
    // The fixture already saved one pattern, so this adds six. The next save is the eighth, hence
    // the default name "Pattern 8", the count before saving plus one.
    while (r.library.size() < 7)
    {
        pr::Stamp more;
        more.name = "More";
        more.notes.resize (1);
        ASSERT_TRUE (r.library.saveStamp (more));
    }
    // With the pencil active, saving must not switch the panel's tab or select the new pattern,
    // which the tab 0 and index -1 below confirm.
    r.bench.state().tool.tool = pr::toolPencil;
    ASSERT_TRUE (r.open());
    r.save();
    ASSERT_EQ (r.library.size(), 8);
    EXPECT_EQ (r.library.stamps[7].name, juce::String ("Pattern 8"));
    EXPECT_EQ (pr::stampStateOf (r.bench.roll().context()).panelTab, 0);
    EXPECT_EQ (pr::selectedPatternIndex (pr::stampStateOf (r.bench.roll().context())), -1);

    // Nothing selected: nothing opens.
    r.bench.state().selection.notes.clear();
    EXPECT_FALSE (r.open());
    EXPECT_FALSE (pr::saveStampDialogOpen (r.bench.roll().context()));
}

TEST (SaveStampDialog, WhileOpenItsHoverGivesTheTextBeamTheHandOrTheArrowInsteadOfTheTools)
{
    SaveDialogRoll r;
    r.bench.state().tool.tool = pr::toolSelect;
    ASSERT_TRUE (r.open());
    const auto p = r.panel();
    using C = juce::MouseCursor;
    // Moves the mouse and returns the cursor of the roll itself. That covers what the roll draws,
    // such as buttons and chips, but not child components.
    const auto cursorAt = [&r] (juce::Point<float> at) {
        r.bench.input().mouseMove (at.roundToInt());
        return r.bench.roll().getMouseCursor();
    };
    const juce::Point<float> field { p.getX() + 100.0f, p.getY() + 140.0f };
    cursorAt (field);
    // The text field is a component of its own on top of the roll, so its beam cursor has to be
    // read from whatever lies under the mouse.
    auto* under = r.bench.input().componentAt (field.roundToInt());
    ASSERT_NE (under, nullptr);
    EXPECT_EQ (under->getMouseCursor(), C (C::IBeamCursor)) << "the tags field";
    EXPECT_EQ (cursorAt ({ p.getX() + 80.0f, p.getY() + 339.0f }), glimmerkey::pianoroll::RollCursors::sharedHand()) << "Cancel";
    EXPECT_EQ (cursorAt ({ p.getX() + 230.0f, p.getY() + 339.0f }), glimmerkey::pianoroll::RollCursors::sharedHand()) << "Save";
    const auto chips = pr::saveStampChips (r.dialog(), p);
    ASSERT_FALSE (chips.empty());
    // "+ Add" is the last chip of the layout.
    EXPECT_EQ (cursorAt (chips.back().bounds.getCentre()), glimmerkey::pianoroll::RollCursors::sharedHand()) << "the + Add chip";
    EXPECT_EQ (cursorAt ({ p.getX() + 8.0f, p.getY() + 300.0f }), C (C::NormalCursor)) << "the panel's margin";
    EXPECT_EQ (cursorAt ({ p.getX() - 40.0f, p.getY() + 40.0f }), C (C::NormalCursor)) << "outside: not the tool's cursor";
}
