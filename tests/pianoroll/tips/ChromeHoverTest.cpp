// What the roll's chrome says when the pointer rests on it: the status line's hint for tool
// pills and header controls, the states panel's help, the header tip's timing and placement, and
// the modifier tip beside the pointer.

#include "pianoroll/core/HoverTip.h"
#include "pianoroll/core/HoverTipTiming.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/tips/ToolHint.h"
#include "pianoroll/paint/HelpOverlay.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "prefs/ShortcutRegistry.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/support/RollBench.h"
#include "pianoroll/tips/HeaderTip.h"
#include "pianoroll/tips/ModifierTip.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/triggers/TriggerPublisher.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
// Starts from the bench's defaults and sets the size alone, so a test can add to it, as the
// trigger test does with withProcessor.
RollBench::Options wide()
{
    RollBench::Options o;
    o.width = 1200;
    o.height = 700;
    return o;
}

// Asks toolHint() afresh each time, so the text answers to where the pointer was moved last and
// needs no tick or paint in between.
juce::String statusLine (RollBench& bench)
{
    return toolHint (bench.roll().context()).text;
}

// Finds a control by its layout id, and by index where several share one, then rests the pointer
// on its centre. The layout must be current: after a panel opens, tick first. A failed ASSERT
// leaves only this helper, so the test goes on with the pointer where it was.
void hoverTarget (RollBench& bench, const char* id, int index = 0)
{
    const auto box = bench.roll().surface().layout().boundsOf (id, index);
    ASSERT_FALSE (box.isEmpty()) << id;
    bench.moveToPoint (box.getCentre().roundToInt());
}
} // namespace

TEST (ChromeHover, ToolPillsAndHeaderControlsTellWhatTheyDo)
{
    RollBench bench (wide());
    const auto& strip = bench.roll().surface().layout().transport;
    // The loop below visits pills 0 to 6, so at least seven must be laid out.
    ASSERT_GT (strip.count, 6);
    // All but the last fragment start at a closing bracket, which leaves the text before it
    // unchecked.
    const char* const pills[] = { ") Pencil  |  LClick: Draw  |  DblClick: Pitch pt  |  ", ") Point  |  DblClick: Add pt", ") Select  |  Drag: Select",
                                  ") Cut  |  Drag: Slice", ") Brush  |  Click+Drag: Paint", ") Stamp [", "Perform  |  Play then click+drag" };
    for (int i = 0; i < 7; ++i)
    {
        // The centre of pill i: with a width of 30 and a gap of 4, pill 2 would start at 2 * 34 =
        // 68 and be touched at 83 from the strip's left.
        bench.moveToPoint ({ juce::roundToInt (strip.left + i * (strip.buttonWidth + strip.gap) + strip.buttonWidth / 2),
                             juce::roundToInt (strip.top + strip.buttonHeight / 2) });
        EXPECT_TRUE (statusLine (bench).contains (pills[i])) << i << ": " << statusLine (bench);
    }

    struct Control
    {
        const char* id;
        const char* text;
    };
    // These are compared whole, unlike the pills, so (On) and (Off) also pin the state a new bench
    // starts in.
    const Control controls[] = {
        { "playbackOff", "Playback Off  |  No MIDI output - mode is remembered, AUTO or TRIGGER re-enables" },
        { "playbackAuto", "Auto Mode  |  Playback follows DAW transport automatically" },
        { "playbackTrigger", "Trigger Mode  |  Play MIDI notes on your keyboard to start/stop playback from cue points" },
        { "snappingPill", "Snapping  (On)  |  Click to configure" },
        { "scalePill", "Scale Highlight  (Off)  |  Click to configure" },
        { "groovePill", "Groove  |  swing, accent and feel  (Shift+G)" },
        // The round side buttons carry no word: the strip names them.
        { "statesButton", "States  |  Click: the sketch's saved states - log a version of it, switch between them" },
        { "helpButton", "Help  |  Click: the Quick Start card - tips, shortcuts, display settings" },
    };
    for (const auto& c : controls)
    {
        hoverTarget (bench, c.id);
        EXPECT_EQ (statusLine (bench), c.text) << c.id;
    }
    // The grid chip names the grid the notes snap to, as the grid menu names it.
    bench.state().grid.gridSetting = 2;
    bench.state().grid.triplet = true;
    hoverTarget (bench, "gridSettingsButton");
    EXPECT_EQ (statusLine (bench), "Grid settings  |  Current: 1/8T");

    const auto grip = bench.roll().surface().layout().keyboardGrip;
    ASSERT_FALSE (grip.isEmpty());
    bench.moveToPoint (grip.getCentre());
    EXPECT_EQ (statusLine (bench), "Drag: resize key column  |  Double-click: auto-fit");

    // Off every control the header's hint goes.
    bench.moveToPoint ({ 300, 600 });
    EXPECT_FALSE (statusLine (bench).startsWith ("Groove"));
}

TEST (ChromeHover, TheStatesPanelExplainsItsHelpButtonAndTimingPills)
{
    RollBench bench (wide());
    bench.state().panels.statesPanelOpen = true;
    // The tick comes between opening the panel and looking for its controls, because hoverTarget()
    // needs their bounds in the layout.
    bench.tick();
    hoverTarget (bench, "statesHelp");
    EXPECT_EQ (statusLine (bench),
               "States from your DAW: automate the \"State\" parameter - Off, 1, 2, 3... picks the numbered row (click for more)");
    hoverTarget (bench, "statesTiming", 1);
    EXPECT_EQ (statusLine (bench), "When a DAW-automated state change lands: instantly, on the next bar line, or at the next loop");
}

TEST (ChromeHover, TheStatesButtonShowsTheHandWhetherOrNotItsPanelIsOpen)
{
    RollBench bench (wide());
    const auto hand = rollcursors::forStandard (bench.roll().context(), juce::MouseCursor::PointingHandCursor);
    for (const bool open : { false, true })
    {
        bench.state().panels.statesPanelOpen = open;
        bench.tick();
        // Without this step a hand left over from the closed-panel round could pass for the one
        // expected with the panel open.
        bench.moveToPoint ({ 300, 600 }); // off every control first
        hoverTarget (bench, "statesButton");
        EXPECT_EQ (bench.roll().getMouseCursor(), hand) << (open ? "panel open" : "panel closed");
    }
}

TEST (ChromeHover, TheHeaderTipWaitsOnceForTheSameTextsAndStaysInsideTheRoll)
{
    RollBench bench (wide());
    const auto& context = bench.roll().context();
    auto& tip = bench.state().hover.tip;
    setHeaderTip (context, { 100, 10, 40, 20 }, "Title", "Body", "TIP: footnote");
    // Copied before the second call, so an unchanged time proves that the wait was not started
    // over; otherwise each small pointer move would put the tip off by another 500 ms.
    const double due = tip.showAtMs;
    EXPECT_DOUBLE_EQ (due, glimmerkey::pianoroll::hovertips::nowMs (context) + 500.0) << "half a second on the roll's clock";
    setHeaderTip (context, { 160, 10, 40, 20 }, "Title", "Body", "TIP: footnote");
    EXPECT_EQ (tip.showAtMs, due) << "the same texts only move the anchor";
    EXPECT_EQ (tip.area.getX(), 160.0f);

    // Near the top the box goes below its control; at the left edge it stays 4 px in.
    const auto box = headerTipBounds (tip, 1200.0f, 1.0f);
    // The control spans y 10 to 30, and 8 px of distance put the box at 38 or lower.
    EXPECT_GE (box.getY(), 30.0f + 8.0f);
    setHeaderTip (context, { 0, 300, 20, 20 }, "Another", "Body", {});
    EXPECT_FLOAT_EQ (headerTipBounds (tip, 1200.0f, 1.0f).getX(), 4.0f);
    // Here there is room above, so the box ends at or over 300 - 8 = 292; the 0.01 allows for
    // float rounding.
    EXPECT_LE (headerTipBounds (tip, 1200.0f, 1.0f).getBottom(), 300.0f - 8.0f + 0.01f);

    EXPECT_FALSE (bench.paintReport().contains ("drawHeaderTip")) << "not before its time";
    tip.showAtMs = 0.0;
    EXPECT_TRUE (bench.paintReport().contains ("drawHeaderTip"));
    EXPECT_TRUE (tip.shown);
}

TEST (ChromeHover, CtrlOverAnEmptyGridSpotOffersTheSelectionGesture)
{
    RollBench bench (wide());
    bench.showAround (0.0, 60.0);
    const int id = bench.addNote (60, 2.0, 2.0);
    auto& tip = bench.roll().registries().folderStates.get<ModifierTipState>();
    const auto& context = bench.roll().context();

    // Beat 8.5 on key 64 is clear of the one note, which covers beats 2 to 4 on key 60.
    bench.moveTo (8.5, 64.0);
    updateModifierTip (context, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (tip.line1, "Ctrl + drag: select notes");
    EXPECT_EQ (tip.line2, "Ctrl + right-drag: select points");
    // This wait is measured on the real millisecond counter, so the check asks for 300 of the 450
    // ms and leaves 150 ms for a slow run.
    EXPECT_GT (tip.showAtMs, juce::Time::getMillisecondCounterHiRes() + 300.0) << "it waits 450 ms";

    const auto box = bench.noteBox (id);
    bench.moveToPoint (box.getCentre().roundToInt());
    updateModifierTip (context, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_TRUE (tip.line1.isEmpty()) << "not over a note";

    bench.moveTo (8.5, 64.0);
    updateModifierTip (context, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (tip.line1.isEmpty()) << "only Ctrl alone";
    // The pointer still rests on the empty spot and the next call passes Ctrl alone again, so the
    // tool is the one reason left for the silence.
    bench.state().tool.tool = toolSelect;
    updateModifierTip (context, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_TRUE (tip.line1.isEmpty()) << "Pencil and Point only";
}

TEST (ChromeHover, ACutDragTellsWhatTheHeldKeysDeleteAtReleaseBesideThePointer)
{
    RollBench bench (wide());
    bench.showAround (0.0, 60.0);
    bench.addNote (60, 2.0, 4.0);
    bench.state().tool.tool = toolCut;
    auto& tip = bench.roll().registries().folderStates.get<ModifierTipState>();
    // The drag from (3, 62) to (4, 58) passes key 60 at beat 3.5, inside the note that runs from
    // beat 2 to 6, so there is a cut to speak of.
    bench.moveTo (3.0, 62.0);
    bench.pressOnGrid (3.0, 62.0);
    bench.dragTo (4.0, 58.0);
    ASSERT_TRUE (bench.state().gesture.isDragging());
    EXPECT_EQ (tip.line1, "Ctrl at release: delete after") << "shown at once, without a key change";
    EXPECT_EQ (tip.line2, "Shift at release: delete before");
    EXPECT_FALSE (tip.warning);
    const auto end = bench.pointAt (4.0, 58.0).toFloat();
    EXPECT_EQ (tip.mouse, end) << "the tip follows the drag";

    // The left button is part of the flags because it is still held during a drag; ctrlModifier
    // alone would describe a pointer with no button down.
    const juce::ModifierKeys ctrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    bench.dragTo (4.5, 58.0, ctrl, 1);
    EXPECT_EQ (tip.line1, "Release: delete the part after the cut");
    EXPECT_TRUE (tip.line2.isEmpty());
    // The warning is raised only once the held key means that the release will delete something;
    // the two offers before it leave it off.
    EXPECT_TRUE (tip.warning);
    bench.release();
    EXPECT_TRUE (tip.line1.isEmpty()) << "the release clears it";
}

TEST (ChromeHover, TheModifierTipFlipsBesideThePointerNearTheEdges)
{
    ModifierTipState tip;
    tip.line1 = "Release: delete the part after the cut";
    tip.mouse = { 100.0f, 100.0f };
    const auto right = modifierTipBounds (tip, 1200.0f, 700.0f, 1.0f);
    EXPECT_FLOAT_EQ (right.getX(), 124.0f);
    // From 1190 the usual 24 px would start the box at 1214, past the 1200 px roll, so it goes to
    // the left, and above for the same lack of room at the bottom.
    tip.mouse = { 1190.0f, 690.0f };
    const auto flipped = modifierTipBounds (tip, 1200.0f, 700.0f, 1.0f);
    EXPECT_LT (flipped.getRight(), 1190.0f);
    EXPECT_LT (flipped.getBottom(), 690.0f);
    // A pointer above the roll would pull the box out with it; its top is held at 2 px.
    tip.mouse = { 100.0f, -50.0f };
    EXPECT_FLOAT_EQ (modifierTipBounds (tip, 1200.0f, 700.0f, 1.0f).getY(), 2.0f);
}

TEST (ChromeHover, TheLoopFlagTellsWhatAClickAndADragDo)
{
    struct Case
    {
        const char* name;
        // An end of -1 stands for no end of its own: what shows is then the hint flag or, with the
        // loop on, the flag at beat 16 of this empty roll.
        double start, end;
        bool markersSet, on;
        double flagBeat; // -1: the hint flag 16 px after the loop start
        const char* hint;
    };
    const Case cases[] = {
        { "no loop", 0.0, -1.0, false, false, -1.0, "Loop  |  Click the flag = loop to the last bar" },
        { "placed, off", 2.0, 6.0, true, false, 6.0, "Loop (off)  |  Click = on" },
        // What the right press does there (the host's loop takes over), not a menu that is not there.
        { "placed, on", 2.0, 6.0, true, true, 6.0,
          "Loop end  |  Click = off  \xc2\xb7  Drag = move  \xc2\xb7  Right-click = your DAW's loop leads" },
        { "following the last note", 0.0, -1.0, false, true, 16.0, "Loop end (follows the last note)" },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        // A new bench for each case keeps the loop and hover state of one from reaching the next.
        RollBench bench (wide());
        auto& time = bench.state().time;
        time.loopStart = k.start;
        time.loopEnd = k.end;
        time.loopEndManual = k.markersSet;
        time.loopMarkersGhosted = ! k.on;
        const auto geo = bench.geometry();
        const float top = geo.noteGridArea().getY();
        const float x = k.flagBeat >= 0.0 ? geo.beatToX (k.flagBeat) : geo.beatToX (k.start) + 16.0f;
        // 5 px left of the flag's x and 6 px down is inside its 14 px height; the second move, 30
        // px down, is below it at the same x.
        bench.moveToPoint ({ juce::roundToInt (x - 5.0f), juce::roundToInt (top + 6.0f) });
        EXPECT_TRUE (time.loopFlagsHovered);
        // One hint holds middle dots as the UTF-8 bytes c2 b7. A juce::String made straight from a
        // char pointer expects plain ASCII, so the text goes through fromUTF8().
        EXPECT_TRUE (bench.state().hover.controlHint.startsWith (juce::String::fromUTF8 (k.hint))) << bench.state().hover.controlHint;
        // Below the flag's 14 px the flag is no longer under the pointer.
        bench.moveToPoint ({ juce::roundToInt (x - 5.0f), juce::roundToInt (top + 30.0f) });
        EXPECT_FALSE (time.loopFlagsHovered);
    }
}

TEST (ChromeHover, InTriggerModeACueStartInTheRulerNamesTheCue)
{
    auto options = wide();
    // The cues are reached through the processor, which has to be asked for here because
    // bench.processor() is dereferenced below.
    options.withProcessor = true;
    RollBench bench (options);
    const auto geo = bench.geometry();
    // The second cue starts half a pixel off the pixel grid, so a pointer lands 9.5 or 10.5 px away.
    auto& cues = bench.processor()->triggers().cues();
    cues.resize (2);
    // Each beat is worked back from a pixel, so the distances in the table hold at whatever zoom
    // the bench starts with. The ASSERT after it makes sure the way back lands on 600.5.
    cues[0].beat = geo.xToBeat (300.0f);
    cues[1].beat = geo.xToBeat (600.5f);
    ASSERT_NEAR (geo.beatToX (cues[1].beat), 600.5f, 1e-3f);
    bench.state().tool.playbackMode = 1;
    const int y = (int) geo.noteGridArea().getY() - 5; // the ruler, under the navigation strip

    struct Case
    {
        int x;
        const char* hint;
    };
    // Distances from 600.5: 610 and 591 are 9.5 px away and count, 611 and 590 are 10.5 px away
    // and do not, so the reach ends between the two on both sides.
    const Case cases[] = { { 600, "Cue 2  |  Click to select, drag to move start point" },
                           { 610, "Cue 2  |  Click to select, drag to move start point" },
                           { 591, "Cue 2  |  Click to select, drag to move start point" },
                           { 611, nullptr },
                           { 590, nullptr } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        bench.moveToPoint ({ c.x, y });
        if (c.hint != nullptr)
            EXPECT_EQ (statusLine (bench), c.hint);
        else
            EXPECT_FALSE (statusLine (bench).startsWith ("Cue")) << statusLine (bench);
    }
    const int second = 600;
    // In Auto mode the cues say nothing; the ruler still offers the hand (the navigation strip
    // above it and the header above that keep their own cursors).
    bench.state().tool.playbackMode = 0;
    bench.moveToPoint ({ second, y });
    EXPECT_FALSE (statusLine (bench).startsWith ("Cue"));
    EXPECT_TRUE (bench.roll().getMouseCursor() == glimmerkey::pianoroll::RollCursors::sharedHand());
}

TEST (ChromeHover, ATipTheCallerPlacedOpensThereAndAboveWhenTheBottomHasNoRoom)
{
    HoverTip tip;
    tip.title = "Octave";
    tip.body = "Shifts the display by octaves.";
    tip.area = { 500, 100, 20, 20 };
    tip.box = { 400, 300, 260, 206 }; // under a 200 px panel at y 100
    const auto placed = headerTipBounds (tip, 1200.0f, 1.0f, 700.0f);
    EXPECT_FLOAT_EQ (placed.getX(), 400.0f);
    EXPECT_FLOAT_EQ (placed.getY(), 300.0f);
    EXPECT_FLOAT_EQ (placed.getWidth(), 260.0f) << "the caller's width, not one shrunk to the text";

    // A roll too short for it below: the box goes above the panel.
    const auto moved = headerTipBounds (tip, 1200.0f, 1.0f, 320.0f);
    // With 320 px of height only 20 are left under y 300. The box then ends at 300 - 206 = 94,
    // which is 6 px over the panel's top at 100, and keeps its x.
    EXPECT_FLOAT_EQ (moved.getBottom(), 300.0f - 206.0f);
    EXPECT_FLOAT_EQ (moved.getX(), 400.0f);

    // Without a size the box sits over its control, right-aligned with it.
    tip.box = { 400, 300, 0, 0 };
    const auto plain = headerTipBounds (tip, 1200.0f, 1.0f, 700.0f);
    EXPECT_FLOAT_EQ (plain.getRight(), tip.area.getRight());
    EXPECT_LE (plain.getBottom(), tip.area.getY() - 8.0f + 0.01f);
}

TEST (ChromeHover, ThePlaybackSettingsExplainStartAtBarAndLoopCountWhereTheyAre)
{
    RollBench bench (wide());
    const auto& context = bench.roll().context();
    playbacksettings::open (context);
    const auto l = playbacksettings::layOut (bench.geometry(), bench.state().panels.modalOffset);
    const auto hand = glimmerkey::pianoroll::RollCursors::sharedHand();
    struct Case
    {
        juce::Rectangle<float> area;
        const char* hint;
        bool hand;
    };
    const Case cases[] = {
        { l.startLabel, "Start At Bar  |  Sets when Glimmerkey's playback begins relative to the DAW timeline", false },
        { l.startHint, "Start At Bar  |  Sets when Glimmerkey's playback begins relative to the DAW timeline", false },
        { l.loopLabel, "Loop Count  |  How many times Glimmerkey loops during DAW playback", false },
        { l.loopHint, "Loop Count  |  How many times Glimmerkey loops during DAW playback", false },
        { l.apply, "", true },
        { l.close, "", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hint);
        ASSERT_FALSE (c.area.isEmpty());
        bench.moveToPoint (c.area.getCentre().roundToInt());
        // The rows with an empty hint come after rows that set one, so they also show that a
        // button clears the text left by the label before it.
        EXPECT_EQ (bench.state().hover.controlHint, c.hint);
        // Compared as two booleans, so a label that shows the hand is caught as surely as a button
        // that does not.
        EXPECT_EQ (bench.roll().getMouseCursor() == hand, c.hand);
    }
    playbacksettings::close (context, false);
}

TEST (ChromeHover, AnOpenModalKeepsThePointerFromWhatLiesBeneathExceptSetPitchsOwnButtons)
{
    RollBench bench (wide());
    const auto grip = bench.roll().surface().layout().keyboardGrip;
    ASSERT_FALSE (grip.isEmpty());
    const auto hand = glimmerkey::pianoroll::RollCursors::sharedHand();

    // Tuning Snap open: the keys' grip under it says nothing.
    setModalOpen (bench.state(), "tuningSnap", true);
    bench.moveToPoint (grip.getCentre());
    EXPECT_NE (bench.state().hover.controlHint, "Drag: resize key column  |  Double-click: auto-fit");
    setModalOpen (bench.state(), "tuningSnap", false);
    // The same spot speaks again once the modal is closed, which shows that the modal was the
    // reason for the silence and not a missed grip.
    bench.moveToPoint (grip.getCentre());
    EXPECT_EQ (bench.state().hover.controlHint, "Drag: resize key column  |  Double-click: auto-fit");

    // Set Pitch open: the hand over its buttons, the arrow elsewhere, the grip silent.
    bench.state().hover.controlHint.clear();
    setModalOpen (bench.state(), "setPitch", true);
    const auto geo = bench.geometry();
    const auto l = setPitchPanel::layoutFor (geo.width(), geo.height(), geo.uiScale());
    for (const auto& button : { l.close, l.cancel, l.apply, l.noteMode, l.frequencyMode })
    {
        bench.moveToPoint (button.getCentre().roundToInt());
        EXPECT_TRUE (bench.roll().getMouseCursor() == hand) << button.toString();
    }
    bench.moveToPoint (grip.getCentre());
    EXPECT_TRUE (bench.roll().getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_TRUE (bench.state().hover.controlHint.isEmpty());
}

TEST (ChromeHover, TheShortcutListsThumbLightsUnderThePointerWithinFourPixels)
{
    RollBench::Options o;
    o.width = 1200;
    o.height = 420; // the list is longer than the panel
    RollBench bench (o);
    bench.state().panels.helpShown = true;
    // The help panel needs a new layout, and the render makes it before the scrollbar is measured.
    bench.state().layoutStale = true;
    bench.render();
    const auto bar = currentHelpScrollbar (bench.state(), bench.geometry(), glimmerkey::prefs::ShortcutRegistry::instance());
    ASSERT_FALSE (bar.thumb.isEmpty()) << "no scrollbar at this height";
    const auto hand = glimmerkey::pianoroll::RollCursors::sharedHand();
    bench.moveToPoint ({ (int) bar.thumb.getCentreX(), (int) bar.thumb.getCentreY() });
    EXPECT_TRUE (bench.state().help.thumbHovered);
    EXPECT_TRUE (bench.roll().getMouseCursor() == hand);
    // Rounding down and stepping 3 more gives 3 to just under 4 px: a thumb starting at 100.6 is
    // tested at 97, 3.6 px outside.
    bench.moveToPoint ({ (int) std::floor (bar.thumb.getX()) - 3, (int) bar.thumb.getCentreY() });
    EXPECT_TRUE (bench.state().help.thumbHovered) << "4 px around the thumb count";
    bench.moveToPoint ({ (int) std::floor (bar.thumb.getX()) - 40, (int) bar.thumb.getCentreY() });
    EXPECT_FALSE (bench.state().help.thumbHovered);
}

TEST (ChromeHover, AModifierKeyPressedOverAStillPointerWakesTheRestingTimerOnlyUntilItsTipIsDrawn)
{
    RollBench bench (wide());
    bench.showAround (0.0, 60.0);
    bench.moveTo (8.5, 64.0);
    auto& roll = bench.roll();
    auto& host = roll.context().host;
    auto& tip = roll.registries().folderStates.get<ModifierTipState>();
    // Stopped first, so a timer that runs afterwards can only have been started by the key.
    host.stopRollTimer();
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);

    roll.modifierKeysChanged (ctrl);
    EXPECT_EQ (tip.line1, "Ctrl + drag: select notes");
    EXPECT_TRUE (host.isRollTimerRunning()) << "the tip has its wait ahead of it";
    // Set by hand in place of a paint; the ticks then find nothing left to wait for and stop the
    // timer.
    tip.painted = true;
    bench.tick (3);
    EXPECT_FALSE (host.isRollTimerRunning()) << "drawn: the timer rests again";

    // No tip to offer: the Cut tool without a drag, or the pointer gone; nothing wakes.
    bench.state().tool.tool = toolCut;
    host.stopRollTimer();
    // Ctrl is let go first, so that the next call is a change of keys and not a repeat of the
    // state already seen.
    roll.modifierKeysChanged ({});
    roll.modifierKeysChanged (ctrl);
    EXPECT_FALSE (host.isRollTimerRunning());
    bench.state().tool.tool = toolPencil;
    bench.leave();
    host.stopRollTimer();
    roll.modifierKeysChanged ({});
    roll.modifierKeysChanged (ctrl);
    EXPECT_FALSE (host.isRollTimerRunning());
}

TEST (ChromeHover, AModifierTipWaitingForItsTimeKeepsTheTimerUntilItIsDrawnAndGoesWithThePointer)
{
    // A tip whose wait ends while the pointer rests shows only if something keeps looking.
    RollBench bench (wide());
    bench.showAround (0.0, 60.0);
    bench.moveTo (8.5, 64.0);
    const auto& context = bench.roll().context();
    const auto& host = context.host;
    auto& tip = bench.roll().registries().folderStates.get<ModifierTipState>();
    updateModifierTip (context, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    ASSERT_EQ (tip.line1, "Ctrl + drag: select notes");
    // The keys held now, as the poll reads them: it sees no change.
    tip.polledKeys = host.currentModifiers().getRawFlags()
                     & (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    bench.tick (5);
    EXPECT_TRUE (host.isRollTimerRunning()) << "the tip has not been drawn yet";
    tip.painted = true;
    bench.tick (2);
    EXPECT_FALSE (host.isRollTimerRunning()) << "drawn: the timer rests";

    bench.leave();
    // A leftover text is planted after the pointer has left, and the timer is started by hand, so
    // that it is the ticks and not leave() that must clear it.
    tip.line1 = "left over";
    context.host.startRollTimer (33);
    bench.tick (2);
    EXPECT_TRUE (tip.line1.isEmpty()) << "the tip goes with the pointer";
}
