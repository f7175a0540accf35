#include "pianoroll/tuning/TuningRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "pianoroll/tuning/ScaleHighlightPanel.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapModal.h"
#include "pianoroll/tuning/TuningSnapState.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/ViewStateValues.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
/** The roll's other parts ask for the snap tuning through its hook; it is bound once the roll
    runs (a registration sees no roll yet). */
void bindTuningHook (const RollContext& context)
{
    auto& st = tuningactions::stateOf (context);
    if (st.hookBound)
        return;
    st.hookBound = true;
    const RollContext* ctx = &context;
    context.hooks.refreshSnapTuning = [ctx] { tuningactions::refreshSnapTuning (*ctx); };
}
} // namespace

void registerTuning (RollRegistries& r)
{
    auto& folder = r.folderStates.get<TuningSnapState>();

    RollModalRecord modal;
    modal.press = [] (const RollContext& context, const RollPress& press) {
        bindTuningHook (context);
        return tuningmodal::press (context, press);
    };
    modal.close = [] (const RollContext& context) { tuningactions::closeModal (context); };
    modal.paintPass = "drawTuningSnapModal";
    modal.paint = [&folder] (const RollPaintContext& c) { return tuningmodal::paintPass (c, folder); };
    r.addModal ("tuningSnap", std::move (modal));

    // The hand over the card's controls and its list, else the arrow; the hover also keeps the
    // rectangles the wheel step scrolls by in line with the card.
    r.hover.bindMove ("tuningSnapModal", [] (const RollContext& context, const RollPress& move) {
        if (! isModalOpen (context.state, "tuningSnap"))
            return false;
        const auto layout = tuningmodal::layOut (tuningmodal::inputsOf (context));
        tuningmodal::storeScrollAreas (context, layout);
        context.host.setRollCursor (tuningmodal::hitsControl (layout, move.point()) ? juce::MouseCursor::PointingHandCursor
                                                                                    : juce::MouseCursor::NormalCursor);
        context.host.repaintRoll();
        return true;
    });

    // The snap choice is saved with the sketch's view.
    namespace keys = processor::state::viewkeys;
    r.viewKeys.add (
        "tuning",
        [] (const RollContext& context, const processor::state::ViewStateValues& m) {
            bindTuningHook (context);
            auto& grid = context.state.grid;
            grid.tuningSnap = m.get (keys::tuneSnapOn);
            tuningactions::stateOf (context).tuningIndex = m.get (keys::tuneSnapIdx);
            const double hz = m.get (keys::tuneSnapHz);
            grid.tuningReferenceHz = std::isfinite (hz) ? juce::jlimit (380.0, 480.0, hz) : 440.0;
            // The sketch's own choice applies to this sketch only: the user's default stays. A
            // sketch saved without one takes the default as it stands now and keeps it from then
            // on (the next save holds it), so a later change of the default leaves it alone.
            const int savedRoot = m.get (keys::tuneRootSrc);
            const int defaultRoot = context.services.preferences != nullptr ? context.services.preferences->jiRootSource : 0;
            grid.tuningRootMode = savedRoot >= 0 ? savedRoot : (defaultRoot == 1 ? 1 : 0);
            tuningactions::refreshSnapTuning (context);
        },
        [] (const RollContext& context, processor::state::ViewStateValues& m) {
            m.set (keys::tuneSnapOn, context.state.grid.tuningSnap);
            m.set (keys::tuneSnapIdx, tuningactions::stateOf (context).tuningIndex);
            m.set (keys::tuneSnapHz, context.state.grid.tuningReferenceHz);
            m.set (keys::tuneRootSrc, context.state.grid.tuningRootMode);
        });

    // The two panels that change roll settings rather than notes, as rows the roll's menus list.
    r.commands.add ("computerKeyboard", "Computer Keyboard", CommandKeys {}, [] (const RollContext& context, const juce::KeyPress&) {
        keyboardmidipanel::open (context);
        return keyboardmidipanel::openPanel (context) != nullptr;
    });
    r.commands.add ("scaleHighlight", "Scale Highlight", CommandKeys {}, [] (const RollContext& context, const juce::KeyPress&) {
        auto* roll = context.hooks.rollComponent();
        if (roll == nullptr)
            return false;
        scalehighlight::open (context, *roll);
        context.host.repaintRoll();
        return true;
    });

    // Every eighth tick while the snap follows an MTS-ESP master: has its tuning changed?
    r.timerSteps.bind ("tuningMaster", [] (const RollContext& context) {
        bindTuningHook (context);
        auto& st = tuningactions::stateOf (context);
        if (st.tuningIndex == TuningSnapState::mtsEspTuningIndex && ++st.mtsTicks % 8 == 0)
            tuningactions::checkMtsTuningChange (context);
        return TickResult {};
    });
}
} // namespace glimmerkey::pianoroll
