// Presses and drags on the ruler as a user makes them: seeking, time ranges, the loop flags
// (grabbed from just below the ruler), the host-loop flip, and the trigger cue edges' rules.

#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/gestures/TimelineGestures.h"
#include "dialogs/triggers/MidiTriggerDialog.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "prefs/ThemeStore.h"
#include "pianoroll/sessions/TriggerPanel.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/MessagePump.h"
#include "pianoroll/support/RollBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey::pianoroll;
using glimmerkey::test::RollBench;

namespace
{
const juce::ModifierKeys rulerLeft = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys rulerRight = juce::ModifierKeys::rightButtonModifier;

int xOfBeat (RollBench& bench, double beat)
{
    return (int) std::lround (bench.geometry().beatToX (beat));
}

int gridTop (RollBench& bench)
{
    return (int) bench.geometry().noteGridArea().getY();
}

/** A point in the ruler band above beat `beat`. */
juce::Point<int> onRuler (RollBench& bench, double beat)
{
    return { xOfBeat (bench, beat), gridTop (bench) - 6 };
}

/** A roll showing beats 0.. from its left edge, with a loop from 4 to 8 (flags shown). */
void withLoop (RollBench& bench)
{
    auto& time = bench.state().time;
    time.loopStart = 4.0;
    time.loopEnd = 8.0;
    time.loopEndManual = true;
    time.loopMarkersGhosted = false;
}

void showFromBeatZero (RollBench& bench)
{
    bench.showAround (0.0, 60.0);
    bench.state().view.scrollX = 0.0f;
    bench.render();
}
} // namespace

TEST (RulerPress, PencilClickSeeksAndADoublePressDragsARange)
{
    RollBench bench ({ 1000, 600 });
    showFromBeatZero (bench);
    bench.pressAt (onRuler (bench, 3.0));
    EXPECT_NEAR (bench.state().transport.playheadBeat.load(), 3.0, 0.26);
    bench.dragToPoint (onRuler (bench, 5.0));
    EXPECT_NEAR (bench.state().transport.playheadBeat.load(), 5.0, 0.26);
    bench.release();
    EXPECT_FALSE (bench.state().marks.selectionActive);

    auto& marks = bench.state().marks;
    bench.pressAt (onRuler (bench, 2.0), rulerLeft, 2);
    bench.dragToPoint (onRuler (bench, 6.0));
    bench.release();
    ASSERT_TRUE (marks.selectionActive);
    EXPECT_NEAR (marks.selectionStart, 2.0, 0.26);
    EXPECT_NEAR (marks.selectionEnd, 6.0, 0.26);

    // A double press that stays a click removes the range.
    bench.pressAt (onRuler (bench, 3.0), rulerLeft, 2);
    bench.release();
    EXPECT_FALSE (marks.selectionActive);
}

TEST (RulerPress, ARangeDraggedOutSetsThePlayStartAndSelectsTheNotesSoundingInIt)
{
    RollBench bench ({ 1000, 600 });
    // Before the range, ending inside it, inside, starting inside and running past, after it;
    // one ending exactly where the range starts does not sound in it.
    const int before = bench.addNote (60, 0.0, 1.0);
    const int touching = bench.addNote (61, 1.0, 1.0);
    const int into = bench.addNote (62, 1.5, 1.0);
    const int inside = bench.addNote (63, 3.0, 0.5);
    const int past = bench.addNote (64, 5.5, 2.0);
    const int after = bench.addNote (65, 7.0, 1.0);
    showFromBeatZero (bench);
    auto& selection = bench.state().selection;
    selection.selectOnly (after);

    bench.pressAt (onRuler (bench, 2.0), rulerLeft, 2);
    bench.dragToPoint (onRuler (bench, 6.0));
    bench.release();
    ASSERT_TRUE (bench.state().marks.selectionActive);
    ASSERT_DOUBLE_EQ (bench.state().marks.selectionStart, 2.0) << "snapped to the beat";
    EXPECT_DOUBLE_EQ (playStartBeat (bench.state()), 2.0);
    for (int id : { into, inside, past })
        EXPECT_TRUE (selection.notes.contains (id)) << id;
    for (int id : { before, touching, after })
        EXPECT_FALSE (selection.isSelected (id)) << id;
    EXPECT_EQ (selection.primaryId, into) << "the first in list order";

    // A double press that stays a click only removes the range.
    bench.pressAt (onRuler (bench, 3.0), rulerLeft, 2);
    bench.release();
    EXPECT_TRUE (selection.notes.contains (inside));
}

TEST (RulerPress, TheHighlightToolDragsARangeWithAnyPressAndAltDoesNotSnap)
{
    RollBench bench ({ 1000, 600 });
    showFromBeatZero (bench);
    bench.state().tool.tool = toolSelect;
    auto& marks = bench.state().marks;
    const int from = xOfBeat (bench, 1.0) + 7;
    bench.pressAt ({ from, gridTop (bench) - 6 }, rulerLeft.withFlags (juce::ModifierKeys::altModifier));
    bench.dragToPoint (onRuler (bench, 5.0), rulerLeft.withFlags (juce::ModifierKeys::altModifier));
    bench.release();
    ASSERT_TRUE (marks.selectionActive);
    EXPECT_NEAR (marks.selectionStart, bench.geometry().xToBeat ((float) from), 1.0e-6);
    EXPECT_NEAR (marks.selectionEnd, 5.0, 0.05);
}

TEST (RulerPress, LoopFlagsAreGrabbedJustBelowTheRulerAndKeepTheirDistance)
{
    RollBench bench ({ 1000, 600 });
    showFromBeatZero (bench);
    withLoop (bench);
    auto& time = bench.state().time;

    // Right of the end flag and 13 px below the ruler: the flag.
    bench.pressAt ({ xOfBeat (bench, 8.0) + 10, gridTop (bench) + 13 });
    bench.dragToPoint (onRuler (bench, 12.0));
    EXPECT_NEAR (time.loopEnd, 12.0, 0.26);
    bench.dragToPoint (onRuler (bench, 2.0));
    EXPECT_DOUBLE_EQ (time.loopEnd, 5.0); // a beat after the start at least
    bench.release();

    // The start flag stays a beat before the end.
    bench.pressAt ({ xOfBeat (bench, 4.0) + 3, gridTop (bench) + 4 });
    bench.dragToPoint (onRuler (bench, 10.0));
    bench.release();
    EXPECT_DOUBLE_EQ (time.loopStart, 4.0);

    // Dragging the end of a switched-off loop switches it on.
    time.loopMarkersGhosted = true;
    time.loopEnd = 8.0;
    bench.pressAt ({ xOfBeat (bench, 8.0) - 5, gridTop (bench) + 4 });
    bench.dragToPoint (onRuler (bench, 9.0));
    bench.release();
    EXPECT_NEAR (time.loopEnd, 9.0, 0.26);
    EXPECT_FALSE (time.loopMarkersGhosted);
    EXPECT_EQ (bench.undoDepth(), 0); // no note was drawn by these presses

    // 14 px below the ruler is the grid's: the flag stays.
    const double end = time.loopEnd;
    bench.pressAt ({ xOfBeat (bench, end) + 4, gridTop (bench) + 14 });
    bench.dragToPoint (onRuler (bench, 14.0));
    bench.release();
    EXPECT_DOUBLE_EQ (time.loopEnd, end);
}

TEST (RulerPress, ARightPressOnAFlagFlipsTheHostLoopAtOnceOrAtTheRelease)
{
    RollBench bench ({ 1000, 600 });
    showFromBeatZero (bench);
    withLoop (bench);
    auto& time = bench.state().time;
    auto& marks = bench.state().marks;
    const juce::Point<int> nearEnd { xOfBeat (bench, 8.0) + 3, gridTop (bench) + 4 };

    bench.state().tool.tool = toolCut;
    bench.pressAt (nearEnd, rulerRight);
    EXPECT_TRUE (time.hostLoop);
    bench.release();
    EXPECT_FALSE (marks.selectionActive);
    time.hostLoop = false;

    // The Pencil: the press starts a range and the flip waits for the release, which drops it.
    bench.state().tool.tool = toolPencil;
    bench.pressAt (nearEnd, rulerRight);
    EXPECT_FALSE (time.hostLoop);
    EXPECT_TRUE (marks.selectionActive);
    bench.release();
    EXPECT_TRUE (time.hostLoop);
    EXPECT_FALSE (marks.selectionActive);
}

TEST (RulerPress, ARightClickOnTheRulerOpensTheLoopMenuAndKeepsTheRange)
{
    RollBench bench ({ 1000, 600 });
    showFromBeatZero (bench);
    auto& marks = bench.state().marks;
    marks.selectionActive = true;
    marks.selectionStart = 2.0;
    marks.selectionEnd = 6.0;
    juce::StringArray texts;
    bench.roll().context().registries.folderStates.get<HeaderControlsState>().present =
        [&texts] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&, std::function<void (int)>) {
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (it.getItem().itemID != 0)
                    texts.add (it.getItem().text);
        };
    bench.pressAt (onRuler (bench, 9.5), rulerRight);
    bench.release();
    EXPECT_EQ (texts, juce::StringArray ({ "Set loop markers to the selection (2.0 - 6.0 b)", "Set loop markers on bar 3",
                                           "Loop from bar 3 to the end", "Enable loop", "Clear loop markers" }));
    EXPECT_TRUE (marks.selectionActive);
    EXPECT_DOUBLE_EQ (marks.selectionStart, 2.0);
    EXPECT_DOUBLE_EQ (marks.selectionEnd, 6.0);
}

TEST (RulerPress, CueEdgesKeepTheirDistances)
{
    struct Case
    {
        const char* name;
        int edge;
        double beat, start, end, length, loopBack;
    };
    // A cue from 4 to 8 with a loop-back point at 6; the song ends at 16.
    const Case cases[] = {
        { "start moves, the end keeps a beat after it", 0, 7.5, 7.5, 8.5, 1.0, 6.0 },
        { "start never before 0", 0, -3.0, 0.0, 8.0, 8.0, 6.0 },
        { "end at least a beat after the start", 1, 4.2, 4.0, 5.0, 1.0, 6.0 },
        { "end moves freely later", 1, 12.0, 4.0, 12.0, 8.0, 6.0 },
        { "loop back a quarter beat after the start", 2, 3.0, 4.0, 8.0, 4.0, 4.25 },
        { "loop back not past the end", 2, 11.0, 4.0, 8.0, 4.0, 8.0 },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        double start = 4.0, end = 8.0, length = 4.0, loopBack = 6.0;
        moveCueEdge (start, end, length, loopBack, k.edge, k.beat, 16.0);
        EXPECT_DOUBLE_EQ (start, k.start);
        EXPECT_DOUBLE_EQ (end, k.end);
        EXPECT_DOUBLE_EQ (length, k.length);
        EXPECT_DOUBLE_EQ (loopBack, k.loopBack);
    }
    // An open cue's loop back stops at the song's end.
    double start = 4.0, end = -1.0, length = -1.0, loopBack = -1.0;
    moveCueEdge (start, end, length, loopBack, 2, 40.0, 16.0);
    EXPECT_DOUBLE_EQ (loopBack, 16.0);
}

TEST (RulerPress, APressInTheGapBetweenToolPillsSelectsNoTool)
{
    RollBench bench ({ 1000, 600 });
    const auto& strip = bench.roll().surface().layout().transport;
    ASSERT_GT (strip.count, 0);
    bench.state().tool.tool = toolPencil;
    bench.pressAt ({ (int) (strip.left + strip.buttonWidth + strip.gap * 0.5f), (int) (strip.top + strip.buttonHeight * 0.5f) });
    bench.release();
    EXPECT_EQ (bench.state().tool.tool, toolPencil);
    bench.pressAt ({ (int) (strip.left + 2.0f * (strip.buttonWidth + strip.gap) + 3.0f), (int) (strip.top + 3.0f) });
    bench.release();
    EXPECT_EQ (bench.state().tool.tool, 2);
    const auto& context = bench.roll().context();
    EXPECT_TRUE (bench.roll().getMouseCursor()
                 == glimmerkey::pianoroll::rollcursors::of (context).toolCursor (2, context.services.themes->currentNoteColour()))
        << "the pointer shows the chosen tool";
}

TEST (RulerPress, InTriggerModeThePressNearTheSelectedCueMovesItsNearestEdge)
{
    RollBench::Options o;
    o.width = 1000;
    o.height = 600;
    o.withProcessor = true;
    RollBench bench (o);
    showFromBeatZero (bench);
    const auto& context = bench.roll().context();
    bench.state().tool.playbackMode = 1;
    triggerPanel::openTriggerPanel (context);
    auto* dialog = triggerPanel::triggerDialog (context);
    ASSERT_NE (dialog, nullptr);
    glimmerkey::processor::TriggerCue first, second;
    first.beat = 4.0;
    first.endBeat = 8.0;
    second.beat = 12.0;
    dialog->cues = { first, second };
    dialog->selectedCue = 0;
    dialog->triggerEnabled = true; // the setup keeps the roll in Trigger mode as it writes back

    // Near the cue's end: the end follows the pointer, and the processor plays the new cue.
    bench.pressAt ({ xOfBeat (bench, 8.0) + 4, gridTop (bench) - 6 });
    bench.dragToPoint (onRuler (bench, 10.0));
    bench.release();
    EXPECT_NEAR (dialog->cues[0].endBeat, 10.0, 0.26);
    EXPECT_NEAR (bench.processor()->triggers().cues().at (0).endBeat, 10.0, 0.26);
    EXPECT_NEAR (bench.state().transport.playheadBeat.load(), 0.0, 1.0e-9); // no seek

    // Near another cue's start: that cue becomes the selected one, nothing moves.
    bench.pressAt ({ xOfBeat (bench, 12.0) + 3, gridTop (bench) - 6 });
    bench.release();
    EXPECT_EQ (dialog->selectedCue, 1);
    EXPECT_DOUBLE_EQ (dialog->cues[1].beat, 12.0);
    triggerPanel::closeTriggerPanel (context);
    glimmerkey::test::runMessagesUntil ([] { return false; }, 5); // the panel's deferred deletion
}
