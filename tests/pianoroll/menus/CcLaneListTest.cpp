// The Note Design panel's CC lane list and the shared form of the roll's menu and confirmation
// callbacks: a dismissed menu, a gone roll or a deleted note change nothing; a choice is one
// undo step.
#include "pianoroll/core/NoteDesignState.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/menus/CcLaneList.h"
#include "pianoroll/menus/RollMenuCallbacks.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace cclanelist
{
struct Item
{
    int id;
    juce::String text;
    bool enabled, ticked;
    // Lets EXPECT_EQ compare whole vectors, which pins the number and the order of the items as
    // well as the four values of each one.
    bool operator== (const Item& o) const { return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked; }
};

std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> out;
    // Without the recursive flag the iterator stays on the menu's top level, and separators would
    // come out as items too.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& i = it.getItem();
        out.push_back ({ i.itemID, i.text, i.isEnabled, i.isTicked });
    }
    return out;
}

glimmerkey::model::CCAutomationLane lane (int id, const char* name)
{
    glimmerkey::model::CCAutomationLane l;
    l.laneId = id;
    l.name = name;
    return l;
}

/** A roll with two lanes (ids 3 and 7), a panel note and three selected notes. */
struct LinkedRoll
{
    LinkedRoll()
    {
        bench.sequence().setCCLanes ({ lane (3, "Mod"), lane (7, "Breath") });
        // callback() takes its item ids from context.model.lanes(), so the lanes written to the
        // sequence have to reach the model before a test asks for it.
        bench.roll().context().model.syncLanes();
        panelNote = bench.addNote (60, 0.0, 1.0);
        for (int k = 0; k < 3; ++k)
            selected.push_back (bench.addNote (62 + k, 1.0 + k, 1.0));
        auto& panel = design();
        panel.noteId = panelNote;
        // Starts as true so that the tests can tell an applied choice, which clears it, from an
        // ignored one.
        panel.showsDefault = true;
        for (const int id : selected)
            bench.state().selection.notes.insert (id);
    }
    pr::NoteDesignPanelState& design() { return bench.roll().context().registries.folderStates.get<pr::NoteDesignPanelState>(); }
    std::function<void (int)> callback()
    {
        // The lambda holds copies of the note ids as they are now, so a note deleted later leaves
        // its stale id in there. The roll is held through a RollRef because the callback may run
        // after the roll is gone.
        const auto& context = bench.roll().context();
        return pr::menuCallbacks::forMenu (pr::later::RollRef (context), pr::ccLaneList::itemIds (context.model.lanes()),
                                           [panel = panelNote, ids = selected] (const pr::RollContext& c, int chosen) {
                                               pr::ccLaneList::applyChoice (c, panel, ids, chosen);
                                           });
    }
    std::vector<int> links()
    {
        // The panel note comes first and has to exist, since it is read without a check. For a
        // selected note, -99 marks a deleted one, distinct from the -1 of a note without a link.
        std::vector<int> out { bench.note (panelNote)->expressionCCLane };
        for (const int id : selected)
            out.push_back (bench.note (id) ? bench.note (id)->expressionCCLane : -99);
        return out;
    }

    RollBench bench { RollBench::Options { 1000, 600 } };
    int panelNote = -1;
    std::vector<int> selected;
};

TEST (CcLaneList, ListsTheLanesWithTheLinkedOneTickedOrOnlyADisabledPlaceholder)
{
    juce::PopupMenu lanes;
    pr::ccLaneList::addItems (lanes, { lane (3, "Mod"), lane (7, "Breath") }, 7);
    // The item id is the lane id plus one: 3 gives 4 and 7 gives 8. That keeps clear of 0, which
    // JUCE reports for a dismissed menu.
    EXPECT_EQ (itemsOf (lanes), (std::vector<Item> { { 4, "Mod", true, false }, { 8, "Breath", true, true } }));
    juce::PopupMenu none;
    pr::ccLaneList::addItems (none, {}, -1);
    EXPECT_EQ (itemsOf (none), (std::vector<Item> { { -1, "(No CC lanes)", false, false } }));
    EXPECT_TRUE (pr::ccLaneList::itemIds ({}).empty());
}

TEST (CcLaneList, TheRegisteredMenuShowsThePanelNotesLink)
{
    LinkedRoll roll;
    roll.bench.sequence().setExpressionCCLane (roll.panelNote, 3);
    auto& context = roll.bench.roll().context();
    // The link was written straight to the sequence, so the model's notes are synced before the
    // menu is built from the context.
    context.model.syncNotes();
    const auto menu = context.registries.menus.build (pr::ccLaneList::menuName, context, { 0.0f, 0.0f, roll.panelNote, -1 });
    EXPECT_EQ (itemsOf (menu), (std::vector<Item> { { 4, "Mod", true, true }, { 8, "Breath", true, false } }));
}

TEST (CcLaneList, ChoosingALaneLinksThePanelNoteAndTheSelectionAsOneUndoStep)
{
    LinkedRoll roll;
    const int depth = roll.bench.undoDepth();
    // Item 8 stands for lane 7. Four notes change, yet the depth grows by one, and a single Ctrl+Z
    // takes all four back to -1.
    roll.callback() (8);
    EXPECT_EQ (roll.links(), (std::vector<int> { 7, 7, 7, 7 }));
    EXPECT_EQ (roll.bench.undoDepth(), depth + 1);
    EXPECT_FALSE (roll.design().showsDefault);
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_EQ (roll.links(), (std::vector<int> { -1, -1, -1, -1 }));
}

TEST (CcLaneList, ADismissedMenuOrAnIdNoItemCarriesChangesNothing)
{
    // 0 is a dismissed menu, -1 the id of the placeholder, 5 lies between the items 4 and 8, and
    // 99 lies above both.
    for (const int result : { 0, -1, 5, 99 })
    {
        LinkedRoll roll;
        const int depth = roll.bench.undoDepth();
        roll.callback() (result);
        EXPECT_EQ (roll.links(), (std::vector<int> { -1, -1, -1, -1 })) << result;
        EXPECT_EQ (roll.bench.undoDepth(), depth) << result;
        EXPECT_TRUE (roll.design().showsDefault) << result;
    }
}

TEST (CcLaneList, ANoteDeletedWhileTheListWasOpenIsSkipped)
{
    LinkedRoll roll;
    // Made before the removal, so the ids it holds still include the removed note. That one reads
    // as -99 below, while the other three get lane 3.
    auto callback = roll.callback();
    roll.bench.sequence().removeNote (roll.selected[1]);
    roll.bench.roll().context().model.syncNotes();
    callback (4);
    EXPECT_EQ (roll.links(), (std::vector<int> { 3, 3, -99, 3 }));
}

TEST (CcLaneList, AnAnswerArrivingAfterTheRollIsGoneDoesNothing)
{
    // On the heap so that the roll can be destroyed while both callbacks live on.
    auto roll = std::make_unique<LinkedRoll>();
    auto callback = roll->callback();
    bool acted = false, dismissed = false;
    auto confirm = pr::menuCallbacks::forConfirmation (
        pr::later::RollRef (roll->bench.roll().context()), [&] (const pr::RollContext&) { acted = true; },
        [&] (const pr::RollContext&) { dismissed = true; });
    roll.reset();
    callback (4);
    // Even a yes runs neither lambda, because both need the context of a roll that no longer
    // exists.
    confirm (true);
    EXPECT_FALSE (acted);
    EXPECT_FALSE (dismissed);
}

TEST (CcLaneList, AConfirmationActsOnlyOnYesAndRemovesItsDialogEitherWay)
{
    RollBench bench ({ 1000, 600 });
    for (const bool answer : { false, true })
    {
        bool acted = false, dismissed = false;
        pr::menuCallbacks::forConfirmation (
            pr::later::RollRef (bench.roll().context()), [&] (const pr::RollContext&) { acted = true; },
            [&] (const pr::RollContext&) { dismissed = true; }) (answer);
        EXPECT_EQ (acted, answer);
        EXPECT_TRUE (dismissed);
    }
}
} // namespace cclanelist
