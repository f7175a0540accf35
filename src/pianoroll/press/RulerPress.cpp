/*
 * Sorts out a ruler press by offering it to a chain of helpers that return true when they took it,
 * so the order of the calls in pressRulerBand is the priority. A helper that starts a drag hands a
 * new gesture to context.gestures, and the range, loop and tool are read and changed through
 * context.state. redirectFlagPressToRuler has to see a press first, because the loop flag branches
 * ignore one that it has not marked.
 */
#include "pianoroll/press/RulerPress.h"

#include "dialogs/triggers/MidiTriggerDialog.h"
#include "pianoroll/core/LoopFlags.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/gestures/SeekGesture.h"
#include "pianoroll/gestures/TimelineGestures.h"
#include "pianoroll/sessions/TriggerPanel.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Pixel distances between a press and what it can grab. The selected cue's handles reach further
// than another cue's start, so where both are near, the selected cue wins.
constexpr float flagReach = 12.0f, cueReach = 20.0f, otherCueReach = 10.0f;

bool pencilOrPoint (int tool) noexcept
{
    return tool == toolPencil || tool == toolPoint;
}

void flipHostLoop (const RollContext& context)
{
    context.state.time.hostLoop = ! context.state.time.hostLoop;
    context.host.repaintRoll();
}

/** The trigger setup open in Trigger mode with a cue selected: that cue; else null. */
processor::TriggerCue* selectedCue (const RollContext& context, dialogs::MidiTriggerDialog*& dialog)
{
    // dialog is set even when the result is null for want of a selected cue: pressCues needs it
    // then to select one. The result points into dialog->cues, so it must not be kept across a
    // change to that list.
    dialog = context.state.tool.playbackMode == 1 ? triggerPanel::triggerDialog (context) : nullptr;
    if (dialog == nullptr || dialog->selectedCue < 0 || dialog->selectedCue >= (int) dialog->cues.size())
        return nullptr;
    return &dialog->cues[(size_t) dialog->selectedCue];
}

/** The cue's handles as x positions: start, end (the loop's or song's end for an open cue) and
    the loop-back point (NaN when it has none). */
std::array<float, 3> cueHandleXs (const RollContext& context, const processor::TriggerCue& cue)
{
    // The position in the array is the handle number that pressCues works out and passes on: 0
    // start, 1 end, 2 loop-back.
    const auto g = context.surface.geometry();
    const double end = cue.endBeat > 0.0 ? cue.endBeat : loopflags::loopOrSongEnd (context);
    return { g.beatToX (cue.beat), g.beatToX (end),
             cue.loopBack >= 0.0 ? g.beatToX (cue.loopBack) : std::numeric_limits<float>::quiet_NaN() };
}

bool startsTimeRange (const RollContext& context, const RollPress& press, bool nearCue, bool pendingHostToggle)
{
    const int tool = context.state.tool.tool;
    const bool right = press.mods.isPopupMenu();
    // With the Pencil or Point a plain single left press is left for the later steps, so it can
    // still drag a flag or seek.
    if (nearCue || ! (tool == toolSelect || (pencilOrPoint (tool) && (right || press.clicks >= 2))))
        return false;
    auto& marks = context.state.marks;
    TimeRangeGesture::Start start;
    start.anchor = snapBeatNonNegative (context, context.surface.geometry().xToBeat (press.x), press.mods.isAltDown());
    start.pressPoint = press.pointerPoint();
    // A right press stretches an existing range instead of starting a new one, but not a range of
    // practically no length (1e-6 beats or less).
    start.extend = right && marks.selectionActive && marks.selectionStart < marks.selectionEnd - 1.0e-6;
    // The old range has to be copied before marks is overwritten below; the extension and the
    // gesture both work from this copy.
    start.previousStart = marks.selectionActive ? marks.selectionStart : 0.0;
    start.previousEnd = marks.selectionActive ? marks.selectionEnd : 0.0;
    start.clickRemoves = ! right && tool != toolSelect;
    start.pendingHostToggle = pendingHostToggle;
    start.rightPress = right;
    marks.selectionActive = true;
    marks.selectionStart = marks.selectionEnd = start.anchor;
    if (start.extend)
    {
        // The range grows to take in the anchor and does not shrink: with 4 to 8 selected, a right
        // press at beat 10 gives 4 to 10, and one at beat 6 leaves 4 to 8.
        marks.selectionStart = juce::jmin (start.anchor, start.previousStart);
        marks.selectionEnd = juce::jmax (start.anchor, start.previousEnd);
    }
    context.gestures.begin (context, std::make_unique<TimeRangeGesture> (start));
    context.host.repaintRoll();
    return true;
}

bool pressCues (const RollContext& context, const RollPress& press, dialogs::MidiTriggerDialog* dialog,
                processor::TriggerCue* cue, bool nearCue)
{
    if (dialog == nullptr)
        return false;
    if (nearCue && cue != nullptr)
    {
        const auto xs = cueHandleXs (context, *cue);
        int handle = 0;
        // Finds the nearest handle, starting from the cue's start, which has a position in every
        // case; a missing loop-back point is NaN and is skipped. With handles at 100 and 200, a
        // press at 185 is 85 from the first and 15 from the second, so it takes handle 1. A tie
        // keeps the lower number.
        for (int i = 1; i < 3; ++i)
            if (std::isfinite (xs[(size_t) i]) && std::abs (press.x - xs[(size_t) i]) < std::abs (press.x - xs[(size_t) handle]))
                handle = i;
        const double beat = snapBeat (context, context.surface.geometry().xToBeat (press.x), press.mods.isAltDown());
        // The edge jumps to the snapped press position at once and is applied before the gesture
        // starts, so a click without a drag moves it too.
        moveCueEdge (cue->beat, cue->endBeat, cue->loopDur, cue->loopBack, handle, beat, loopflags::loopOrSongEnd (context));
        triggerPanel::applyTriggerSetup (context);
        context.gestures.begin (context, std::make_unique<TriggerCueEdgeGesture> (handle));
        dialog->repaint();
        context.host.repaintRoll();
        return true;
    }
    const auto g = context.surface.geometry();
    // Takes the first cue in list order within reach, which need not be the nearest.
    for (int i = 0; i < (int) dialog->cues.size(); ++i)
        if (i != dialog->selectedCue && std::abs (press.x - g.beatToX (dialog->cues[(size_t) i].beat)) <= otherCueReach)
        {
            dialog->selectedCue = i;
            dialog->repaint();
            context.host.repaintRoll();
            return true;
        }
    // A cue stays selected: the press ends here.
    return cue != nullptr;
}

void beginFlagDrag (const RollContext& context, const RollPress& press, LoopFlagGesture::Flag flag, bool makeLoop)
{
    LoopFlagGesture::Start start;
    start.flag = flag;
    start.pressPoint = press.pointerPoint();
    start.makeLoop = makeLoop;
    start.offAtPress = context.state.time.loopMarkersGhosted;
    context.gestures.begin (context, std::make_unique<LoopFlagGesture> (start));
}

bool pressLoopFlags (const RollContext& context, const RollPress& press, bool nearCue, float endX)
{
    // Near the selected cue the flags give way, so that pressCues gets the press.
    if (nearCue || ! press.redirectedToRuler)
        return false;
    const auto& time = context.state.time;
    const auto g = context.surface.geometry();
    const float startX = loopflags::startFlagX (context);
    const float rulerTop = g.noteGridArea().getY() - (float) context.state.header.rulerHeight;
    const bool flagsShown = loopflags::visible (context);
    // Without a loop only the make-a-loop flag is drawn (16 px right of the start): a click on it
    // makes a loop to the last bar, a drag sets the end.
    if (! flagsShown)
    {
        if (! press.mods.isLeftButtonDown() || std::abs (press.x - endX) >= flagReach)
            return false;
        beginFlagDrag (context, press, LoopFlagGesture::Flag::end, true);
        return true;
    }
    // The start flag can be grabbed only while the host's loop is not in charge and the flag is
    // not scrolled off to the left of the grid (1 px of slack).
    if (! time.hostLoop && startX >= g.noteGridArea().getX() - 1.0f)
    {
        // A start at beat 0 sits on the grid's left edge, so its reach is lopsided: 4 px to the
        // left and 16 px to the right.
        const bool near = time.loopStart > 0.001 ? std::abs (press.x - startX) < flagReach
                                                 : press.x >= startX - 4.0f && press.x <= startX + 16.0f && press.y >= rulerTop;
        // When both flags are in reach the nearer one wins, and a tie goes to the start. With
        // flags at 100 and 110, a press at 104 takes the start and one at 106 falls through to the
        // end.
        if (near && std::abs (press.x - startX) <= std::abs (press.x - endX))
        {
            // A right press gets this far only for a start at or below 0.001, which the
            // right-press case in pressRulerBand leaves out.
            if (press.mods.isPopupMenu())
                flipHostLoop (context);
            else
                beginFlagDrag (context, press, LoopFlagGesture::Flag::start, false);
            context.host.repaintRoll();
            return true;
        }
    }
    if (std::abs (press.x - endX) < flagReach)
    {
        beginFlagDrag (context, press, LoopFlagGesture::Flag::end, false);
        return true;
    }
    return false;
}
} // namespace

bool pressRulerBand (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    const bool right = press.mods.isPopupMenu();
    if (! right && state.marks.selectionActive && context.surface.layout().boundsOf ("timeSelectionClose").contains (press.point()))
    {
        state.marks.selectionActive = false;
        context.host.repaintRoll();
        return true;
    }

    const auto& time = state.time;
    const float endX = loopflags::endFlagX (context);
    const float startX = loopflags::startFlagX (context);
    // Worked out apart from pressLoopFlags because the right-press flip is decided before cues and
    // ranges are looked at.
    const bool onStartFlag = ! time.hostLoop && time.loopStart > 0.001 && std::abs (press.x - startX) < flagReach;
    bool pendingHostToggle = false;
    if (right && press.redirectedToRuler && loopflags::visible (context) && (std::abs (press.x - endX) < flagReach || onStartFlag))
    {
        if (! pencilOrPoint (state.tool.tool))
        {
            flipHostLoop (context);
            return true;
        }
        // Handed to TimeRangeGesture in its Start record, so the gesture can tell a right click on
        // the flag from a range drag.
        pendingHostToggle = true;
    }

    dialogs::MidiTriggerDialog* dialog = nullptr;
    auto* cue = selectedCue (context, dialog);
    bool nearCue = false;
    // Found once and passed to the three helpers below, so that they agree on whether the selected
    // cue owns this press.
    if (cue != nullptr)
        for (const float x : cueHandleXs (context, *cue))
            nearCue = nearCue || (std::isfinite (x) && std::abs (press.x - x) < cueReach);

    if (startsTimeRange (context, press, nearCue, pendingHostToggle))
        return true;
    // Reached only near a cue handle, where no range was started to carry the waiting flip, so it
    // happens now.
    if (pendingHostToggle)
    {
        flipHostLoop (context);
        return true;
    }
    if (pressLoopFlags (context, press, nearCue, endX))
    {
        context.host.repaintRoll();
        return true;
    }
    if (pressCues (context, press, dialog, cue, nearCue))
        return true;

    // The playhead jumps on the press itself; the gesture takes over for the drag that may follow.
    seekTo (context, press);
    context.gestures.begin (context, std::make_unique<SeekGesture>());
    context.host.repaintRoll();
    return true;
}

void redirectFlagPressToRuler (const RollContext& context, RollPress& press)
{
    const auto grid = context.surface.geometry().noteGridArea();
    if (press.y < grid.getY() || press.y >= grid.getY() + 14.0f || press.x < grid.getX())
        return;
    // The end is tested even while the flags are hidden, because the make-a-loop flag sits at
    // endFlagX too.
    const bool nearEnd = std::abs (press.x - loopflags::endFlagX (context)) < 13.0f;
    const bool nearStart = loopflags::visible (context) && std::abs (press.x - loopflags::startFlagX (context)) < 13.0f;
    if (nearEnd || nearStart)
    {
        // The real y has to be kept before y is overwritten with a row inside the ruler.
        press.pointerY = press.y;
        press.y = grid.getY() - 1.0f;
        press.redirectedToRuler = true;
    }
}
} // namespace glimmerkey::pianoroll
