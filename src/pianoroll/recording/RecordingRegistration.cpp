/*
 * Hooks the armed panel and the recording settings modal into the roll's registries of presses,
 * paint passes, hover moves, modals and gestures. The press, cover and hover entries of the panel
 * each compute the layout anew, so they follow the current lanes, flags and window size. The paint
 * entries instead work on state objects captured once at registration. The registered names tie
 * the parts together: the modal's name is also what opens it and what its hover handler asks for.
 */
#include "pianoroll/recording/RecordingRegistration.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/recording/MpeRecordModal.h"
#include "pianoroll/recording/MpeRecordModalGestures.h"
#include "pianoroll/recording/RecArmPanel.h"

namespace glimmerkey::pianoroll
{
void registerRecording (RollRegistries& r)
{
    // These addresses are captured by the paint lambdas below, so both state objects must stay in
    // place for as long as the registered passes can run.
    auto* recording = &r.folderStates.get<RecordingState>();
    auto* lanes = &r.folderStates.get<LanesState>();
    r.presses.bind ("recordArm", recarmpanel::press);
    // The cover claims the same area in which press returns true: the pill, or the panel while
    // shown. When not armed both are empty and nothing is covered.
    r.presses.addCover ([] (const RollContext& context, juce::Point<float> at) {
        const auto in = recarmpanel::inputsOf (context);
        const auto layout = recarmpanel::layOut (in);
        return in.pill.contains (at) || (layout.shown && layout.panel.contains (at));
    });
    r.paintPasses.bind ("drawRecArmPanel", [recording, lanes] (const RollPaintContext& c) {
        return recarmpanel::paint (c, *recording, lanes->ccLaneRecArm);
    });
    // The armed pill and the open panel's rows take the pointer with the hand and say what a
    // click does; the close cross lights under it.
    r.hover.bindMove ("recordArmPanel", [] (const RollContext& context, const RollPress& move) {
        const auto in = recarmpanel::inputsOf (context);
        const auto layout = recarmpanel::layOut (in);
        const bool overPill = in.pill.contains (move.point());
        // Returning false before touching the cursor or the help text leaves moves elsewhere to
        // other handlers.
        if (! overPill && ! (layout.shown && layout.panel.contains (move.point())))
            return false;
        context.host.setRollCursor (juce::MouseCursor::PointingHandCursor);
        context.state.hover.hoverHelp = overPill ? "Click: what gets recorded  |  Right-click: capture + reduction settings"
                                                 : "Click a row to arm or disarm it";
        // The close cross takes its colour from the pointer position during painting, so each move
        // needs a repaint.
        context.host.repaintRoll();
        return true;
    });

    RollModalRecord modal;
    modal.press = mperecordmodal::press;
    modal.key = mperecordmodal::key;
    modal.wheel = mperecordmodal::wheel;
    modal.paintPass = "drawMpeRecordModal";
    modal.paint = [recording] (const RollPaintContext& c) { return mperecordmodal::paint (c, *recording); };
    r.addModal ("recording", std::move (modal));
    // Over the card: the hand on its buttons and rows, else the arrow; they light under it.
    r.hover.bindMove ("mpeRecordModal", [] (const RollContext& context, const RollPress& move) {
        // A closed modal is ruled out first, which spares building its layout on every pointer
        // move.
        if (! isModalOpen (context.state, "recording"))
            return false;
        const auto layout = mperecordmodal::build (mperecordmodal::inputsOf (context));
        if (! layout.panel.contains (move.point()))
            return false;
        context.host.setRollCursor (mperecordmodal::hitsControl (layout, move.point()) ? juce::MouseCursor::PointingHandCursor
                                                                                      : juce::MouseCursor::NormalCursor);
        context.host.repaintRoll();
        return true;
    });
    // Both drag kinds of the modal, moving the card and pulling a slider, are added to the known
    // gesture kinds.
    r.gestureKinds.add (mpeRecordModalMoveKind);
    r.gestureKinds.add (mpeRecordSliderKind);
}
} // namespace glimmerkey::pianoroll
