#include "pianoroll/lanes/LanesRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/lanes/LaneGestures.h"
#include "pianoroll/lanes/ExpressionPanelAreas.h"
#include "pianoroll/lanes/GridLaneKeys.h"
#include "pianoroll/lanes/GridLanePainter.h"
#include "pianoroll/lanes/GridLanePresses.h"
#include "pianoroll/lanes/LaneHandleGestures.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/keys/NoteKeys.h"
#include "pianoroll/lanes/LaneClipboard.h"
#include "pianoroll/lanes/LaneMenus.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/lanes/LanePresses.h"
#include "pianoroll/lanes/LaneRuler.h"
#include "pianoroll/lanes/LaneSelectionGestures.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/recording/RecArmPanel.h"

namespace glimmerkey::pianoroll
{
void registerLanes (RollRegistries& r)
{
    // The painter lays the bar out into the folder's state, which the registries own and outlive
    // the passes with.
    auto* lanes = &r.folderStates.get<LanesState>();
    auto* strip = &r.folderStates.get<ExpressionPanelAreas>();
    r.paintPasses.bind ("drawVelocityPanel", [lanes, strip] (const RollPaintContext& c) {
        resetExpressionHitAreas (*lanes);
        const auto drawn = drawExpressionPanel (c, *lanes);
        setLaneStripArea (*strip, lanes->areas.barSlot);
        return drawn;
    });
    auto* gridLanes = &r.folderStates.get<GridLaneFrame>();
    r.paintPasses.bind ("drawGridLanes", [gridLanes] (const RollPaintContext& c) { return drawGridLanes (c, *gridLanes); });
    gridlanekeys::registerKeys (r);
    r.presses.bind ("stripUnderGrid", pressStripUnderGrid);
    r.presses.bind ("expressionLaneRanges", pressLaneRuler);
    r.presses.bind ("expressionLanes", pressExpressionLanes);
    r.presses.bind ("expressionCurve", pressGridLanes);
    r.wheelSteps.bind ("laneTabStrip", wheelLaneTabs);
    r.hover.bindMove ("expressionToggle", hoverExpressionPanel);
    using K = juce::KeyPress;
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    // Copy and paste of lane points run before the note commands, which the same keys reach when
    // the panel has nothing to copy or paste.
    r.commands.add ("copyLaneRange", "Copy Lane Range", CommandKeys::exactly ({ K ('C', ctrl, 0) }),
                    [] (const RollContext& c, const K&) { return ! keyedits::heldByDrag (c) && copyLaneRange (c); }, "copy");
    r.commands.add ("pasteIntoLane", "Paste Into Lane", CommandKeys::exactly ({ K ('V', ctrl, 0) }),
                    [] (const RollContext& c, const K&) { return ! keyedits::heldByDrag (c) && pasteIntoLane (c); }, "paste");
    // Delete takes the selected lane points first, then what the key deletes otherwise.
    r.commands.bindKeyRow ("delete", [] (const RollContext& c, const K& key) {
        const int code = key.getKeyCode();
        if (code != K::deleteKey && code != K::backspaceKey)
            return false;
        return keyedits::heldByDrag (c) || deleteLanePoints (c) || notekeys::deleteSelection (c);
    });
    // A lane waiting to learn a controller keeps the timer polling the processor's input; the
    // REC ARMED pill follows the processor's armed state.
    r.timerSteps.bind ("recordArmRepaint", [] (const RollContext& c) {
        const bool learning = lanemenus::pollLearn (c);
        const bool armed = recarmpanel::watchArmed (c);
        return TickResult { learning || armed, false };
    });
    r.gestureKinds.add (velocityPaintKind);
    r.gestureKinds.add (lanePointDragKind);
    r.gestureKinds.add (ccPointDragKind);
    r.gestureKinds.add (expressionPanelResizeKind);
    r.gestureKinds.add (laneMarqueeKind);
    r.gestureKinds.add (laneGroupDragKind);
    r.gestureKinds.add (laneHandleDragKind);
    r.gestureKinds.add (laneSegmentBendKind);
    r.gestureKinds.add (gridLanePointDragKind);
    r.gestureKinds.add (gridLaneEraseKind);
}
} // namespace glimmerkey::pianoroll
