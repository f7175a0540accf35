/*
 * Decides what a press does while the Brush or Cut tool is active. A press on the panel goes to
 * brushpanel; one on the grid starts a razor, box-select, trace or brush gesture, or toggles a
 * note. The tests run from the most specific to the most general, with the plain brush stroke as
 * the last resort. Returning false leaves the press to other handlers.
 */
#include "pianoroll/brush/BrushPresses.h"

#include "pianoroll/brush/BrushPanel.h"
#include "pianoroll/brush/BrushStrokeGesture.h"
#include "pianoroll/brush/RazorGesture.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/curves/CurveGeometry.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/notes/BoxSelectGesture.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/scan/ScanBrushTrace.h"
#include "prefs/ShortcutRegistry.h"

namespace glimmerkey::pianoroll::brushpresses
{
namespace
{
/** A handle, a pitch point or (with Alt) a curve segment under the press: the curve presses that
    follow edit it, so pitch curves stay editable with the Brush. */
bool pitchCurveUnder (const RollContext& context, const RollPress& press)
{
    return curveGeometry::handleAt (context, press.x, press.y).found()
           || curveGeometry::pointAt (context, press.x, press.y).isValid()
           || (press.mods.isAltDown() && curveGeometry::segmentAt (context, press.x, press.y).isValid());
}

// Keeps primaryId pointing at a selected note, or at -1 when none is left. A removed primary is
// replaced by the first note in the container; an added note becomes the primary.
void toggleInSelection (RollSelection& selection, int id)
{
    if (selection.notes.contains (id))
    {
        selection.notes.erase (id);
        if (selection.primaryId == id)
            selection.primaryId = selection.notes.empty() ? -1 : *selection.notes.begin();
        return;
    }
    selection.notes.insert (id);
    selection.primaryId = id;
}
} // namespace

bool highlightSelectHeld (const RollContext& context, const RollPress& press)
{
    const auto& m = press.mods;
    // The registry decides when there is one, so a rebound modifier is respected; Ctrl or Command
    // serves only without it.
    if (const auto* shortcuts = context.services.shortcuts)
        return shortcuts->isModifierHeld (0, m.isCtrlDown() || m.isCommandDown(), m.isAltDown(), m.isShiftDown());
    return m.isCtrlDown() || m.isCommandDown();
}

bool pressPanel (const RollContext& context, const RollPress& press)
{
    if (context.state.tool.tool != toolBrush || press.mods.isPopupMenu())
        return false;
    return brushpanel::press (context, press);
}

bool pressBrushOrCut (const RollContext& context, const RollPress& press)
{
    auto& state = context.state;
    const auto& m = press.mods;
    if (state.tool.tool == toolCut)
    {
        // Either the left or the middle button cuts, while a popup press is left to others even if
        // it came from the left button.
        if (m.isPopupMenu() || ! (m.isLeftButtonDown() || m.isMiddleButtonDown()))
            return false;
        context.gestures.begin (context, std::make_unique<RazorGesture> (context, press));
        return true;
    }
    // The brush does not paint while an expression lane is being edited, so those presses pass on.
    if (state.tool.tool != toolBrush || m.isPopupMenu() || ! m.isLeftButtonDown() || state.tool.expressionLaneInEdit != 0)
        return false;
    // This comes before the selection test, so a curve handle under the pointer wins even with
    // Highlight Select held.
    if (pitchCurveUnder (context, press))
        return false;

    if (highlightSelectHeld (context, press))
    {
        auto& selection = state.selection;
        const int id = hits::noteIdAt (context, press.x, press.y);
        if (id >= 0)
            toggleInSelection (selection, id);
        else
        {
            // Shift keeps the present selection, so the new box can add to it; without it the box
            // starts from nothing.
            if (! m.isShiftDown())
                selection.clear();
            context.gestures.begin (context, std::make_unique<BoxSelectGesture> (context, press));
        }
        context.host.repaintRoll();
        return true;
    }
    // Over a scan with TRACE on the stroke guides the tracer instead of painting a melody.
    if (scanTrace::wantsTrace (context, press))
    {
        context.gestures.begin (context, std::make_unique<ScanTraceGesture> (context, press));
        return true;
    }
    context.gestures.begin (context, std::make_unique<BrushStrokeGesture> (context, press));
    return true;
}
} // namespace glimmerkey::pianoroll::brushpresses
