/*
 * Decides what a press on the roll means while the Stamp tool is active. A left press goes to the
 * first taker among the panel, the pitch curve, the chord badge, the highlight selection and a
 * note; on empty space it drops the chord root, or else places a pattern or begins a chord stroke.
 * A right press drops the root or starts an erase drag. The handlers share the root note, the
 * selection and the panel's bounds, which pressStamp renews before using and rightPressStamp reads
 * as they stand. Returning false leaves the press to other handling.
 */
#include "pianoroll/stamps/StampPress.h"

#include "pianoroll/commands/PaintStrokes.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSnapping.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/keys/PlayKeys.h"
#include "pianoroll/notes/BoxSelectGesture.h"
#include "pianoroll/notes/NoteMoveGesture.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/stamps/PatternChoice.h"
#include "pianoroll/stamps/PatternPlacement.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/StampPanelPress.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampStroke.h"
#include "prefs/ShortcutRegistry.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Ctrl and Command count as one modifier. The shortcut registry decides when there is one; without
// it, either of the two keys is enough.
bool highlightSelectHeld (const RollContext& context, const juce::ModifierKeys& m)
{
    if (const auto* shortcuts = context.services.shortcuts)
        return shortcuts->isModifierHeld (0, m.isCtrlDown() || m.isCommandDown(), m.isAltDown(), m.isShiftDown());
    return m.isCtrlDown() || m.isCommandDown();
}

/** Toggles a note in the selection; a removed primary note hands over to the lowest remaining id. */
void toggleSelected (RollSelection& selection, int id, bool keepPrimary)
{
    if (selection.notes.contains (id))
    {
        selection.notes.erase (id);
        if (selection.primaryId == id)
            selection.primaryId = selection.notes.empty() ? -1 : *selection.notes.begin();
        return;
    }
    // Keeps a primary note that is not in the set yet. With primary 4 and an empty set, adding 9
    // gives 4 and 9 with 9 as primary; without this flag, 9 would stand alone.
    if (keepPrimary && selection.primaryId >= 0)
        selection.notes.insert (selection.primaryId);
    selection.notes.insert (id);
    selection.primaryId = id;
}

// Tells whether the press belongs to the pitch curve: a handle or a point takes it as it is, a
// segment between points only with Alt. A plain press on a segment therefore stays with the Stamp
// tool. While an expression lane is being edited, the pitch curve takes nothing.
bool pitchEditingTakes (const RollContext& context, const RollPress& press)
{
    if (context.state.tool.expressionLaneInEdit != 0)
        return false;
    return curveGeometry::handleAt (context, press.x, press.y).found()
           || curveGeometry::pointAt (context, press.x, press.y).isValid()
           || (press.mods.isAltDown() && curveGeometry::segmentAt (context, press.x, press.y).isValid());
}

bool insidePanel (const StampState& stamp, const RollPress& press)
{
    return ! stamp.panelBounds.isEmpty() && stamp.panelBounds.contains (press.point());
}

// Shift only toggles the note and starts no move. A press on a note of a larger selection keeps
// that selection, so the whole group can be dragged; any other note becomes the sole selection
// first. The move gesture begins after the selection is settled.
void pressOnNote (const RollContext& context, const RollPress& press, int id)
{
    auto& state = context.state;
    auto& selection = state.selection;
    auto& stamp = stampStateOf (context);
    if (press.mods.isShiftDown())
    {
        toggleSelected (selection, id, true);
        context.host.repaintRoll();
        return;
    }
    if (selection.notes.size() >= 2 && selection.notes.contains (id))
    {
        selection.primaryId = id;
        // The grab sounds the chosen notes that lie under the pointer.
        playkeys::auditionSelectionAt (context, context.surface.geometry().xToBeat (press.x));
        context.gestures.begin (context, std::make_unique<NoteMoveGesture> (context, id, press, false));
        context.host.repaintRoll();
        return;
    }
    selection.notes.clear();
    selection.notes.insert (id);
    selection.primaryId = id;
    selection.wholeNoteSelection = false;
    // Only the Chords tab makes the pressed note the root of the chord. The stroke's own root id
    // is cleared before the chord sounds again.
    if (stamp.panelTab == 0)
    {
        stamp.rootNoteId = id;
        auto& stroke = context.registries.folderStates.get<StampStrokeState>();
        stroke.chordRootId = -1;
        reauditionStampChord (context);
    }
    context.gestures.begin (context, std::make_unique<NoteMoveGesture> (context, id, press, false));
    context.host.repaintRoll();
}
} // namespace

// Returns true when the press is used up. The order of the tests is the order of precedence, so
// moving one changes which target wins where they overlap.
bool pressStamp (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    if (state.tool.tool != toolStamp)
        return false;
    auto& stamp = stampStateOf (context);
    // The panel as it is drawn now (the pointer may not have moved since it changed).
    stamp.panelBounds = currentStampPanel (context).bounds;
    const auto& m = press.mods;
    const bool left = m.isLeftButtonDown() && ! m.isPopupMenu();
    const bool inPanel = insidePanel (stamp, press);
    // Outside the panel, curve editing comes before everything else here; the panel is excluded
    // because it covers the curves behind it.
    if (left && ! inPanel && pitchEditingTakes (context, press))
        return false;
    // Right presses reach the panel only on the Patterns tab (a card's menu).
    if (! left && ! (m.isPopupMenu() && inPanel && stamp.panelTab == 1))
        return false;

    // Beyond this point the press is a left one and lies outside the panel; right presses have
    // either gone into the panel or returned false.
    if (inPanel)
        return pressStampPanel (context, press);

    const auto g = context.surface.geometry();
    auto& selection = state.selection;
    // The badge counts only while a root is set, and it is tested before the notes so that it also
    // works where it overlaps one.
    if (stamp.rootNoteId >= 0)
        if (const auto* badge = context.surface.layout().find ("addChordButton"); badge != nullptr && badge->bounds.contains (press.point()))
        {
            applyStampRechord (context);
            return true;
        }

    // On a note this toggles it; on empty space it starts a selection box, which replaces the
    // selection unless Shift is down to add to it.
    if (highlightSelectHeld (context, m))
    {
        const int id = hits::noteIdAt (context, press.x, press.y);
        if (id >= 0)
            toggleSelected (selection, id, false);
        else
        {
            if (! m.isShiftDown())
                selection.clear();
            context.gestures.begin (context, std::make_unique<BoxSelectGesture> (context, press));
        }
        context.host.repaintRoll();
        return true;
    }

    const int id = hits::noteIdAt (context, press.x, press.y);
    // The hit is checked against the model as well, so an id whose note is gone is handled as
    // empty space.
    if (id >= 0 && context.model.notes().findById (id) != nullptr)
    {
        pressOnNote (context, press, id);
        return true;
    }

    // With a root set, the first press on empty space only lets go of it. Placing something there
    // takes another press.
    if (stamp.rootNoteId >= 0)
    {
        stamp.rootNoteId = -1;
        selection.clear();
        context.host.repaintRoll();
        return true;
    }

    const double beat = snapBeatNonNegative (context, g.xToBeat (press.x), false);
    // Keeps the key within the MIDI range: a position that works out to 130 becomes 127.
    const int key = juce::jlimit (0, 127, g.yToNoteNumber (press.y));
    const auto* pattern = stamp.panelTab == 1 ? selectedPattern (stamp) : nullptr;
    if (pattern != nullptr)
    {
        placePattern (context, *pattern, beat, key);
        return true;
    }
    // Adds no notes yet. The stroke records its snapped start and key, and the ghost takes the raw
    // pointer position.
    auto& stroke = context.registries.folderStates.get<StampStrokeState>();
    stroke.active = true;
    stroke.startBeat = beat;
    stroke.rootNote = key;
    stamp.ghostX = press.x;
    stamp.ghostY = press.y;
    context.host.repaintRoll();
    return true;
}

// JUCE reports a Ctrl-click on macOS as a popup press with the left button down, so the last test
// keeps such clicks out of the erase drag.
bool rightPressStamp (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    auto& stamp = stampStateOf (context);
    if (state.tool.tool != toolStamp || ! press.mods.isPopupMenu() || press.mods.isLeftButtonDown())
        return false;
    // On the panel (its Chords tab: the Patterns tab's cards have their menus) there is no note
    // under the pointer, only the panel; the erase drag starts there all the same.
    const bool inPanel = insidePanel (stamp, press);
    const int id = inPanel ? -1 : hits::noteIdAt (context, press.x, press.y);
    if (! inPanel && id < 0 && stamp.rootNoteId >= 0)
    {
        stamp.rootNoteId = -1;
        stopChordAudition (context);
        state.selection.clear();
        context.host.repaintRoll();
        return true;
    }
    // The root is forgotten before its note is erased, so no later chord action refers to an id
    // that is gone.
    if (id >= 0 && stamp.rootNoteId == id)
        stamp.rootNoteId = -1;
    // The roll's erase drag: the note under the press goes at once, what the drag crosses after
    // it, all one undo step that Escape takes back.
    paintstrokes::beginEraseDrag (context, id, press.point());
    stamp.gestureActive = true;
    return true;
}
} // namespace glimmerkey::pianoroll
