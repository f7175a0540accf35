#include "pianoroll/keys/HoldErase.h"

#include "pianoroll/cursors/RollCursors.h"

#include "model/NoteSequence.h"
#include "pianoroll/core/KeyboardNotePlayer.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollGesture.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/keys/RollKeysState.h"
#include "pianoroll/stamps/StampState.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"

#include <cmath>

namespace glimmerkey::pianoroll::holderase
{
namespace
{
constexpr float pathStepPx = 3.0f;
constexpr int maxPathSteps = 400;
constexpr float narrowNotePx = 8.0f, narrowReachPx = 4.0f;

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
    return context.services.preferences != nullptr && context.services.preferences->holdEraseHover;
}

/** The drag of a press made with the key held: erases along the pointer until the release. */
class HoldEraseDrag final : public RollGesture
{
public:
    const RollGestureKind& kind() const noexcept override { return holdEraseKind; }

    void drag (const RollContext& context, const RollPress& press) override
    {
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
        if (context.state.tool.holdErase)
            isKeyDown (context);
        context.host.repaintRoll();
    }
};

bool press (const RollContext& context, const RollPress& p)
{
    if (! context.state.tool.holdErase || ! p.mods.isLeftButtonDown() || p.mods.isRightButtonDown())
        return false;
    if (! isKeyDown (context) || ! canEraseAt (context, p.x, p.y))
        return false;
    context.host.grabRollFocus();
    eraseAlongPath (context, p.x, p.y);
    keysState (context).holdEraseDragging = true;
    context.gestures.begin (context, std::make_unique<HoldEraseDrag>());
    context.host.setRollCursor (juce::MouseCursor::CrosshairCursor);
    context.host.repaintRoll();
    return true;
}

bool hover (const RollContext& context, const RollPress& p)
{
    if (! isKeyDown (context))
        return false;
    if (! canEraseAt (context, p.x, p.y))
    {
        keysState (context).eraseStrokeStarted = false;
        return false;
    }
    context.host.setRollCursor (juce::MouseCursor::CrosshairCursor);
    if (hoverErases (context))
        eraseAlongPath (context, p.x, p.y);
    return true;
}

bool keyUp (const RollContext& context, bool isKeyDown)
{
    if (isKeyDown || ! context.state.tool.holdErase)
        return false;
    const auto& keys = keysState (context);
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
    if (state.tool.holdErase || blockedByOverlay (context))
        return true;
    auto& keys = keysState (context);
    keys.holdEraseKey = key.getKeyCode();
    keys.eraseStrokeStarted = false;
    keys.holdUndoTaken = false;
    state.tool.holdErase = true;
    context.host.startRollTimer (idleTickMs); // it asks for the key's release too
    const auto& hover = state.hover;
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
    keys.eraseStrokeStarted = false;
    keys.holdUndoTaken = false;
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
    // The Stamp panel floats over the grid: a pointer over it is at the panel, not at the notes.
    const auto& stampPanel = stampStateOf (context).panelBounds;
    return ! (context.state.tool.tool == toolStamp && stampPanel.getWidth() > 0.0f && stampPanel.getHeight() > 0.0f
              && stampPanel.contains (x, y));
}

bool eraseNoteAt (const RollContext& context, float x, float y)
{
    auto* sequence = keyedits::sequenceOf (context);
    if (sequence == nullptr)
        return false;
    int id = hits::noteIdAt (context, x, y, false, false);
    if (id < 0)
    {
        // Notes too short to aim at are hit within a few pixels on their row.
        const auto g = context.surface.geometry();
        for (const auto& n : context.model.notes())
        {
            if (n.ghosted)
                continue;
            const auto screen = hits::noteScreen (g, n);
            if (screen.width >= narrowNotePx)
                continue;
            const float top = g.pitchToY (n.noteNumber);
            if (x >= screen.x - narrowReachPx && x <= screen.x + screen.width + narrowReachPx && y >= top
                && y < top + g.rowHeight())
            {
                id = n.id;
                break;
            }
        }
    }
    if (id < 0)
        return false;
    auto& keys = keysState (context);
    // One hold is one undo step, however many notes it takes and whichever way (hover or drag).
    if (! keys.holdUndoTaken)
    {
        sequence->pushUndoState();
        keys.holdUndoTaken = true;
    }
    sequence->removeNote (id);
    auto& selection = context.state.selection;
    if (selection.primaryId == id)
        selection.primaryId = -1;
    selection.notes.erase (id);
    selection.clearPoints();
    selection.segments.clear();
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}

bool eraseAlongPath (const RollContext& context, float x, float y)
{
    auto& keys = keysState (context);
    bool erased = false;
    if (keys.eraseStrokeStarted)
    {
        const float dx = x - keys.eraseLastX, dy = y - keys.eraseLastY;
        const float distance = std::sqrt (dx * dx + dy * dy);
        const int steps = juce::jlimit (1, maxPathSteps, (int) std::ceil (distance / pathStepPx));
        for (int i = 1; i <= steps; ++i)
        {
            const float t = (float) i / (float) steps;
            erased = eraseNoteAt (context, keys.eraseLastX + dx * t, keys.eraseLastY + dy * t) || erased;
        }
    }
    else
        erased = eraseNoteAt (context, x, y);
    keys.eraseStrokeStarted = true;
    keys.eraseLastX = x;
    keys.eraseLastY = y;
    return erased;
}

void registerHoldErase (RollRegistries& r)
{
    r.commands.bindKeyRow ("holdErase", keyRow);
    r.commands.addKeyStateStep (keyUp);
    r.presses.bind ("holdErase", press);
    r.hover.bindMove ("holdErase", hover);
    r.hover.bindExit ("erasePath", [] (const RollContext& c) { keysState (c).eraseStrokeStarted = false; });
    r.gestureKinds.add (holdEraseKind);
}
} // namespace glimmerkey::pianoroll::holderase
