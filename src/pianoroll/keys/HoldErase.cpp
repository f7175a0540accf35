/*
 * Erases notes while a bound key is held, during a drag or, if the preference allows it, on a
 * plain move. The key row turns the mode on and records the key; press, hover and drag then go
 * through isKeyDown, which itself ends the mode once that key is up or an overlay is open. The
 * mode flag lives in the roll's tool state, while the key, the stroke and the undo flag sit in
 * RollKeysState, which hover and drag share so that both erase within the same undo step.
 */
#include "pianoroll/keys/HoldErase.h"

#include "pianoroll/commands/NoteEraser.h"
#include "pianoroll/cursors/RollCursors.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/KeyboardNotePlayer.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/keys/RollKeysState.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"

#include <cmath>

namespace glimmerkey::pianoroll::holderase
{
namespace
{
RollKeysState& keysState (const RollContext& context)
{
    return context.registries.folderStates.get<RollKeysState>();
}

bool blockedByOverlay (const RollContext& context)
{
    return context.registries.modals.anyOverlayOpen (context.state) || context.state.panels.helpShown;
}

bool hoverErases (const RollContext& context)
{
    // Without preferences, hovering does not erase; the press and drag still do.
    return context.services.preferences != nullptr && context.services.preferences->holdEraseHover;
}

/** The drag of a press made with the key held: erases along the pointer until the release. */
class HoldEraseDrag final : public RollGesture
{
public:
    const RollGestureKind& kind() const noexcept override { return holdEraseKind; }

    void drag (const RollContext& context, const RollPress& press) override
    {
        // The drag can outlive the key: once the key is up the gesture goes on until the release
        // but erases nothing more.
        if (isKeyDown (context))
            eraseAlongPath (context, press.x, press.y);
    }

    void end (const RollContext& context, const RollPress&) override { finish (context); }
    void cancel (const RollContext& context) override { finish (context); }

private:
    static void finish (const RollContext& context)
    {
        // What the drag erased stays: it is the hold's one undo step.
        keysState (context).holdEraseDragging = false;
        // Asked only after the dragging flag is cleared: if the key is already up, this call runs
        // end(), which brings the resting cursor back only when no drag is marked.
        if (context.state.tool.holdErase)
            isKeyDown (context);
        context.host.repaintRoll();
    }
};

bool press (const RollContext& context, const RollPress& p)
{
    if (! context.state.tool.holdErase || ! p.mods.isLeftButtonDown() || p.mods.isRightButtonDown())
        return false;
    // isKeyDown comes first because the key may have been lifted unnoticed; the mode then ends
    // here and the press is not taken.
    if (! isKeyDown (context) || ! canEraseAt (context, p.x, p.y))
        return false;
    context.host.grabRollFocus();
    // Erasing at the press itself lets a click without any movement delete a note.
    eraseAlongPath (context, p.x, p.y);
    keysState (context).holdEraseDragging = true;
    context.gestures.begin (context, std::make_unique<HoldEraseDrag>());
    noteeraser::showCursor (context);
    context.host.repaintRoll();
    return true;
}

bool hover (const RollContext& context, const RollPress& p)
{
    if (! isKeyDown (context))
        return false;
    if (! canEraseAt (context, p.x, p.y))
    {
        // Forgetting the stroke here keeps a pointer that comes back elsewhere from erasing along
        // the line between the two places.
        keysState (context).eraseStroke.started = false;
        return false;
    }
    noteeraser::showCursor (context);
    if (hoverErases (context))
        eraseAlongPath (context, p.x, p.y);
    return true;
}

bool keyUp (const RollContext& context, bool isKeyDown)
{
    if (isKeyDown || ! context.state.tool.holdErase)
        return false;
    const auto& keys = keysState (context);
    // Another key may be the one that was lifted, so the recorded key is asked for by its code and
    // the mode stays on while it is down.
    if (keyboardnotes::keyIsDown (keys.holdEraseKey))
        return false;
    end (context);
    return true;
}
} // namespace

bool keyRow (const RollContext& context, const juce::KeyPress& key)
{
    auto& shortcuts = *context.services.shortcuts;
    const int action = shortcuts.actionForId ("holdErase");
    if (action < 0 || key.getModifiers().isAltDown())
        return false;
    if (! CommandKeys::ofAction ("holdErase").matches (key, shortcuts))
        return false;
    auto& state = context.state;
    // Key repeat arrives here while the mode is on. It must return before the resets below, or
    // each repeat would clear holdUndoTaken and split one hold into several undo steps.
    if (state.tool.holdErase || blockedByOverlay (context))
        return true;
    auto& keys = keysState (context);
    keys.holdEraseKey = key.getKeyCode();
    keys.eraseStroke.started = false;
    keys.holdUndoTaken = false;
    state.tool.holdErase = true;
    context.host.startRollTimer (idleTickMs); // it asks for the key's release too
    const auto& hover = state.hover;
    // The last known pointer position is used, so the eraser shows, and hover erasing starts,
    // without waiting for a move.
    if (hover.mouseInside && canEraseAt (context, hover.mouse.x, hover.mouse.y))
    {
        rollcursors::show (context, rollcursors::of (context).erase());
        if (hoverErases (context) && ! context.host.isMouseButtonDownOnRoll())
            eraseAlongPath (context, hover.mouse.x, hover.mouse.y);
    }
    context.host.repaintRoll();
    return true;
}

bool isKeyDown (const RollContext& context)
{
    if (! context.state.tool.holdErase)
        return false;
    // Not a plain query: a failed check calls end(), so the mode may be off when this returns.
    if (keyboardnotes::keyIsDown (keysState (context).holdEraseKey) && ! blockedByOverlay (context))
        return true;
    end (context);
    return false;
}

void end (const RollContext& context)
{
    auto& keys = keysState (context);
    const bool wasOn = context.state.tool.holdErase;
    context.state.tool.holdErase = false;
    keys.eraseStroke.started = false;
    keys.holdUndoTaken = false;
    // The stroke and undo flags are cleared even when the mode was already off; only the cursor
    // and repaint are skipped.
    if (! wasOn)
        return;
    if (! keys.holdEraseDragging)
        rollcursors::showRestingCursor (context);
    context.host.repaintRoll();
}

bool canEraseAt (const RollContext& context, float x, float y)
{
    if (! context.surface.geometry().noteGridArea().contains (x, y))
        return false;
    return ! noteeraser::onStampPanel (context, { x, y });
}

namespace
{
noteeraser::Remove removeInTheHoldsStep (const RollContext& context)
{
    // The callback holds the context by reference, so it must be used up within the call that
    // received it, as both callers below do.
    return [&context] (int id) {
        auto* sequence = keyedits::sequenceOf (context);
        if (sequence == nullptr)
            return false;
        // One hold is one undo step, however many notes it takes and whichever way (hover or drag).
        auto& keys = keysState (context);
        // The state is pushed before the first removal only: a hold that takes three notes pushes
        // once, and one that takes none pushes nothing.
        if (! keys.holdUndoTaken)
        {
            sequence->pushUndoState();
            keys.holdUndoTaken = true;
        }
        sequence->removeNote (id);
        context.model.syncNotes();
        return true;
    };
}
} // namespace

bool eraseNoteAt (const RollContext& context, float x, float y)
{
    return noteeraser::erase (context, noteeraser::noteAt (context, { x, y }), removeInTheHoldsStep (context));
}

bool eraseAlongPath (const RollContext& context, float x, float y)
{
    return noteeraser::eraseAlong (context, keysState (context).eraseStroke, { x, y }, removeInTheHoldsStep (context));
}

void registerHoldErase (RollRegistries& r)
{
    r.commands.bindKeyRow ("holdErase", keyRow);
    r.commands.addKeyStateStep (keyUp);
    r.presses.bind ("holdErase", press);
    r.hover.bindMove ("holdErase", hover);
    // Leaving the roll breaks the stroke too, so the next one does not start from the old exit
    // point.
    r.hover.bindExit ("erasePath", [] (const RollContext& c) { keysState (c).eraseStroke.started = false; });
    r.gestureKinds.add (holdEraseKind);
}
} // namespace glimmerkey::pianoroll::holderase
