#include "pianoroll/recording/RecordingRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/press/RollPress.h"
#include "pianoroll/recording/MpeRecordModal.h"
#include "pianoroll/recording/MpeRecordModalGestures.h"
#include "pianoroll/recording/RecArmPanel.h"

namespace glimmerkey::pianoroll
{
void registerRecording (RollRegistries& r)
{
    auto* recording = &r.folderStates.get<RecordingState>();
    auto* lanes = &r.folderStates.get<LanesState>();
    r.presses.bind ("recordArm", recarmpanel::press);
    r.paintPasses.bind ("drawRecArmPanel", [recording, lanes] (const RollPaintContext& c) {
        return recarmpanel::paint (c, *recording, lanes->ccLaneRecArm);
    });
    // The close cross lights under the pointer: the open panel repaints as the pointer moves over it.
    r.hover.bindMove ("recordArmPanel", [] (const RollContext& context, const RollPress& move) {
        const auto layout = recarmpanel::layOut (recarmpanel::inputsOf (context));
        if (! layout.shown || ! layout.panel.contains (move.point()))
            return false;
        context.host.repaintRoll();
        return true;
    });

    RollModalRecord modal;
    modal.isOpen = [] (const RollState& s) { return s.panels.modals.mpeRecord; };
    modal.press = mperecordmodal::press;
    modal.key = mperecordmodal::key;
    modal.wheel = mperecordmodal::wheel;
    modal.paintPass = "drawMpeRecordModal";
    modal.paint = [recording] (const RollPaintContext& c) { return mperecordmodal::paint (c, *recording); };
    r.addModal ("recording", std::move (modal));
    // Its buttons and rows light under the pointer.
    r.hover.bindMove ("mpeRecordModal", [] (const RollContext& context, const RollPress&) {
        if (! context.state.panels.modals.mpeRecord)
            return false;
        context.host.repaintRoll();
        return true;
    });
    r.gestureKinds.add (mpeRecordModalMoveKind);
    r.gestureKinds.add (mpeRecordSliderKind);
}
} // namespace glimmerkey::pianoroll
