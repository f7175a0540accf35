#include "pianoroll/camera/CameraRegistration.h"

#include "pianoroll/camera/CameraHandles.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/CameraPathPaint.h"
#include "pianoroll/camera/CameraSettingsModal.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
void registerCamera (RollRegistries& r)
{
    auto& path = r.folderStates.get<CameraPathState>();
    r.gestureKinds.add (cameraPointDragKind);
    r.gestureKinds.add (cameraHandleDragKind);
    r.presses.bind ("camera", camerapath::press);
    r.paintPasses.bind ("drawCameraPath", [&path] (const RollPaintContext& c) { return camerapaint::paintPath (c, path); });

    RollModalRecord modal;
    modal.press = camerasettings::press;
    modal.key = camerasettings::key;
    modal.paintPass = "drawCameraModal";
    modal.paint = camerasettings::paint;
    r.addModal ("camera", std::move (modal));
    // The open modal takes the hover (its close cross lights under the pointer); the Camera tool
    // shows the cross-hair over the grid.
    r.hover.bindMove ("cameraModal", [] (const RollContext& context, const RollPress&) {
        if (! isModalOpen (context.state, "camera"))
            return false;
        context.host.repaintRoll();
        return true;
    });
    r.hover.bindMove ("cameraPath", [] (const RollContext& context, const RollPress& pointer) {
        if (context.state.tool.tool == toolCamera && context.surface.geometry().noteGridArea().contains (pointer.point()))
            context.host.setRollCursor (juce::MouseCursor::CrosshairCursor);
        return false;
    });
    r.drags.bind ("cameraModalSliders", [] (const RollContext& context, const RollPress& drag) {
        return isModalOpen (context.state, "camera") && camerasettings::drag (context, drag) ? DragOutcome::taken : DragOutcome::goOn;
    });
    r.releases.bind ("cameraModalSliders", [] (const RollContext& context, const RollPress&) {
        return camerasettings::release (context) ? ReleaseOutcome::thenTail : ReleaseOutcome::goOn;
    });
}
} // namespace glimmerkey::pianoroll
