/*
 * Connects the camera tool, its path and its settings modal to the roll by binding handlers into
 * the registries. The path itself lives in `folderStates`; the handlers look it up there through
 * their context, while the paint pass holds a direct reference. Handlers report whether they took
 * an event, so those that do not apply let it pass on.
 */
#include "pianoroll/camera/CameraRegistration.h"

#include "pianoroll/camera/CameraHandles.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/CameraPathPaint.h"
#include "pianoroll/camera/CameraPathText.h"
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
#include "pianoroll/core/RollViewKeyTable.h"
#include "processor/state/ViewStateSchema.h"
#include "processor/state/ViewStateValues.h"

namespace glimmerkey::pianoroll
{
void registerCamera (RollRegistries& r)
{
    // The paint pass below captures this reference, so the state must stay at the same address for
    // as long as the pass is bound.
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
        // Setting the cursor does not take the move, so the result is false even over the grid.
        return false;
    });
    // The path travels with the sketch's view, as the tool that edits it does: a sketch saved in
    // the Camera tool comes back with the path it was drawing (without one, in the Pencil).
    static const auto pathKey = processor::state::ViewStateSchema::instance().declare<juce::String> ("cameraPath", {});
    // The first callback restores the path, the second stores it. Both use `pathKey` without
    // capturing it, which works because it is static; that also means it is declared once, even if
    // registration runs again.
    r.viewKeys.add (
        "camera",
        [] (const RollContext& context, const processor::state::ViewStateValues& m) {
            auto& state = context.registries.folderStates.get<CameraPathState>();
            state.points = camerapath::fromText (m.get (pathKey));
            // The old indexes referred to the replaced points.
            state.selected = state.handlePoint = -1;
            // Looks at the tool as it is now, so a restored tool must already be in place when
            // this runs.
            if (context.state.tool.tool == toolCamera && state.points.empty())
                context.state.tool.tool = toolPencil;
        },
        [] (const RollContext& context, processor::state::ViewStateValues& m) {
            m.set (pathKey, camerapath::toText (context.registries.folderStates.get<CameraPathState>().points));
        });

    // The open test comes first, so a drag reaches the sliders only while the modal shows.
    r.drags.bind ("cameraModalSliders", [] (const RollContext& context, const RollPress& drag) {
        return isModalOpen (context.state, "camera") && camerasettings::drag (context, drag) ? DragOutcome::taken : DragOutcome::goOn;
    });
    // Needs no open test: closing the modal clears the drag flags, and release then returns false.
    r.releases.bind ("cameraModalSliders", [] (const RollContext& context, const RollPress&) {
        return camerasettings::release (context) ? ReleaseOutcome::thenTail : ReleaseOutcome::goOn;
    });
}
} // namespace glimmerkey::pianoroll
