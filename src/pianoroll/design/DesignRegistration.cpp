#include "pianoroll/design/DesignRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/design/DesignGestures.h"
#include "pianoroll/design/DesignPanelInput.h"
#include "pianoroll/overlay/Eyedropper.h"
#include "pianoroll/playhead/PlayheadSection.h"
#include "pianoroll/core/RollPress.h"

namespace glimmerkey::pianoroll
{
void registerDesign (RollRegistries& r)
{
    auto* design = &r.folderStates.get<DesignState>();
    RollModalRecord modal;
    modal.press = designpanel::press;
    modal.key = designpanel::key;
    modal.paintPass = "drawDesignModal";
    modal.paint = [design] (const RollPaintContext& c) { return designpanel::paint (c, *design); };
    r.addModal ("design", std::move (modal));
    r.wheelSteps.bind ("designModal", [] (const RollContext& context, const RollWheel& wheel) {
        return designpanel::wheel (context, wheel.dy);
    });
    // While open the panel owns the pointer: a crosshair while its eyedropper is armed, else the
    // hand over its controls (the tabs light under it too).
    r.hover.bindMove ("designPanel", [design] (const RollContext& context, const RollPress& move) {
        if (! isModalOpen (context.state, "design"))
            return false;
        const auto in = designpanel::inputsOf (context);
        const auto l = designpanel::build (in);
        if (design->eyedropperActive)
            context.host.setRollCursor (juce::MouseCursor::CrosshairCursor);
        else
            context.host.setRollCursor (designpanel::hitsControl (l, move.point(), in.savedThemes != nullptr && ! in.savedThemes->empty())
                                            ? juce::MouseCursor::PointingHandCursor
                                            : juce::MouseCursor::NormalCursor);
        context.host.repaintRoll();
        return true;
    });
    // The screen eyedropper fills the selected custom colour; the OPTIONS tab ends with the custom
    // playhead's section. Both belong to other folders.
    design->startEyedropper = [] (const RollContext& c, bool on) { eyedropper::start (c, on); };
    auto& dropper = r.folderStates.get<EyedropperState>();
    dropper.onPicked = [] (const RollContext& c, juce::Colour colour) { designactions::pickSlotColour (c, colour); };
    // A pick, a right press or Escape ends it too, not only the button: the button follows.
    dropper.onSwitched = [] (const RollContext& c, bool on) {
        c.registries.folderStates.get<DesignState>().eyedropperActive = on;
        c.host.repaintRoll();
    };
    design->optionsSection = [] (const RollContext& c, const DesignSectionContext& area) {
        return playheadsection::paint (c, { area.g, area.scale, area.accent, area.x, area.y, area.width });
    };
    design->optionsSectionPress = [] (const RollContext& c, juce::Point<float> p) { return playheadsection::press (c, p); };
    r.gestureKinds.add (designCardMoveKind);
    r.gestureKinds.add (designColourBarKind);
    r.gestureKinds.add (designSliderKind);
}
} // namespace glimmerkey::pianoroll
