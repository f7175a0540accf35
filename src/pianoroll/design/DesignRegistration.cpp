#include "pianoroll/design/DesignRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignGestures.h"
#include "pianoroll/design/DesignPanelInput.h"
#include "pianoroll/press/RollPress.h"

namespace glimmerkey::pianoroll
{
void registerDesign (RollRegistries& r)
{
    auto* design = &r.folderStates.get<DesignState>();
    RollModalRecord modal;
    modal.isOpen = [] (const RollState& s) { return s.panels.modals.design; };
    modal.press = designpanel::press;
    modal.key = designpanel::key;
    modal.paintPass = "drawDesignModal";
    modal.paint = [design] (const RollPaintContext& c) { return designpanel::paint (c, *design); };
    r.addModal ("design", std::move (modal));
    r.wheelSteps.bind ("designModal", [] (const RollContext& context, const RollWheel& wheel) {
        return designpanel::wheel (context, wheel.dy);
    });
    // The tabs light under the pointer.
    r.hover.bindMove ("designPanel", [] (const RollContext& context, const RollPress& move) {
        if (! context.state.panels.modals.design)
            return false;
        if (! designpanel::build (designpanel::inputsOf (context)).card.contains (move.point()))
            return false;
        context.host.repaintRoll();
        return true;
    });
    r.gestureKinds.add (designCardMoveKind);
    r.gestureKinds.add (designColourBarKind);
    r.gestureKinds.add (designSliderKind);
}
} // namespace glimmerkey::pianoroll
