/*
 * Connects the brush and cut code to the roll's registries: presses, pointer moves, drags,
 * releases and paint passes. The handlers share one BrushState, held in the registries' folder
 * states. A press sets its drag flags, the drag handler here acts on them, and the release handler
 * clears them. Strokes and razor lines run as gestures of their own, so the drag handler passes on
 * when neither panel flag is set.
 */
#include "pianoroll/brush/BrushRegistration.h"

#include "pianoroll/brush/BrushPainting.h"
#include "pianoroll/brush/BrushPanel.h"
#include "pianoroll/brush/BrushPresses.h"
#include "pianoroll/brush/BrushState.h"
#include "pianoroll/brush/BrushStrokeGesture.h"
#include "pianoroll/brush/RazorGesture.h"
#include "pianoroll/core/FloatingPanels.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/cursors/RollCursors.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll
{
namespace
{
/** The panel's title-strip drag moves it; the Simplify drag follows the pointer without saving. */
DragOutcome dragBrushPanel (const RollContext& context, const RollPress& drag)
{
    auto& brush = context.registries.folderStates.get<BrushState>();
    if (brush.panelDragging)
    {
        // Each event adds only the movement since the last one, so panelDragLast must be updated
        // after both offsets are changed. Going from x 100 to 103 adds 3.
        brush.panelOffsetX += drag.x - brush.panelDragLast.x;
        brush.panelOffsetY += drag.y - brush.panelDragLast.y;
        brush.panelDragLast = drag.point();
        context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
        return DragOutcome::taken;
    }
    if (brush.simplifyDragging && context.services.preferences != nullptr)
    {
        const auto layout = brushpanel::layOut (context);
        // The pointer may be far outside the panel during the drag; simplifyAt limits the value,
        // so only the x position counts.
        if (layout.shown())
            prefs::PreferenceAccessors (*context.services.preferences).setBrushSimplify (brushpanel::simplifyAt (layout, drag.x), false);
        return DragOutcome::taken;
    }
    return DragOutcome::goOn;
}

ReleaseOutcome releaseBrushPanel (const RollContext& context, const RollPress& release)
{
    auto& brush = context.registries.folderStates.get<BrushState>();
    if (! brush.panelDragging && ! brush.simplifyDragging)
        return ReleaseOutcome::goOn;
    // The slider's changes are written once here rather than on each move. A drag of the title
    // strip changes no preference and saves nothing.
    if (brush.simplifyDragging && context.services.preferences != nullptr)
        context.services.preferences->save();
    // Both flags must be cleared, or later drags would still be taken by the panel.
    brush.panelDragging = brush.simplifyDragging = false;
    rollcursors::showToolCursor (context, release.y);
    context.host.repaintRoll();
    return ReleaseOutcome::thenTail;
}
} // namespace

void registerBrush (RollRegistries& r)
{
    // The lambdas below hold this reference for as long as they stay bound, so the state must live
    // at least as long as they do.
    auto& brush = r.folderStates.get<BrushState>();
    r.gestureKinds.add (brushStrokeKind);
    r.gestureKinds.add (razorLineKind);
    r.presses.bind ("brushPanel", brushpresses::pressPanel);
    // The panel floats over the grid: a press on it is the panel's.
    r.presses.addCover ([&brush] (const RollContext& context, juce::Point<float> at) {
        const auto* preferences = context.services.preferences;
        // A hidden panel has an empty rectangle, which contains no point, so the cover needs no
        // test of its own.
        return preferences != nullptr && brushpanel::layOut (context.state, context.surface.geometry(), brush, *preferences).panel.contains (at);
    });
    r.hover.bindMove ("brushPanel", brushpanel::hover);
    r.presses.bind ("brushAndCut", brushpresses::pressBrushOrCut);
    r.drags.bind ("brushPanelDrags", dragBrushPanel);
    r.releases.bind ("brushPanelDrags", releaseBrushPanel);
    r.paintPasses.bind ("drawBrushPanel", [&brush] (const RollPaintContext& c) {
        const auto drawn = brushpaint::paintPanel (c, brush);
        // The painted area includes a margin for the shadow. The list of floating panels gets the
        // bare panel rectangle instead, taken from the layout again.
        if (c.floatingPanels != nullptr && ! drawn.isEmpty())
            c.floatingPanels->add (brushpanel::layOut (c.state, c.geometry, brush, c.preferences).panel.toNearestInt());
        return drawn;
    });
    r.paintPasses.bind ("drawBrushPreview", [&brush] (const RollPaintContext& c) { return brushpaint::paintPreview (c, brush); });
    r.paintPasses.bind ("drawRazorLine", [&brush] (const RollPaintContext& c) { return brushpaint::paintRazorLine (c, brush); });
}
} // namespace glimmerkey::pianoroll
