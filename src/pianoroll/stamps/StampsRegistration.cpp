#include "pianoroll/stamps/StampsRegistration.h"

#include "pianoroll/core/FloatingPanels.h"
#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/stamps/ChordBuildOverlay.h"
#include "pianoroll/stamps/CustomChordEditor.h"
#include "pianoroll/stamps/SaveStampDialog.h"
#include "pianoroll/stamps/StampAudition.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampPaint.h"
#include "pianoroll/stamps/StampPanelPress.h"
#include "pianoroll/stamps/StampPress.h"
#include "pianoroll/stamps/StampSearchField.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampStroke.h"
#include "pianoroll/stamps/StampTuning.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
/** The panel's rectangles as the hover, the wheel and the ghosts read them, and its search field. */
void notePanel (const RollContext& context)
{
    auto& stamp = stampStateOf (context);
    const auto panel = currentStampPanel (context);
    stamp.panelBounds = panel.bounds;
    stamp.listBounds = stamp.panelTab == 1 && ! panel.collapsed ? panel.bounds : juce::Rectangle<float>();
    // The list scrolls no further than its last row, so scrolling back starts moving at once.
    const float furthest = std::max (0.0f, panel.listContentHeight - panel.listBand.getHeight());
    if (stamp.panelTab == 1 && ! panel.listBand.isEmpty() && stamp.listOffset > furthest)
        stamp.listOffset = furthest;
    syncStampSearchField (context, panel);
}

juce::String previewHelp (bool on)
{
    return on ? "Chord preview ON: the Stamp sounds its chords as they change and as the playhead crosses the ghost. The song is not affected (click: off)"
              : "Chord preview OFF: the Stamp makes no sound of its own. The song still plays (click: on)";
}

/** What the pointer shows over the panel: a hand over what can be pressed, the dragging hand over
    what drags the panel, a text cursor over the search field, a sideways one over the gate. */
juce::MouseCursor::StandardCursorType panelCursor (const StampPanelLayout& panel, const StampPanelItem* item)
{
    using Kind = StampPanelItem::Kind;
    if (item == nullptr)
        return panel.collapsed ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor;
    switch (item->kind)
    {
        case Kind::header: return juce::MouseCursor::DraggingHandCursor;
        case Kind::search: return juce::MouseCursor::IBeamCursor;
        case Kind::gate: return juce::MouseCursor::LeftRightResizeCursor;
        case Kind::heading:
        case Kind::hint:
        case Kind::divider:
        case Kind::label:
        case Kind::gateValue:
        case Kind::emptyList:
        case Kind::listHint:
        case Kind::scrollbar: return juce::MouseCursor::NormalCursor;
        default: return juce::MouseCursor::PointingHandCursor;
    }
}

bool hoverStamp (const RollContext& context, const RollPress& pointer)
{
    auto& stamp = stampStateOf (context);
    if (context.state.tool.tool != toolStamp)
    {
        if (! stamp.panelBounds.isEmpty())
            notePanel (context);
        return false;
    }
    stamp.ghostX = pointer.x;
    stamp.ghostY = pointer.y;
    notePanel (context);
    context.host.repaintRoll();
    auto& help = context.state.hover.hoverHelp;
    const bool helpWasOurs = help == previewHelp (true) || help == previewHelp (false);
    if (stamp.panelBounds.contains (pointer.point()))
    {
        const auto panel = currentStampPanel (context);
        const auto* item = panel.hit (pointer.point());
        context.host.setRollCursor (panelCursor (panel, item));
        if (item != nullptr && item->kind == StampPanelItem::Kind::previewToggle)
            help = previewHelp (stamp.chordPreviewOn);
        else if (helpWasOurs)
            help = {};
        return true;
    }
    if (helpWasOurs)
        help = {};
    // Over the grid: a hand on the chord build's button, the note cursor on a note (a press picks
    // it), the Stamp's own cursor on empty grid.
    if (context.surface.geometry().noteGridArea().contains (pointer.point()))
    {
        // A chord that sounds follows the ghost to the row the pointer reaches.
        followPointerRow (context);
        const auto* badge = context.surface.layout().find ("addChordButton");
        if (stampRootNote (context) != nullptr && badge != nullptr && badge->bounds.contains (pointer.point()))
        {
            context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
            return true; // what lies under the button answers no more
        }
        if (hits::noteIdAt (context, pointer.x, pointer.y) >= 0)
            context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
        else
            rollcursors::showToolCursor (context, pointer.y);
    }
    return false;
}

DragOutcome dragStamp (const RollContext& context, const RollPress& drag)
{
    if (dragCustomChordEditor (context, drag))
        return DragOutcome::taken;
    auto& stamp = stampStateOf (context);
    auto& panelDrag = context.registries.folderStates.get<StampPanelDrag>();
    if (panelDrag.panel)
    {
        stamp.panelOffsetX += drag.x - panelDrag.last.x;
        stamp.panelOffsetY += drag.y - panelDrag.last.y;
        panelDrag.last = drag.point();
        notePanel (context);
        return DragOutcome::taken;
    }
    if (panelDrag.gate)
    {
        if (const auto* gate = currentStampPanel (context).find (StampPanelItem::Kind::gate))
            stamp.arpGate = juce::jlimit (0.05, 1.0, (double) ((drag.x - gate->bounds.getX()) / gate->bounds.getWidth()));
        return DragOutcome::taken;
    }
    auto& stroke = context.registries.folderStates.get<StampStrokeState>();
    if (stroke.active && context.state.tool.tool == toolStamp)
    {
        stamp.ghostX = drag.x;
        stamp.ghostY = drag.y;
        return DragOutcome::taken;
    }
    return DragOutcome::goOn;
}

ReleaseOutcome releaseStampDrags (const RollContext& context, const RollPress&)
{
    auto& panelDrag = context.registries.folderStates.get<StampPanelDrag>();
    panelDrag.panel = panelDrag.gate = false;
    context.registries.folderStates.get<CustomChordEditorState>().dragging = false;
    stampStateOf (context).gestureActive = false;
    return ReleaseOutcome::goOn;
}
} // namespace

void registerStamps (RollRegistries& r)
{
    auto& stroke = r.folderStates.get<StampStrokeState>();
    auto& editor = r.folderStates.get<CustomChordEditorState>();
    auto& dialog = r.folderStates.get<SaveStampDialogState>();
    auto& tuning = r.folderStates.get<StampTuningCache>();

    // A press outside the audition-key chip ends its capture, whatever takes the press.
    r.presses.addPrologueStep ([] (const RollContext& context, const RollPress& press) {
        auto& stamp = stampStateOf (context);
        if (stamp.auditionKeyCapture && ! stamp.auditionKeyChip.contains (press.point()))
        {
            stamp.auditionKeyCapture = false;
            context.host.repaintRoll();
        }
    });
    r.presses.bind ("stamp", [] (const RollContext& context, const RollPress& press) {
        return pressStamp (context, press) || rightPressStamp (context, press);
    });
    // "Save as Pattern" dims the roll and takes every press, key by key the name field's: one of
    // the overlays, so nothing under it (the selection's buttons, the tools) sees a press on it.
    RollModalRecord saveDialog;
    saveDialog.isOpen = [&dialog] (const RollState&) { return dialog.open; };
    saveDialog.press = saveStampDialogPress;
    saveDialog.key = [] (const RollContext&, const juce::KeyPress&) { return false; };
    saveDialog.close = closeSaveStampDialog;
    r.addModal ("saveStampDialog", std::move (saveDialog));
    r.hover.bindMove ("saveStampDialog", saveStampDialogHover);
    // The custom chord editor dims the roll too: a press anywhere is its own (one beside it closes
    // it), before the selection's hint, buttons and repeat span drawn under it.
    auto& chordEditor = r.folderStates.get<CustomChordEditorState>();
    RollModalRecord chordEditorRecord;
    // It is drawn with the Stamp tool only: under another tool it waits, and takes nothing.
    chordEditorRecord.isOpen = [&chordEditor] (const RollState& state) { return chordEditor.open && state.tool.tool == toolStamp; };
    chordEditorRecord.press = customChordEditorPress;
    chordEditorRecord.key = [] (const RollContext&, const juce::KeyPress&) { return false; };
    chordEditorRecord.close = [] (const RollContext& context) { cancelCustomChordEditor (context); };
    r.addModal ("customChordEditor", std::move (chordEditorRecord));
    r.presses.bind ("customChordMenu", pressCustomChordMenu);
    // The stamp panel floats over the grid: a press on it is the panel's.
    r.presses.addCover ([] (const RollContext& context, juce::Point<float> at) {
        return context.state.tool.tool == toolStamp && currentStampPanel (context).bounds.contains (at);
    });
    r.releases.bind ("stampPanelDrags", releaseStampDrags);
    r.releases.bind ("stampStroke", releaseStampStroke);
    r.drags.bind ("panelSliders", dragStamp);
    r.hover.bindMove ("stampChordPreview", hoverStamp);
    r.commands.add ("saveAsPattern", "Save as Pattern...", CommandKeys::exactly ({}),
                    [] (const RollContext& context, const juce::KeyPress&) { return showSaveStampDialog (context); });

    auto& stamp = r.folderStates.get<StampState>();
    stamp.customChords.load (CustomChordList::defaultFile());
    const ChordBuildCaches chordBuild { r.folderStates.get<StampChordCache>(), tuning, r.folderStates.get<ChordBuildPaintCache>() };
    r.paintPasses.bind ("drawStampPreview", [&stamp, &stroke, &tuning, chordBuild] (const RollPaintContext& paint) {
        // The chord build (or its hint on a hovered note) stands in for the ghost.
        if (! stroke.active && paintChordBuild (paint, stamp, chordBuild))
            return paint.layout.grid.toNearestInt();
        return paintStampGhost (paint, stamp, stroke, tuning);
    });
    r.paintPasses.bind ("drawCustomStampGhost", [&stamp, &stroke, &tuning] (const RollPaintContext& paint) {
        return paintPatternGhost (paint, stamp, stroke, tuning);
    });
    r.paintPasses.bind ("drawStampPanel", [&stamp, &editor, &dialog] (const RollPaintContext& paint) {
        auto area = paintStampPanel (paint, stamp);
        if (paint.floatingPanels != nullptr)
            paint.floatingPanels->add (area);
        if (paint.state.tool.tool == toolStamp && editor.open && stamp.panelTab == 0)
            paintCustomChordEditor (paint, editor);
        if (paint.state.tool.tool == toolStamp && dialog.open)
            paintSaveStampDialog (paint, dialog);
        return area;
    });
    r.paintPasses.bind ("drawSaveStampDialog", [&dialog] (const RollPaintContext& paint) {
        paintSaveStampDialog (paint, dialog);
        return juce::Rectangle<int> (0, 0, paint.geometry.width(), paint.geometry.height());
    }, [&dialog] (const RollPaintContext& paint) { return dialog.open && paint.state.tool.tool != toolStamp; });
    r.timerSteps.bind ("stampTarget", [] (const RollContext& context) {
        notePanel (context);
        return TickResult {};
    });
    registerStampAudition (r);
    registerChordBuildLayout (r);
}
} // namespace glimmerkey::pianoroll
