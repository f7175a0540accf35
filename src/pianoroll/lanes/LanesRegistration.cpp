#include "pianoroll/lanes/LanesRegistration.h"

#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/lanes/LaneGestures.h"
#include "pianoroll/lanes/LanePainting.h"
#include "pianoroll/lanes/LanePresses.h"
#include "pianoroll/lanes/LanesState.h"

namespace glimmerkey::pianoroll
{
void registerLanes (RollRegistries& r)
{
    // The painter lays the bar out into the folder's state, which the registries own and outlive
    // the passes with.
    auto* lanes = &r.folderStates.get<LanesState>();
    r.paintPasses.bind ("drawVelocityPanel", [lanes] (const RollPaintContext& c) { return drawExpressionPanel (c, *lanes); });
    r.presses.bind ("stripUnderGrid", pressStripUnderGrid);
    r.presses.bind ("expressionLanes", pressExpressionLanes);
    r.hover.bindMove ("expressionToggle", hoverExpressionPanel);
    r.gestureKinds.add (velocityPaintKind);
    r.gestureKinds.add (lanePointDragKind);
    r.gestureKinds.add (ccPointDragKind);
    r.gestureKinds.add (expressionPanelResizeKind);
}
} // namespace glimmerkey::pianoroll
