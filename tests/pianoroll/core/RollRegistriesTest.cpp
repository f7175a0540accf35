/*
 * Checks the tables through which the roll's folders plug in their behaviour. Making a RollBench
 * makes a roll, and with it the folders bind handlers to named slots; the tests read those tables
 * back, bind over them or dispatch through them. Binding mistakes go to two lists,
 * namedStepsBoundTwice and unknownNamesBound, that outlive any single roll, so a test clears them
 * before it relies on them. Modals are reached through records that say whether they are open and
 * handle presses and keys. RollFolderStates gives each roll one object per type.
 */
#include "pianoroll/core/RollFolderStates.h"
#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

// The test binds nothing itself: constructing the bench must be enough to fill the tables, and one
// known slot is asked for in each.
TEST (RollRegistries, EveryFolderFillsItsTablesWhenTheRollIsMade)
{
    RollBench bench;
    auto& r = bench.roll().registries();
    EXPECT_TRUE (r.presses.isBound ("rulerAndKeys"));
    EXPECT_TRUE (r.wheelSteps.isBound ("view"));
    EXPECT_TRUE (r.timerSteps.isBound ("idleStop"));
    EXPECT_TRUE (r.paintPasses.isBound ("drawNotes"));
    EXPECT_TRUE (r.modals.isBound ("preferences"));
    EXPECT_FALSE (r.viewKeys.names().empty());
    EXPECT_GT (r.layoutSteps.size(), 1u);
}

namespace
{
// Makes one line of the names for a failure message, so that a failing run says which bindings are
// at fault.
juce::String joined (const std::vector<std::string>& names)
{
    juce::StringArray out;
    for (const auto& n : names)
        out.add (n);
    return out.joinIntoString (", ");
}
} // namespace

TEST (RollRegistries, EveryFolderBindsOnlyNamesItsTablesHaveAndEachOnce)
{
    // A second binding replaces the first without a word, and a name the table does not have binds
    // nothing: either way one folder's behaviour would never run.
    namedStepsBoundTwice().clear();
    // Other tests here bind unknown names on purpose, and their entries would otherwise be counted
    // against the folders.
    unknownNamesBound().clear();
    { RollBench bench; }
    // The bench is already destroyed at this point; the lists can still be read because they do
    // not belong to the roll.
    EXPECT_TRUE (namedStepsBoundTwice().empty()) << joined (namedStepsBoundTwice());
    EXPECT_TRUE (unknownNamesBound().empty()) << joined (unknownNamesBound());
}

// Every bind call must return false for a name its table lacks and leave exactly one entry, made
// of the table's prefix, a colon and the name. The handlers are empty, since the name alone
// decides.
TEST (RollRegistries, EveryCallThatNamesASlotReportsANameItsTableLacks)
{
    RollBench bench;
    auto& r = bench.roll().registries();
    const struct
    {
        // The exact text the call must leave in unknownNamesBound; it also names the case in a
        // failure.
        const char* report;
        std::function<bool()> call;
    } cases[] = {
        { "press:noSuchSlot", [&] { return r.presses.bind ("noSuchSlot", {}); } },
        { "press:noteGrid", [&] { return r.presses.bind ("noteGrid", {}); } }, // run by the router itself
        { "drag:noSuchSlot", [&] { return r.drags.bind ("noSuchSlot", {}); } },
        { "release:noSuchSlot", [&] { return r.releases.bind ("noSuchSlot", {}); } },
        { "wheel:noSuchSlot", [&] { return r.wheelSteps.bind ("noSuchSlot", {}); } },
        { "tick:noSuchSlot", [&] { return r.timerSteps.bind ("noSuchSlot", {}); } },
        { "move:noSuchSlot", [&] { return r.hover.bindMove ("noSuchSlot", {}); } },
        { "exit:noSuchSlot", [&] { return r.hover.bindExit ("noSuchSlot", {}); } },
        { "doubleClick:noSuchSlot", [&] { return r.doubleClicks.bind ("noSuchSlot", {}); } },
        { "drop:noSuchSlot", [&] { return r.drops.bind ("noSuchSlot", {}); } },
        { "paint:noSuchSlot", [&] { return r.paintPasses.bind ("noSuchSlot", {}); } },
        { "key:noSuchSlot", [&] { return r.commands.bindKeyRow ("noSuchSlot", {}); } },
        { "menu:noSuchMenu", [&] { return r.menus.add ("noSuchMenu", "noSuchSection", {}); } },
        { "menuSection:noSuchSection", [&] { return r.menus.add ("multiNote", "noSuchSection", {}); } },
        { "modal:noSuchModal", [&] { return r.addModal ("noSuchModal", {}); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.report);
        // Cleared for each case, or the second case would already find two entries and fail the
        // size check.
        unknownNamesBound().clear();
        EXPECT_FALSE (c.call());
        // One entry even when two names are wrong: with an unknown menu and an unknown section,
        // only the menu is reported.
        ASSERT_EQ (unknownNamesBound().size(), 1u) << joined (unknownNamesBound());
        EXPECT_EQ (unknownNamesBound()[0], c.report);
    }
    // Leaves no entry from these deliberate mistakes to later tests in the same process.
    unknownNamesBound().clear();
}

TEST (RollModalRecords, AModalIsOpenWhenAnyRecordSaysSoAndTakesEveryPressAndWheel)
{
    RollBench bench;
    auto& state = bench.state();
    auto& modals = bench.roll().registries().modals;
    EXPECT_FALSE (modals.anyOverlayOpen (state));

    // Each modal the registry keeps open opens exactly its record (the playback settings modal
    // used to be left out of the open test).
    const char* const cases[] = { "playbackSettings", "preferences", "design", "tuningSnap", "export", "setPitch",
                                  "stretchBpm", "mpeDefaults", "recording", "camera" };
    for (const auto* name : cases)
    {
        SCOPED_TRACE (name);
        // Opened by name and closed again at the end of the round. Without the closing, the next
        // round would find two open names where it expects one.
        setModalOpen (state, name, true);
        EXPECT_TRUE (modals.anyOverlayOpen (state));
        // The registry, the free function and the roll must agree, as callers may ask any of them.
        EXPECT_TRUE (isOverlayOpen (state));
        EXPECT_TRUE (bench.roll().hasModalPanel());
        ASSERT_EQ (modals.openNames (state).size(), 1u);
        EXPECT_STREQ (modals.openNames (state)[0], name);
        setModalOpen (state, name, false);
    }

    // An open modal takes the wheel (the view stays where it was); a key it does not handle goes
    // on to the roll.
    setModalOpen (state, "playbackSettings", true);
    const int tool = state.tool.tool;
    EXPECT_TRUE (bench.roll().keyPressed (juce::KeyPress ('c', {}, 'c')));
    EXPECT_NE (state.tool.tool, tool) << "the Cut tool's key chose the tool";
    // Taken before both wheel events and compared after the second, so neither of them may scroll
    // the view.
    const float scrollY = state.view.scrollY;
    // The result names the step that took the wheel. The playback modal has a step of its own,
    // while the camera modal below is served by the general overlay step.
    EXPECT_STREQ (bench.roll().registries().wheelSteps.dispatch (bench.roll().context(), { 500.0f, 300.0f, 0.0f, -1.0f, false, false, {} }),
                  "playbackModals");
    // Closed before the camera opens, so that the second wheel event meets only the camera modal.
    setModalOpen (state, "playbackSettings", false);
    setModalOpen (state, "camera", true);
    EXPECT_STREQ (bench.roll().registries().wheelSteps.dispatch (bench.roll().context(), { 500.0f, 300.0f, 0.0f, -1.0f, false, false, {} }),
                  "overlays");
    EXPECT_EQ (state.view.scrollY, scrollY);
}

TEST (RollModalRecords, ARecordsOwnHandlersDecideAndOnlyItsPressCandidateTriesIt)
{
    RollBench bench;
    auto& r = bench.roll().registries();
    auto& state = bench.state();
    // The record's handlers capture these locals by reference, so the test can open the modal and
    // count calls after the record is registered. They must outlive the last call made through the
    // record.
    bool open = false;
    int presses = 0, keys = 0;
    RollModalRecord record;
    record.isOpen = [&open] (const RollState&) { return open; };
    // Counts every call but takes only presses left of x 100: the one at 50 is taken, the one at
    // 500 refused.
    record.press = [&presses] (const RollContext&, const RollPress& p) { ++presses; return p.x < 100.0f; };
    record.key = [&keys] (const RollContext&, const juce::KeyPress&) { ++keys; return false; };
    // An unknown name is refused, so the record is registered only by the next call.
    EXPECT_FALSE (r.addModal ("noSuchModal", record));
    ASSERT_TRUE (r.addModal ("design", record)); // replaces the flag's record

    const RollPress left { 50.0f, 300.0f, juce::ModifierKeys::leftButtonModifier, 1 };
    const RollPress right { 500.0f, 300.0f, juce::ModifierKeys::leftButtonModifier, 1 };
    // While the record says it is closed its press handler is not even called; the count of 0
    // checked below covers this call too.
    EXPECT_FALSE (r.modals.press ("exportAndDesign", bench.roll().context(), left)); // closed
    open = true;
    // Open now, but design belongs to the exportAndDesign candidate, so this one must pass it by
    // without calling the handler.
    EXPECT_FALSE (r.modals.press ("inRollModals", bench.roll().context(), left));
    EXPECT_EQ (presses, 0);
    EXPECT_TRUE (r.modals.press ("exportAndDesign", bench.roll().context(), left));
    EXPECT_FALSE (r.modals.press ("exportAndDesign", bench.roll().context(), right));
    // Both presses reached the handler. The refused one counts as well, because the handler itself
    // decides whether to take it.
    EXPECT_EQ (presses, 2);
    // The handler runs once and its false is handed back, which lets the key go on to others.
    EXPECT_FALSE (r.modals.key (bench.roll().context(), juce::KeyPress ('a')));
    EXPECT_EQ (keys, 1);
    // The test set no open flag in the state, so the answer comes from the new record's isOpen.
    EXPECT_TRUE (isOverlayOpen (state));
}

TEST (RollFolderStates, AFolderGetsOneObjectOfItsTypeMadeOnFirstUse)
{
    struct Counter
    {
        int value = 0;
    };
    RollFolderStates states;
    // Asking with has must not make the object; the first get does.
    EXPECT_FALSE (states.has<Counter>());
    states.get<Counter>().value = 3;
    EXPECT_TRUE (states.has<Counter>());
    EXPECT_EQ (states.get<Counter>().value, 3);
    // Repeated calls give the same address. A fresh object per call would lose what a folder
    // stored.
    EXPECT_EQ (&states.get<Counter>(), &states.get<Counter>());
}

TEST (RollFolderStates, TypesKeepTheirOwnObjectsAndGoInTheReverseOrderOfTheirMaking)
{
    // A later-made object may lean on an earlier one (a panel on its folder's cache), so the
    // later goes first; and each roll keeps its own objects of a type.
    static std::vector<char> destroyed;
    // A local struct can use only static variables of the function around it, which is why the
    // list of destroyed objects is static. Being static, it also keeps its contents if the test is
    // repeated, hence the clear below.
    struct First
    {
        ~First() { destroyed.push_back ('F'); }
    };
    struct Second
    {
        ~Second() { destroyed.push_back ('S'); }
    };
    destroyed.clear();
    {
        RollFolderStates states, other;
        // Second is made before First, against the order of their declarations, so the result
        // shows that the order of making is what counts.
        states.get<Second>();
        EXPECT_FALSE (states.has<First>());
        states.get<First>();
        // The two pointer types are unrelated and can be compared only as void pointers.
        EXPECT_NE (static_cast<void*> (&states.get<First>()), static_cast<void*> (&states.get<Second>()));
        EXPECT_FALSE (other.has<First>());
        // The get on other makes its own First here; the later get finds that one and makes
        // nothing.
        EXPECT_NE (&other.get<First>(), &states.get<First>());
        other.get<First>();
        // Emptied just before the scope ends, so that the list holds only what the two containers
        // destroy: F from other, then F and S from states.
        destroyed.clear();
    }
    // `other` (declared last) goes first, then `states` undoes its First before its Second.
    EXPECT_EQ (std::string (destroyed.begin(), destroyed.end()), "FFS");
}

TEST (RollRegistries, EverySlotIsBoundOnceEveryFolderHasRegistered)
{
    // A table lists only what a folder serves: a slot that lost its binding (a renamed step, a
    // registration line dropped) shows up here instead of silently doing nothing.
    RollBench bench;
    auto& r = bench.roll().registries();
    std::vector<std::string> unbound;
    // Adds each name without a binding as table:name, the form used in the expected list below.
    // isBound is a generic parameter because every table passes its own lambda.
    const auto collect = [&unbound] (const char* table, const std::vector<const char*>& names, auto isBound) {
        for (const auto* n : names)
            if (! isBound (n))
                unbound.push_back (std::string (table) + ":" + n);
    };
    collect ("press", r.presses.names(), [&] (const char* n) { return r.presses.isBound (n); });
    // The grid's slots are listed apart from the press candidates but are bound through the same
    // table.
    collect ("grid", r.presses.gridSlotNames(), [&] (const char* n) { return r.presses.isBound (n); });
    collect ("drag", r.drags.names(), [&] (const char* n) { return r.drags.isBound (n); });
    collect ("release", r.releases.names(), [&] (const char* n) { return r.releases.isBound (n); });
    collect ("wheel", r.wheelSteps.names(), [&] (const char* n) { return r.wheelSteps.isBound (n); });
    collect ("tick", r.timerSteps.names(), [&] (const char* n) { return r.timerSteps.isBound (n); });
    collect ("move", r.hover.moveNames(), [&] (const char* n) { return r.hover.isMoveBound (n); });
    collect ("exit", r.hover.exitNames(), [&] (const char* n) { return r.hover.isExitBound (n); });
    collect ("doubleClick", r.doubleClicks.names(), [&] (const char* n) { return r.doubleClicks.isBound (n); });
    collect ("drop", r.drops.names(), [&] (const char* n) { return r.drops.isBound (n); });
    collect ("paint", r.paintPasses.names(), [&] (const char* n) { return r.paintPasses.isBound (n); });
    // The key rows' order comes from the class, not from this roll's table; only the bound test
    // asks the roll.
    collect ("key", RollCommandTable::slotOrder(), [&] (const char* n) { return r.commands.isKeyRowBound (n); });
    // The modal registry gives entries instead of a list of names, so the names are gathered
    // first.
    std::vector<const char*> modalNames;
    for (const auto& e : r.modals.all())
        modalNames.push_back (e.name);
    collect ("modal", modalNames, [&] (const char* n) { return r.modals.isBound (n); });

    // Run by the routers themselves, never bound; and one pass the paint probe labels where it
    // would draw (the probe's listing keeps its place).
    static const char* const expected[] = {
        "press:focus", "press:hover", "press:scanAudioModal", "press:inRollModals", "press:exportAndDesign",
        "press:noteGrid", "key:commands", "paint:drawSegmentButtonBar",
    };
    juce::StringArray unexpected;
    // Compares text, since u is a std::string. The check goes one way: a name in expected may be
    // unbound, but it does not have to be.
    for (const auto& u : unbound)
        if (std::find_if (std::begin (expected), std::end (expected), [&u] (const char* e) { return u == e; }) == std::end (expected))
            unexpected.add (u);
    EXPECT_TRUE (unexpected.isEmpty()) << unexpected.joinIntoString (", ");
}
