#include "pianoroll/camera/CameraRegistration.h"

#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/CameraPathPaint.h"
#include "pianoroll/camera/CameraSettingsModal.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/RollPaintContext.h"

namespace glimmerkey::pianoroll
{
void registerCamera (RollRegistries& r)
{
    auto& path = r.folderStates.get<CameraPathState>();
    r.gestureKinds.add (cameraPointDragKind);
    r.presses.bind ("camera", camerapath::press);
    r.paintPasses.bind ("drawCameraPath", [&path] (const RollPaintContext& c) { return camerapaint::paintPath (c, path); });

    RollModalRecord modal;
    modal.isOpen = [] (const RollState& s) { return s.panels.modals.camera; };
    modal.press = camerasettings::press;
    modal.key = camerasettings::key;
    modal.paintPass = "drawCameraModal";
    modal.paint = camerasettings::paint;
    r.addModal ("camera", std::move (modal));
    r.drags.bind ("cameraModalSliders", [] (const RollContext& context, const RollPress& drag) {
        return context.state.panels.modals.camera && camerasettings::drag (context, drag) ? DragOutcome::taken : DragOutcome::goOn;
    });
    r.releases.bind ("cameraModalSliders", [] (const RollContext& context, const RollPress&) {
        return camerasettings::release (context) ? ReleaseOutcome::thenTail : ReleaseOutcome::goOn;
    });
}
} // namespace glimmerkey::pianoroll
