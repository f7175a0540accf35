/*
 * Handles drags along the ruler: a time range, the loop flags and the edges of a trigger cue. Each
 * step turns the pointer's x into a beat, snaps it, limits it and writes it at once, so the
 * release mostly settles what the press meant. For the range and the flags, a press counts as a
 * click until a drag step has passed the click distance. Cancelling a range puts the earlier one
 * back, while cancelling a flag or cue drag keeps what was already written.
 */
#include "pianoroll/gestures/TimelineGestures.h"

#include "dialogs/triggers/MidiTriggerDialog.h"
#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/PlayStart.h"
#include "pianoroll/core/PressClick.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/gestures/EdgeAutoScroll.h"
#include "pianoroll/menus/RulerLoopMenu.h"
#include "pianoroll/sessions/TriggerPanel.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Keeps a NaN or infinite beat out of the stored marks, where later comparisons with it would go
// wrong.
double finiteOr (double value, double fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}
} // namespace

void TimeRangeGesture::drag (const RollContext& context, const RollPress& press)
{
    if (movedPastClick (context, s.pressPoint, press))
        clickPending = false;
    const double beat = snapBeatNonNegative (context, context.surface.geometry().xToBeat (press.x), press.mods.isAltDown());
    auto& marks = context.state.marks;
    double lo = juce::jmin (beat, s.anchor), hi = juce::jmax (beat, s.anchor);
    // Extending only ever grows the range: with 4 to 8 before, an anchor at 6 and the pointer at
    // 10 give 4 to 10, and the pointer at 7 leaves 4 to 8.
    if (s.extend)
    {
        lo = juce::jmin (lo, s.previousStart);
        hi = juce::jmax (hi, s.previousEnd);
    }
    marks.selectionStart = finiteOr (lo, 0.0);
    marks.selectionEnd = finiteOr (hi, 0.0);
    marks.selectionActive = true;
    context.host.repaintRoll();
}

void TimeRangeGesture::end (const RollContext& context, const RollPress&)
{
    auto& marks = context.state.marks;
    // Tested before the click cases, so a held-back toggle is applied even when the pointer was
    // dragged.
    if (s.pendingHostToggle)
    {
        context.state.time.hostLoop = ! context.state.time.hostLoop;
        marks.selectionActive = false;
    }
    else if (clickPending && s.rightPress)
    {
        // Drag steps within the click distance have already written a range, so the earlier one is
        // restored before the menu opens.
        cancel (context);
        rulerLoopMenu::open (context, s.pressPoint.x, s.pressPoint.y);
    }
    else if (clickPending && s.clickRemoves)
    {
        // A click on the ruler that never became a range drops the range and flips the loop.
        marks.selectionActive = false;
        context.state.time.loopMarkersGhosted = ! context.state.time.loopMarkersGhosted;
    }
    else if (! clickPending && marks.selectionActive && marks.selectionStart < marks.selectionEnd)
        selectTheRange (context);
    context.host.repaintRoll();
}

void TimeRangeGesture::selectTheRange (const RollContext& context)
{
    // A range dragged out is where play starts, and the notes sounding in it become the selection.
    const auto& marks = context.state.marks;
    setPlayStartBeat (context.state, marks.selectionStart);
    auto& selection = context.state.selection;
    selection.notes.clear();
    selection.primaryId = -1;
    // Any overlap counts, but touching does not: for a range of 4 to 8, a note from 3 to 5 is
    // taken, while one ending at 4 or starting at 8 is not. The first match in the model's order
    // becomes the primary note.
    for (const auto& note : context.model.notes())
        if (note.startBeat < marks.selectionEnd && note.startBeat + note.lengthBeats > marks.selectionStart)
        {
            selection.notes.insert (note.id);
            if (selection.primaryId < 0)
                selection.primaryId = note.id;
        }
}

void TimeRangeGesture::cancel (const RollContext& context)
{
    auto& marks = context.state.marks;
    marks.selectionStart = s.previousStart;
    marks.selectionEnd = s.previousEnd;
    marks.selectionActive = s.previousEnd > s.previousStart;
}

void LoopFlagGesture::drag (const RollContext& context, const RollPress& press)
{
    // Until the pointer has gone 4 px the press may still be a click, which moves no flag.
    if (! moved && ! movedPastClick (context, s.pressPoint, press))
        return;
    // Stays set for the rest of the gesture, so bringing the pointer back to the press point still
    // moves the flag and the release is no click.
    moved = true;
    const auto g = context.surface.geometry();
    const bool alt = press.mods.isAltDown();
    auto& time = context.state.time;
    time.draggingLoopStart = s.flag == Flag::start;
    time.draggingLoopEnd = s.flag == Flag::end;
    if (s.flag == Flag::start)
    {
        const double beat = snapBeat (context, juce::jmax (0.0, g.xToBeat (press.x)), alt);
        // The outer limit wins: with the end at 8 the start stops at 7, and with the end at 0.5 it
        // stays at 0 rather than going negative.
        time.loopStart = juce::jmax (0.0, juce::jmin (finiteOr (beat, 0.0), loopflags::loopOrSongEnd (context) - 1.0));
    }
    else
    {
        // The inner jmax keeps the limits in order when the view's right edge lies before beat 1.
        const double rightEdge = g.xToBeat (g.noteGridArea().getRight());
        const double beat = snapBeat (context, juce::jlimit (1.0, juce::jmax (1.0, rightEdge), g.xToBeat (press.x)), alt);
        // Applied after snapping, so the one-beat gap holds on any grid: with the start at 6, a
        // beat of 6.25 becomes 7.
        time.loopEnd = juce::jmax (finiteOr (beat, 1.0), time.loopStart + 1.0);
        time.loopEndManual = true;
        time.loopMarkersGhosted = false;
    }
    context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
    autoScrollAtEdges (context, press.x, press.y, true);
    context.host.repaintRoll();
}

void LoopFlagGesture::end (const RollContext& context, const RollPress& press)
{
    context.state.time.draggingLoopStart = context.state.time.draggingLoopEnd = false;
    context.host.setRollCursor (juce::MouseCursor::NormalCursor);
    // The release point is measured too, because a pointer that travelled without a drag step
    // leaves moved unset.
    if (! moved && s.flag == Flag::end && ! movedPastClick (context, s.pressPoint, press))
        loopflags::flagClicked (context, s.makeLoop, s.offAtPress);
    context.host.repaintRoll();
}

void LoopFlagGesture::cancel (const RollContext& context)
{
    context.state.time.draggingLoopStart = context.state.time.draggingLoopEnd = false;
    context.host.setRollCursor (juce::MouseCursor::NormalCursor);
}

// An end of 0 or less means the cue has none; length follows the end whenever there is one.
void moveCueEdge (double& start, double& end, double& length, double& loopBack, int edge, double beat, double songEnd)
{
    if (! std::isfinite (beat))
        return;
    if (edge == 0)
    {
        start = juce::jmax (0.0, beat);
        if (end > 0.0)
        {
            // Moving the start past the end pushes the end along: a start of 9 with an end of 8
            // gives an end of 10 and a length of 1.
            end = juce::jmax (start + 1.0, end);
            length = end - start;
        }
    }
    else if (edge == 1)
    {
        end = juce::jmax (start + 1.0, beat);
        length = end - start;
    }
    else
        loopBack = juce::jmin (juce::jmax (start + 0.25, beat), end > 0.0 ? end : songEnd);
}

void TriggerCueEdgeGesture::drag (const RollContext& context, const RollPress& press)
{
    // Looked up again at each step, so the drag does nothing once the dialog is gone or its
    // selected cue no longer exists.
    auto* dialog = triggerPanel::triggerDialog (context);
    if (dialog == nullptr || dialog->selectedCue < 0 || dialog->selectedCue >= (int) dialog->cues.size())
        return;
    auto& cue = dialog->cues[(size_t) dialog->selectedCue];
    const double beat = snapBeat (context, context.surface.geometry().xToBeat (press.x), press.mods.isAltDown());
    moveCueEdge (cue.beat, cue.endBeat, cue.loopDur, cue.loopBack, edge, beat, loopflags::loopOrSongEnd (context));
    triggerPanel::applyTriggerSetup (context);
    dialog->repaint();
    context.host.repaintRoll();
}

// Each drag step has already applied the cue, so nothing is left to commit here.
void TriggerCueEdgeGesture::end (const RollContext& context, const RollPress&)
{
    context.host.repaintRoll();
}

bool doubleClickClearsTimeRange (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    const auto g = context.surface.geometry();
    const float stripTop = (float) state.header.toolbarHeight;
    if (! state.marks.selectionActive || press.y < stripTop || press.y >= g.noteGridArea().getY()
        || press.x < (float) g.keyboardWidth())
        return false;
    state.marks.selectionActive = false;
    state.marks.selectionStart = state.marks.selectionEnd = 0.0;
    context.host.repaintRoll();
    return true;
}
} // namespace glimmerkey::pianoroll
