#include "pianoroll/core/RollFolderStates.h"
#include "pianoroll/core/NamedSteps.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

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
    unknownNamesBound().clear();
    { RollBench bench; }
    EXPECT_TRUE (namedStepsBoundTwice().empty()) << joined (namedStepsBoundTwice());
    EXPECT_TRUE (unknownNamesBound().empty()) << joined (unknownNamesBound());
}

TEST (RollRegistries, EveryCallThatNamesASlotReportsANameItsTableLacks)
{
    RollBench bench;
    auto& r = bench.roll().registries();
    const struct
    {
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
        { "command:noSuchCommand", [&] { return r.commands.addAction ("noSuchCommand", {}); } },
        { "menu:noSuchMenu", [&] { return r.menus.add ("noSuchMenu", "noSuchSection", {}); } },
        { "menuSection:noSuchSection", [&] { return r.menus.add ("multiNote", "noSuchSection", {}); } },
        { "modal:noSuchModal", [&] { return r.addModal ("noSuchModal", {}); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.report);
        unknownNamesBound().clear();
        EXPECT_FALSE (c.call());
        ASSERT_EQ (unknownNamesBound().size(), 1u) << joined (unknownNamesBound());
        EXPECT_EQ (unknownNamesBound()[0], c.report);
    }
    unknownNamesBound().clear();
}

TEST (RollModalRecords, AModalIsOpenWhenAnyRecordSaysSoAndTakesEveryPressAndWheel)
{
    RollBench bench;
    auto& state = bench.state();
    auto& modals = bench.roll().registries().modals;
    EXPECT_FALSE (modals.anyOverlayOpen (state));

    // Each flag the roll keeps opens exactly its record (the playback settings modal used to be
    // left out of the open test).
    const struct
    {
        const char* name;
        bool RollModalFlags::*flag;
    } cases[] = {
        { "playbackSettings", &RollModalFlags::playbackSettings },
        { "preferences", &RollModalFlags::preferences },
        { "design", &RollModalFlags::design },
        { "tuningSnap", &RollModalFlags::tuningSnapList },
        { "export", &RollModalFlags::exportModal },
        { "setPitch", &RollModalFlags::setPitch },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        state.panels.modals.*c.flag = true;
        EXPECT_TRUE (modals.anyOverlayOpen (state));
        EXPECT_TRUE (isOverlayOpen (state));
        EXPECT_TRUE (bench.roll().hasModalPanel());
        ASSERT_EQ (modals.openNames (state).size(), 1u);
        EXPECT_STREQ (modals.openNames (state)[0], c.name);
        state.panels.modals.*c.flag = false;
    }

    // An open modal takes the wheel (the view stays where it was); a key it does not handle goes
    // on to the roll.
    state.panels.modals.playbackSettings = true;
    const int tool = state.tool.tool;
    EXPECT_TRUE (bench.roll().keyPressed (juce::KeyPress ('c', {}, 'c')));
    EXPECT_NE (state.tool.tool, tool) << "the Cut tool's key chose the tool";
    const float scrollY = state.view.scrollY;
    EXPECT_STREQ (bench.roll().registries().wheelSteps.dispatch (bench.roll().context(), { 500.0f, 300.0f, 0.0f, -1.0f, false, false, {} }),
                  "playbackModals");
    state.panels.modals.playbackSettings = false;
    state.panels.modals.camera = true;
    EXPECT_STREQ (bench.roll().registries().wheelSteps.dispatch (bench.roll().context(), { 500.0f, 300.0f, 0.0f, -1.0f, false, false, {} }),
                  "overlays");
    EXPECT_EQ (state.view.scrollY, scrollY);
}

TEST (RollModalRecords, ARecordsOwnHandlersDecideAndOnlyItsPressCandidateTriesIt)
{
    RollBench bench;
    auto& r = bench.roll().registries();
    auto& state = bench.state();
    bool open = false;
    int presses = 0, keys = 0;
    RollModalRecord record;
    record.isOpen = [&open] (const RollState&) { return open; };
    record.press = [&presses] (const RollContext&, const RollPress& p) { ++presses; return p.x < 100.0f; };
    record.key = [&keys] (const RollContext&, const juce::KeyPress&) { ++keys; return false; };
    EXPECT_FALSE (r.addModal ("noSuchModal", record));
    ASSERT_TRUE (r.addModal ("design", record)); // replaces the flag's record

    const RollPress left { 50.0f, 300.0f, juce::ModifierKeys::leftButtonModifier, 1 };
    const RollPress right { 500.0f, 300.0f, juce::ModifierKeys::leftButtonModifier, 1 };
    EXPECT_FALSE (r.modals.press ("exportAndDesign", bench.roll().context(), left)); // closed
    open = true;
    EXPECT_FALSE (r.modals.press ("inRollModals", bench.roll().context(), left));
    EXPECT_EQ (presses, 0);
    EXPECT_TRUE (r.modals.press ("exportAndDesign", bench.roll().context(), left));
    EXPECT_FALSE (r.modals.press ("exportAndDesign", bench.roll().context(), right));
    EXPECT_EQ (presses, 2);
    EXPECT_FALSE (r.modals.key (bench.roll().context(), juce::KeyPress ('a')));
    EXPECT_EQ (keys, 1);
    EXPECT_TRUE (isOverlayOpen (state));
}

TEST (RollFolderStates, AFolderGetsOneObjectOfItsTypeMadeOnFirstUse)
{
    struct Counter
    {
        int value = 0;
    };
    RollFolderStates states;
    EXPECT_FALSE (states.has<Counter>());
    states.get<Counter>().value = 3;
    EXPECT_TRUE (states.has<Counter>());
    EXPECT_EQ (states.get<Counter>().value, 3);
    EXPECT_EQ (&states.get<Counter>(), &states.get<Counter>());
}

TEST (RollRegistries, EverySlotLeftUnboundIsOneAFolderStillOwes)
{
    // Lists what no folder serves once every folder has registered, so a slot that lost its
    // binding (a renamed step, a registration line dropped) shows up here instead of silently
    // doing nothing. Binding one of the slots below needs no change to this test.
    RollBench bench;
    auto& r = bench.roll().registries();
    std::vector<std::string> unbound;
    const auto collect = [&unbound] (const char* table, const std::vector<const char*>& names, auto isBound) {
        for (const auto* n : names)
            if (! isBound (n))
                unbound.push_back (std::string (table) + ":" + n);
    };
    collect ("press", r.presses.names(), [&] (const char* n) { return r.presses.isBound (n); });
    collect ("grid", r.presses.gridSlotNames(), [&] (const char* n) { return r.presses.isBound (n); });
    collect ("drag", r.drags.names(), [&] (const char* n) { return r.drags.isBound (n); });
    collect ("release", r.releases.names(), [&] (const char* n) { return r.releases.isBound (n); });
    collect ("move", r.hover.moveNames(), [&] (const char* n) { return r.hover.isMoveBound (n); });
    collect ("exit", r.hover.exitNames(), [&] (const char* n) { return r.hover.isExitBound (n); });
    collect ("doubleClick", r.doubleClicks.names(), [&] (const char* n) { return r.doubleClicks.isBound (n); });
    collect ("key", RollCommandTable::slotOrder(), [&] (const char* n) { return r.commands.isKeyRowBound (n); });

    // Run by the routers themselves, never bound.
    static const char* const routerSteps[] = {
        "press:focus", "press:hover", "press:scanAudioModal", "press:inRollModals", "press:exportAndDesign",
        "press:noteGrid", "key:commands",
    };
    // Served elsewhere: the Set Pitch panel's Escape and the Design panel's theme-name typing by
    // their modal records' keys ("inRollModals" runs before both slots); the grid settings menu is
    // a popup window of its own, opened by the "sideButtons" press, that takes its own presses;
    // the click that adds a pitch point is released by the gesture its press made (the point
    // click, a note move or a segment bend), at "activeGesture".
    static const char* const servedElsewhere[] = { "key:setPitchEscape", "key:designThemeName", "press:gridSettingsPopup",
                                                   "release:addPitchPoint" };
    // Left out on purpose: the bottom mode panel is an area nothing draws, and a press on it would
    // switch the trigger mode from an empty-looking spot; the click that creates a note at a
    // pending edge resize has no press that arms it (the Pencil's edge presses resize at once).
    static const char* const leftOut[] = { "press:hiddenModePanel", "grid:hiddenModePanelInGrid", "release:createNoteClick" };
    // Waiting for the presses, panels or gestures of their owners. Most release and drag steps
    // wait for presses that arm them without a gesture: the typed gestures drag and commit at
    // "activeGesture".
    static const char* const stillOwed[] = {
        "press:scrub", "grid:pencilPreChecks",
        "drag:auditionPreview", "drag:scanAudioModal", "drag:scanOffset", "drag:pendingPoint", "drag:lfoDialogSpan",
        "drag:pitchLfo", "drag:navigation", "drag:traceStroke", "drag:pendingHandlePull", "drag:livePaint",
        "drag:noteLanes", "drag:dragCursor", "drag:lanes", "drag:pendingPresses", "drag:ghostPaint", "drag:rulerMarks",
        "drag:viewDrag", "drag:boxSelect", "drag:selectionMove", "drag:cameraPath", "drag:segmentBend", "drag:noteResize",
        "drag:noteMove", "drag:pointDrag",
        "release:holdErase", "release:sidePanel", "release:designPanelDrag", "release:auditionPreview",
        "release:scanAudioModal", "release:scanRangeEdge", "release:scanOffset", "release:hoveredSegment",
        "release:navigationDrags", "release:traceStroke", "release:exportPopup", "release:hoverMarks", "release:lfoEnvelope",
        "release:lfoPinMark", "release:recordModal", "release:lfoDraw", "release:lfoScale", "release:expressionPanelHeight",
        "release:ccTimeRange", "release:expressionRange", "release:toolStrokes", "release:keyPreview", "release:auditionNote",
        "release:heldNoteOffs", "release:silenceAll", "release:gradientStop", "release:preferenceDrags",
        "release:newNoteDrag", "release:toolCursor", "release:brushStroke", "release:cameraPointDrag",
        "release:velocityDrag", "release:ccHandle", "release:ccBend", "release:expressionBend", "release:ccPointDrags",
        "release:expressionPointDrag", "release:expressionMultiMove", "release:expressionHandle", "release:notesAndPoints",
        "release:selectionMove", "release:selectionStretch", "release:ghostPaint", "release:playStartDrag",
        "release:loopMarkerHover", "release:loopEndClick", "release:triggerCueDrag", "release:cutLine",
        "release:rubberBand", "release:viewDrag",
        "release:segmentClick", "release:timeRange", "release:handleClick", "release:lfoRangeDrags",
        "release:tuningSnapAfterMove", "release:noteResizeEnd", "release:noteLaneDrags", "release:pointDragEnd",
        "release:pointEndDrag", "release:noteMoveReset", "release:scanStripStop", "release:settingsDrags",
        "release:segmentHold",
        "move:cursorHold", "move:shortcutsScrollbar", "move:setPitchPanel", "move:loopFlag", "doubleClick:lfoDialog",
    };
    juce::StringArray unexpected, all;
    for (const auto& u : unbound)
    {
        all.add (u);
        const auto listed = [&u] (const auto& names) {
            return std::find_if (std::begin (names), std::end (names), [&u] (const char* s) { return u == s; }) != std::end (names);
        };
        if (! listed (routerSteps) && ! listed (servedElsewhere) && ! listed (leftOut) && ! listed (stillOwed))
            unexpected.add (u);
    }
    RecordProperty ("unbound", all.joinIntoString (" ").toStdString());
    EXPECT_TRUE (unexpected.isEmpty()) << unexpected.joinIntoString (", ");
}
