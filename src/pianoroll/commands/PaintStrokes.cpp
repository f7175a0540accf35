#include "pianoroll/commands/PaintStrokes.h"

#include "model/NoteSequence.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/commands/NoteEraser.h"
#include "pianoroll/commands/NoteMenu.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/gestures/EditingGesture.h"
#include "pianoroll/core/RollDragRouter.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/notes/QuickDelete.h"
#include "pianoroll/core/RollPress.h"

#include <cmath>
#include <set>

namespace glimmerkey::pianoroll::paintstrokes
{
namespace
{
constexpr float probeSpacingPx = 3.0f;
constexpr int maxProbes = 400;
constexpr float eraseStartPx = 4.0f;

/** What the right button armed that the erase drag reads: an eraser from empty grid. */
struct PaintStrokesState
{
    bool eraserArmed = false;
};

PaintStrokesState& strokesOf (const RollContext& context)
{
    return context.registries.folderStates.get<PaintStrokesState>();
}

void showCursor (const RollContext& context, const juce::MouseCursor& cursor)
{
    if (auto* roll = context.host.rollComponent())
        rollcursors::setCursorNow (*roll, cursor);
}

/** The probe points from the last point to (x, y): every 3 px, at most 400; the point alone when
    the stroke has none yet. */
template <typename Visit>
void alongPath (bool hasLast, juce::Point<float> last, juce::Point<float> now, Visit&& visit)
{
    if (! hasLast)
    {
        visit (now);
        return;
    }
    const float distance = last.getDistanceFrom (now);
    const int n = juce::jlimit (1, maxProbes, (int) std::ceil (distance / probeSpacingPx));
    for (int i = 1; i <= n; ++i)
        visit (last + (now - last) * ((float) i / (float) n));
}

//==============================================================================
class GhostPaintGesture final : public EditingGesture
{
public:
    GhostPaintGesture (const RollContext& context, const RollPress& press) : EditingGesture (context)
    {
        const int id = hits::noteIdAt (context, press.x, press.y, false, true);
        if (id >= 0)
            paint (context, id);
        last = press.point();
        if (sequence() != nullptr)
            publishNow (context);
    }

    const RollGestureKind& kind() const noexcept override { return ghostPaintKind; }

private:
    bool step (const RollContext& context, const RollPress& press) override
    {
        bool changed = false;
        alongPath (true, last, press.point(), [&] (juce::Point<float> p) {
            const int id = hits::noteIdAt (context, p.x, p.y, false, true);
            if (id >= 0)
                changed = paint (context, id) || changed;
        });
        last = press.point();
        return changed;
    }

    bool finish (const RollContext& context, const RollPress& press) override
    {
        rollcursors::showToolCursor (context, press.y);
        return false;
    }

    void rolledBack (const RollContext& context) override { rollcursors::showToolCursor (context, last.y); }

    /** Ghosts (or unghosts) the note and its stacked twins, each once per stroke. The first note
        decides which way the whole stroke paints. */
    bool paint (const RollContext& context, int noteId)
    {
        auto* s = sequence();
        if (s == nullptr)
            return false;
        const auto& notes = context.model.notes();
        const auto ids = hits::stackedNoteIds (notes, noteId);
        if (! decided)
        {
            ghosting = false;
            for (const int id : ids)
                if (const auto* n = notes.findById (id); n != nullptr && ! n->ghosted)
                    ghosting = true;
            decided = true;
        }
        bool changed = false;
        for (const int id : ids)
            if (painted.insert (id).second)
            {
                s->setNoteGhosted (id, ghosting);
                changed = true;
            }
        return changed;
    }

    juce::Point<float> last;
    bool decided = false, ghosting = true;
    std::set<int> painted;
};

//==============================================================================
class ErasePaintGesture final : public EditingGesture
{
public:
    /** Starts erasing; `firstNote` (the right-pressed note) goes at once. */
    ErasePaintGesture (const RollContext& context, int firstNote) : EditingGesture (context)
    {
        if (firstNote >= 0)
            noteeraser::erase (context, firstNote, removeFor (context));
        if (sequence() != nullptr)
            publishNow (context);
    }

    const RollGestureKind& kind() const noexcept override { return erasePaintKind; }

    /** The notes on the path from the last point to `to`. */
    bool eraseAlong (const RollContext& context, juce::Point<float> to)
    {
        return noteeraser::eraseAlong (context, stroke, to, removeFor (context));
    }

    /** The stroke goes on from here (the press point), without erasing anything there. */
    void startAt (juce::Point<float> from)
    {
        stroke.last = from;
        stroke.started = true;
    }

private:
    bool step (const RollContext& context, const RollPress& press) override
    {
        noteeraser::showCursor (context);
        return eraseAlong (context, press.point());
    }

    bool finish (const RollContext& context, const RollPress& press) override
    {
        rollcursors::showToolCursor (context, press.y);
        return false;
    }

    void rolledBack (const RollContext& context) override { rollcursors::showToolCursor (context, stroke.last.y); }

    /** Deletes in this gesture's one step; later probes of the same event see the notes as they
        are now. */
    noteeraser::Remove removeFor (const RollContext& context)
    {
        return [this, &context] (int id) {
            auto* s = sequence();
            if (s == nullptr)
                return false;
            s->removeNote (id);
            publishNow (context);
            return true;
        };
    }

    noteeraser::EraseStroke stroke;
};

DragOutcome dragErase (const RollContext& context, const RollPress& drag)
{
    auto& own = strokesOf (context);
    auto& pending = context.registries.folderStates.get<NoteCommandsState>().pending;
    if (own.eraserArmed)
    {
        own.eraserArmed = false;
        if (! drag.mods.isRightButtonDown())
            return DragOutcome::goOn;
        auto gesture = std::make_unique<ErasePaintGesture> (context, -1);
        gesture->eraseAlong (context, drag.point());
        context.gestures.begin (context, std::move (gesture));
        noteeraser::showCursor (context);
        return DragOutcome::taken;
    }
    // A right press on a note waits for its menu (or, in quick-delete mode, for the tap); moved
    // more than 4 px away it erases the note instead and goes on erasing.
    auto& quick = context.registries.folderStates.get<QuickDeleteState>();
    const bool menuWaits = pending.armed && pending.noteId >= 0;
    const bool tapWaits = quick.noteArmed && quick.noteId >= 0;
    if (! menuWaits && ! tapWaits)
        return DragOutcome::goOn;
    const juce::Point<float> pressedAt = menuWaits ? juce::Point<float> (pending.x, pending.y)
                                                   : juce::Point<float> (quick.noteX, quick.noteY);
    if (pressedAt.getDistanceFrom (drag.point()) <= eraseStartPx)
        return DragOutcome::takenNoRepaint;
    const int noteId = menuWaits ? pending.noteId : quick.noteId;
    pending = {};
    quick.noteArmed = false;
    quick.noteId = -1;
    if (! drag.mods.isRightButtonDown())
        return DragOutcome::goOn;
    // The same event goes on erasing from the pointer.
    auto gesture = std::make_unique<ErasePaintGesture> (context, noteId);
    gesture->eraseAlong (context, drag.point());
    context.gestures.begin (context, std::move (gesture));
    noteeraser::showCursor (context);
    return DragOutcome::taken;
}
} // namespace

bool pressGhostPaint (const RollContext& context, const RollPress& press)
{
    if (! press.mods.isRightButtonDown() || press.clicks < 2)
        return false;
    auto& commands = context.registries.folderStates.get<NoteCommandsState>();
    if (commands.rightPressClearedSelection)
        return false;
    const auto grid = context.surface.geometry().noteGridArea();
    if (press.y < grid.getY() || press.x < grid.getX())
        return false;
    commands.pending = {};
    // The first click of the double press opened the note's menu at its release.
    notemenu::closeShownForDoublePress (context);
    strokesOf (context).eraserArmed = false;
    context.gestures.begin (context, std::make_unique<GhostPaintGesture> (context, press));
    showCursor (context, rollcursors::of (context).ghost());
    context.host.repaintRoll();
    return true;
}

void armEraser (const RollContext& context)
{
    strokesOf (context).eraserArmed = true;
    noteeraser::showCursor (context);
}

void beginEraseDrag (const RollContext& context, int firstNote, juce::Point<float> from)
{
    strokesOf (context).eraserArmed = false;
    auto gesture = std::make_unique<ErasePaintGesture> (context, firstNote);
    gesture->startAt (from);
    context.gestures.begin (context, std::move (gesture));
    noteeraser::showCursor (context);
    context.host.repaintRoll();
}

TickResult openHeldQuickDeleteMenu (const RollContext& context)
{
    auto& quick = context.registries.folderStates.get<QuickDeleteState>();
    // The release (or a focus loss) disarms a press: while armed, the button is still down.
    // Held long enough, the menu opens now and the release deletes nothing; a note's first.
    bool waiting = false;
    if (quick.noteArmed && quick.noteId >= 0)
    {
        if (context.nowMs() - quick.notePressMs < QuickDeleteState::tapMs)
            waiting = true;
        else
        {
            quick.noteArmed = false;
            context.registries.folderStates.get<NoteCommandsState>().pending = { true, quick.noteId, quick.noteX, quick.noteY };
            quick.noteId = -1;
            notemenu::showPending (context);
        }
    }
    if (quick.pointArmed && quick.pointNoteId >= 0)
    {
        if (context.nowMs() - quick.pointPressMs < QuickDeleteState::tapMs)
            waiting = true;
        else
        {
            const int id = quick.pointNoteId, index = quick.pointIndex;
            quick.pointArmed = false;
            quick.pointNoteId = quick.pointIndex = -1;
            // At the press, wherever the pointer went while the button was held.
            showPointMenu (context, id, index, quick.pointX, quick.pointY);
        }
    }
    if (waiting)
        return { true, false };
    return {};
}

void registerPaintStrokes (RollRegistries& r)
{
    r.presses.bind ("ghostPaint", pressGhostPaint);
    r.drags.bind ("erasePaint", dragErase);
    r.releases.bind ("erasePaint", [] (const RollContext& context, const RollPress&) {
        strokesOf (context).eraserArmed = false;
        return ReleaseOutcome::goOn;
    });
    r.timerSteps.bind ("quickDeleteHold", openHeldQuickDeleteMenu);
    r.commands.addFocusLostStep ([] (const RollContext& context) {
        auto& quick = context.registries.folderStates.get<QuickDeleteState>();
        quick.noteArmed = false;
        quick.noteId = -1;
        quick.pointArmed = false;
        quick.pointNoteId = quick.pointIndex = -1;
    });
    r.gestureKinds.add (ghostPaintKind);
    r.gestureKinds.add (erasePaintKind);
}
} // namespace glimmerkey::pianoroll::paintstrokes
