// Presses on the buttons at the grid's right edge and on the header bar's controls: what each
// switches or opens, what the processor's playback values become, the snapping menu's items and
// answers, and the presses the header keeps from the tool strip, the ruler and the grid.

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/panels/ShortcutsPanel.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/sessions/TriggerPanel.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tuning/ScaleHighlightPanel.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSettings.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// A fixed 1200 x 700 roll, so that the tests start from one known layout; a test that needs a
// narrow roll changes the width in the returned options. The argument decides whether settingsOf
// may be used on the bench.
RollBench::Options benchWith (bool processor)
{
    RollBench::Options o;
    o.width = 1200;
    o.height = 700;
    o.withProcessor = processor;
    return o;
}

// Reads the layout as it stands at the call and returns a copy. The box has to be fetched again
// after a change that moves controls. An empty box means the control is not laid out.
juce::Rectangle<float> targetBox (RollBench& bench, const char* id)
{
    return bench.roll().surface().layout().boundsOf (id);
}

/** Presses (and releases) the middle of a laid-out control; false when it is not laid out. */
bool pressControl (RollBench& bench, const char* id, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto box = targetBox (bench, id);
    if (box.isEmpty())
        return false;
    // The press takes whole pixels, so the centre is rounded. The release follows at once, so that
    // the next press does not start with this one still held.
    bench.pressAt (box.getCentre().roundToInt(), mods);
    bench.release();
    return true;
}

// Goes straight through the processor pointer, so the bench must have been built with benchWith
// (true).
glimmerkey::processor::ProcessorSettings& settingsOf (RollBench& bench)
{
    return bench.processor()->processorSettings();
}

/** Lets the panels a test closed finish their deferred deletion. */
void flushDeferredDeletes()
{
    // The condition never comes true, so the pump always runs to its limit of 5 and handles what
    // was queued meanwhile.
    glimmerkey::test::runMessagesUntil ([] { return false; }, 5);
}

// One press and the values expected right after it. The steps run on one bench, so a row builds on
// the state the row before left behind, and reordering the rows changes what they must expect.
struct PlaybackStep
{
    const char* control;
    // The roll and the processor hold the mode separately, and both must follow a press. In both,
    // 0 is auto and 1 is trigger.
    int rollMode, processorMode;
    bool triggerEnabled, outputEnabled;
};
} // namespace

// Triggering follows the mode and not the output: after TRIGGER then Off, triggerEnabled is still
// true while outputEnabled is false. AUTO then gives mode 0, triggerEnabled false and
// outputEnabled true. Both modes are entered once from Off and once more along the way, so
// switching the output on again is covered for each.
TEST (HeaderControlPress, PlaybackModeSegmentsSetTheRollAndTheProcessor)
{
    RollBench bench (benchWith (true));
    // Off keeps the mode; AUTO and TRIGGER turn the output on again in theirs.
    const PlaybackStep steps[] = {
        { "playbackTrigger", 1, 1, true, true },
        { "playbackOff", 1, 1, true, false },
        { "playbackAuto", 0, 0, false, true },
        { "playbackOff", 0, 0, false, false },
        { "playbackTrigger", 1, 1, true, true },
        { "playbackAuto", 0, 0, false, true },
    };
    // Raised while the button is chosen, before the checks, so the messages count steps from 1.
    // Even values before the raise give the left button and odd ones the right: the first press is
    // left, the second right.
    int i = 0;
    for (const auto& step : steps)
    {
        // Any button: the right one works as well as the left.
        const auto mods = i++ % 2 == 0 ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys::rightButtonModifier;
        ASSERT_TRUE (pressControl (bench, step.control, mods)) << step.control;
        auto& settings = settingsOf (bench);
        EXPECT_EQ (bench.state().tool.playbackMode, step.rollMode) << "step " << i << " " << step.control;
        EXPECT_EQ (settings.playbackMode.load(), step.processorMode) << "step " << i << " " << step.control;
        EXPECT_EQ (settings.triggerEnabled.load(), step.triggerEnabled) << "step " << i << " " << step.control;
        EXPECT_EQ (settings.outputEnabled.load(), step.outputEnabled) << "step " << i << " " << step.control;
    }
    // Playback mode is not part of the edit history: six presses leave nothing to undo.
    EXPECT_EQ (bench.undoDepth(), 0);
}

// TRIGGER comes first so that the Off press has a mode of 1 to keep; a reset to 0 would show.
// There are no processor settings to read here, so settingsOf must not be called.
TEST (HeaderControlPress, WithoutAProcessorOnlyTheRollsModeChanges)
{
    RollBench bench (benchWith (false));
    ASSERT_TRUE (pressControl (bench, "playbackTrigger"));
    EXPECT_EQ (bench.state().tool.playbackMode, 1);
    // Off is laid out and takes its press even with no processor output to switch.
    ASSERT_TRUE (pressControl (bench, "playbackOff"));
    EXPECT_EQ (bench.state().tool.playbackMode, 1);
    ASSERT_TRUE (pressControl (bench, "playbackAuto"));
    EXPECT_EQ (bench.state().tool.playbackMode, 0);
    // The Space pill and the link button belong to a plug-in inside a host.
    EXPECT_TRUE (targetBox (bench, "spaceToggle").isEmpty());
    EXPECT_TRUE (targetBox (bench, "linkButton").isEmpty());
}

// One gear button serves both modes, so each half has a bench of its own. The first half presses
// it without choosing a mode and so relies on a new bench starting in auto.
TEST (HeaderControlPress, SettingsOpenTheTriggerSetupInTriggerModeAndThePlaybackSettingsInAuto)
{
    {
        // In Auto the gear opens the playback settings with their two fields.
        RollBench bench (benchWith (true));
        ASSERT_TRUE (pressControl (bench, "playbackSettings"));
        EXPECT_TRUE (isModalOpen (bench.state(), "playbackSettings"));
        // The open record alone would not show that the modal built its contents, so one of its
        // fields is checked too.
        EXPECT_NE (bench.roll().registries().folderStates.get<PlaybackSettingsState>().startBarField, nullptr);
        EXPECT_FALSE (triggerPanel::isTriggerPanelOpen (bench.roll().context()));
        // Closed while the bench still exists, because closing goes through the roll's context.
        playbacksettings::close (bench.roll().context(), false);
    }
    {
        RollBench bench (benchWith (true));
        ASSERT_TRUE (pressControl (bench, "playbackTrigger"));
        ASSERT_TRUE (pressControl (bench, "playbackSettings"));
        EXPECT_TRUE (triggerPanel::isTriggerPanelOpen (bench.roll().context()));
        EXPECT_FALSE (isModalOpen (bench.state(), "playbackSettings"));
        // A second press closes the panel again, docked or popped out.
        ASSERT_TRUE (pressControl (bench, "playbackSettings"));
        EXPECT_FALSE (triggerPanel::isTriggerPanelOpen (bench.roll().context()));
        // The third press opens the panel again, because the second left it closed and popping out
        // needs an open one.
        ASSERT_TRUE (pressControl (bench, "playbackSettings"));
        glimmerkey::test::installHostXErrorHandler(); // the popped-out panel is a real window under a bare X server
        triggerPanel::popOutTriggerPanel (bench.roll().context());
        ASSERT_TRUE (triggerPanel::isTriggerPanelPoppedOut (bench.roll().context()));
        ASSERT_TRUE (pressControl (bench, "playbackSettings"));
        EXPECT_FALSE (triggerPanel::isTriggerPanelOpen (bench.roll().context()));
        // Checked besides the open state, so that a panel merely closed in its docked form, with
        // its window left over, does not pass.
        EXPECT_FALSE (triggerPanel::isTriggerPanelPoppedOut (bench.roll().context()));
    }
    // Runs after both benches are gone, so that deletions left by either are finished before the
    // next test starts.
    flushDeferredDeletes();
}

// Each block has a new bench, so that a modal left open by one pill cannot take the press meant
// for the next.
TEST (HeaderControlPress, PillsOpenTheirModalsAndTheSpacePillToggles)
{
    {
        RollBench bench (benchWith (true));
        ASSERT_TRUE (pressControl (bench, "tuningPill"));
        EXPECT_TRUE (isModalOpen (bench.state(), "tuningSnap"));
    }
    {
        RollBench bench (benchWith (true));
        ASSERT_TRUE (pressControl (bench, "scalePill"));
        EXPECT_TRUE (scalehighlight::isOpen (bench.roll().context()));
        // The panel is closed and its deletion finished while the roll it belongs to is still
        // alive.
        scalehighlight::close (bench.roll().context(), bench.roll());
        flushDeferredDeletes();
    }
    {
        RollBench bench (benchWith (true));
        int grooveOpened = 0;
        // The opener is a replaceable hook in the header's state. Counting calls here keeps a real
        // dialog from opening and shows that one press calls it exactly once.
        bench.roll().context().registries.folderStates.get<HeaderControlsState>().openGrooveDialog =
            [&grooveOpened] (const RollContext&) { ++grooveOpened; };
        ASSERT_TRUE (pressControl (bench, "groovePill"));
        EXPECT_EQ (grooveOpened, 1);

        juce::Rectangle<float> gridMenuUnder;
        // The hook is handed the button's rectangle to place its menu by. Comparing it with the
        // layout's own box proves that both use the same coordinates.
        bench.roll().context().registries.folderStates.get<HeaderControlsState>().openGridSettingsMenu =
            [&gridMenuUnder] (const RollContext&, juce::Rectangle<float> button) { gridMenuUnder = button; };
        ASSERT_TRUE (pressControl (bench, "gridSettingsButton"));
        EXPECT_EQ (gridMenuUnder, targetBox (bench, "gridSettingsButton"));

        // The starting value is read and not assumed. Two presses must bring it back, so a press
        // that only ever switches on would fail.
        const bool before = bench.state().tool.spaceBarDrivesHost;
        ASSERT_TRUE (pressControl (bench, "spaceToggle"));
        EXPECT_EQ (bench.state().tool.spaceBarDrivesHost, ! before);
        ASSERT_TRUE (pressControl (bench, "spaceToggle"));
        EXPECT_EQ (bench.state().tool.spaceBarDrivesHost, before);
    }
}

TEST (HeaderControlPress, TheSnappingMenuNamesEachStateAndTogglesIt)
{
    RollBench bench (benchWith (false));
    juce::StringArray texts;
    juce::Array<int> ids;
    std::function<void (int)> answer;
    // Stands in for showing the popup: it copies the item texts and ids and keeps the callback, so
    // the test can answer when it likes. It runs within the press itself, which is why the answer
    // can be checked straight afterwards.
    bench.roll().context().registries.folderStates.get<HeaderControlsState>().present =
        [&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> callback) {
            // The hook runs once per press and this test presses twice, so the lists start afresh.
            texts.clear();
            ids.clear();
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                texts.add (it.getItem().text);
                ids.add (it.getItem().itemID);
            }
            EXPECT_EQ (options.getMinimumWidth(), 180);
            answer = std::move (callback);
        };

    auto& grid = bench.state().grid;
    // The two settings start out different, so that labels or answers mixed up between them would
    // show.
    grid.timeSnap = true;
    grid.pitchSnap = false;
    ASSERT_TRUE (pressControl (bench, "snappingPill"));
    ASSERT_TRUE (answer != nullptr);
    EXPECT_EQ (texts, juce::StringArray ({ "Time Snapping  (On)", "Pitch Snapping  (Off)" }));
    EXPECT_EQ (ids, juce::Array<int> ({ 1, 2 }));

    // JUCE reports 0 for a menu closed without a choice, so it must not be taken for an item. The
    // same callback is then answered with 1, which flips time snapping from on to off and leaves
    // pitch snapping alone.
    answer (0); // dismissed
    EXPECT_TRUE (grid.timeSnap);
    EXPECT_FALSE (grid.pitchSnap);
    answer (1);
    EXPECT_FALSE (grid.timeSnap);
    EXPECT_FALSE (grid.pitchSnap);

    // The texts are made anew for each menu: time snapping, now off, reads "(Off)" where it read
    // "(On)" before.
    ASSERT_TRUE (pressControl (bench, "snappingPill"));
    EXPECT_EQ (texts, juce::StringArray ({ "Time Snapping  (Off)", "Pitch Snapping  (Off)" }));
    answer (2);
    EXPECT_FALSE (grid.timeSnap);
    EXPECT_TRUE (grid.pitchSnap);
}

TEST (HeaderControlPress, SideButtonsToggleTheirPanels)
{
    RollBench bench (benchWith (true));
    auto& panels = bench.state().panels;
    // Pairs a button with the flag it flips, as a pointer to member, so one loop serves all three.
    // The help button must stay last: its card is left open, and the checks after the loop start
    // from that.
    const std::pair<const char*, bool RollPanelState::*> cases[] = {
        { "statesButton", &RollPanelState::statesPanelOpen },
        { "linkButton", &RollPanelState::linkPanelOpen },
        { "helpButton", &RollPanelState::quickStartShown },
    };
    for (const auto& [button, flag] : cases)
    {
        const bool before = panels.*flag;
        ASSERT_TRUE (pressControl (bench, button)) << button;
        EXPECT_EQ (panels.*flag, ! before) << button;
        if (panels.quickStartShown)
            continue; // the open help card covers its button: it closes by its own cross
        ASSERT_TRUE (pressControl (bench, button)) << button;
        EXPECT_EQ (panels.*flag, before) << button;
    }
    ASSERT_TRUE (panels.quickStartShown);
    EXPECT_FALSE (panels.helpShown) << "the help button opens the card, not the shortcuts panel";
    // The result is not asserted, since the card lies over the button and takes the press. What
    // counts is that the card stays open.
    pressControl (bench, "helpButton");
    EXPECT_TRUE (panels.quickStartShown);

    // While the shortcuts panel shows, the press on the side help button beside it is the panel's,
    // which comes first in the press order: a press beside the panel closes it.
    glimmerkey::pianoroll::helpcard::close (bench.roll().context());
    glimmerkey::pianoroll::shortcutspanel::openReference (bench.state());
    pressControl (bench, "helpButton");
    EXPECT_FALSE (panels.helpShown);
    // The press that closes the shortcuts panel is used up by it; if it went on to the button
    // below, the card would open.
    EXPECT_FALSE (panels.quickStartShown);
}

TEST (HeaderControlPress, TheHeaderKeepsItsPressesFromTheRulerAndTheGridButNotFromTheToolStrip)
{
    RollBench bench (benchWith (true));
    // The note spans beats 4 to 5, so the press at 4.5 lands in its middle and selects it. The
    // selection, the start beat and the undo depth then tell whether a header press leaked through
    // to the notes.
    const int id = bench.addNote (60, 4.0, 1.0);
    bench.pressOnNote (4.5, 60);
    bench.release();
    ASSERT_TRUE (bench.state().selection.isSelected (id));

    // Between the scale pill and the playback group: nothing is hit, nothing changes.
    const auto scale = targetBox (bench, "scalePill");
    const auto autoSegment = targetBox (bench, "playbackAuto");
    // The press below lands at most 3 px right of the pill's edge, so a gap of more than 4 px
    // keeps it clear of both controls.
    ASSERT_LT (scale.getRight() + 4.0f, autoSegment.getX());
    const auto modeBefore = bench.state().tool.playbackMode;
    bench.pressAt ({ (int) scale.getRight() + 3, (int) scale.getCentreY() });
    bench.release();
    EXPECT_TRUE (bench.state().selection.isSelected (id));
    EXPECT_EQ (bench.state().tool.playbackMode, modeBefore);
    EXPECT_EQ (bench.note (id)->startBeat, 4.0);
    EXPECT_EQ (bench.undoDepth(), 0);

    // The tool strip still chooses tools.
    const auto& strip = bench.roll().surface().layout().transport;
    ASSERT_EQ (strip.count, 7);
    const int tool = strip.count - 1;
    // Middle of the last button: six steps of button width plus gap from the strip's left edge,
    // then half a button more.
    bench.pressAt ({ (int) (strip.left + (float) tool * (strip.buttonWidth + strip.gap) + strip.buttonWidth * 0.5f),
                     (int) (strip.top + strip.buttonHeight * 0.5f) });
    bench.release();
    EXPECT_EQ (bench.state().tool.tool, tool);
}

// Tries narrower and narrower rolls until a control overlaps a tool button, presses there once and
// stops. The exact width at which they meet may change without breaking the test.
TEST (HeaderControlPress, AControlUnderTheToolStripLeavesThePressToTheStrip)
{
    // In a narrow roll the centred playback group runs under the tool buttons.
    for (const int width : { 700, 600, 520, 460 })
    {
        RollBench::Options o = benchWith (true);
        o.width = width;
        RollBench bench (o);
        const auto& layout = bench.roll().surface().layout();
        const auto& strip = layout.transport;
        // Seven steps of button plus gap would end one gap too far, so the last gap is taken off.
        const juce::Rectangle<float> stripArea (strip.left, strip.top, (float) strip.count * (strip.buttonWidth + strip.gap) - strip.gap,
                                                strip.buttonHeight);
        for (const char* id : { "playbackTrigger", "playbackOff", "playbackSettings", "spaceToggle" })
        {
            const auto overlap = layout.boundsOf (id).getIntersection (stripArea);
            if (overlap.isEmpty())
                continue;
            const auto at = overlap.getCentre();
            // Rounded as the press will be, so that the button asked about is the one under the
            // pixel pressed.
            const int tool = strip.buttonAt (std::round (at.x), std::round (at.y));
            if (tool < 0)
                continue; // in a gap between two tool buttons
            // Another tool in hand, and trigger mode, so that a control taking the press shows.
            bench.state().tool.tool = tool == 0 ? 1 : 0;
            // In trigger mode a press taken by the gear would open the trigger panel. One taken by
            // Off would turn the output off, and one taken by the Space pill would flip its flag;
            // the checks below cover these.
            bench.state().tool.playbackMode = 1;
            const auto mode = bench.state().tool.playbackMode;
            const auto space = bench.state().tool.spaceBarDrivesHost;
            bench.pressAt (at.roundToInt());
            bench.release();
            EXPECT_EQ (bench.state().tool.tool, tool) << id << " at width " << width;
            EXPECT_EQ (bench.state().tool.playbackMode, mode) << id << " at width " << width;
            EXPECT_EQ (bench.state().tool.spaceBarDrivesHost, space) << id << " at width " << width;
            EXPECT_TRUE (settingsOf (bench).outputEnabled.load()) << id << " at width " << width;
            EXPECT_FALSE (triggerPanel::isTriggerPanelOpen (bench.roll().context()));
            // One overlapping press is enough.
            return;
        }
    }
    // Reached only if no width gave such a press, so the test cannot pass without having tried
    // one.
    FAIL() << "no width put a playback control under the tool strip";
}
