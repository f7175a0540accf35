/*
 * Connects the LFO generator to the roll: commands, presses, double-clicks, a key row, a timer
 * step and callbacks that other parts of the roll call through shared folder states. Each entry is
 * a thin lambda that passes on to the span session for pitch, the lane session for expression and
 * CC lanes, or the LFO menus. The sessions object is the shared state behind nearly all of them
 * and is captured by pointer, so it has to outlive the registries and hooks filled here.
 */
#include "pianoroll/lfogen/LfoGeneratorRegistration.h"

#include "dialogs/lfo/LFODialog.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/lfogen/LfoDialogDoubleClick.h"
#include "pianoroll/lfogen/LfoGeneratorState.h"
#include "pianoroll/lfogen/LfoLaneSession.h"
#include "pianoroll/lfogen/LfoMenus.h"
#include "pianoroll/lfogen/LfoRangeCurve.h"
#include "pianoroll/lfogen/LfoRangeGestures.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/lfogen/LfoTemplates.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/press/QuickBarActions.h"
#include "pianoroll/sessions/RollSessions.h"

namespace glimmerkey::pianoroll
{
void registerLfoGenerator (RollSessions& sessions, RollHooks& hooks)
{
    const auto& context = sessions.rollContext();
    auto& commands = context.registries.commands;
    context.registries.folderStates.get<QuickBarActionLinks>().declareRow (1, { "quickLFO" }, { "openLFODialog" });
    // The lambdas copy this pointer; capturing the parameter by reference would read less clearly
    // in callbacks that run long after this function returns.
    auto* all = &sessions;
    // The key is taken whether or not a dialog comes up, since the result of opening is not looked
    // at.
    const auto openDialog = [all] (const RollContext& c, const juce::KeyPress&) {
        lfoSpanSession::openForSelection (*all, c);
        return true;
    };
    commands.add ("lfoDialog", "LFO...", CommandKeys::ctrlOf ("quickLFO"), openDialog);
    // The generator opens on the LFO the user last pressed, when there is one (the note menu's
    // "Edit LFO..."), else as the LFO command does.
    commands.addAction ("openLFODialog", [all] (const RollContext& c, const juce::KeyPress&) {
        // This is a copy, so the note and index stay the same even if the call below changes which
        // LFO is open.
        const auto pressed = c.state.lfo.envelopeEdit;
        if (pressed.isSet())
        {
            // The menu's edit item is run as if it had been chosen, so the command and the menu
            // share one path. Whether it worked is judged by a span dialog being open afterwards;
            // if none is, the selection is used instead.
            lfoMenus::handle (*all, c, lfoMenus::Kind::pitch, pressed.noteId, pressed.index, lfoMenus::editItem);
            if (lfoSpanSession::openDialog (*all) != nullptr)
                return true;
        }
        lfoSpanSession::openForSelection (*all, c);
        return true;
    });
    // Quick LFO repeats the last LFO on the selection; before there is one it opens the generator.
    commands.addAction ("quickLFO", [all] (const RollContext& c, const juce::KeyPress&) {
        // The flag has to be checked first, as the quick path has nothing to repeat until an LFO
        // has been made.
        if (! c.registries.folderStates.get<LfoGeneratorState>().hasLastLfo)
            lfoSpanSession::openForSelection (*all, c);
        else
            lfoTemplates::quickApplyLfo (c);
        return true;
    });
    // A right press on a pitch LFO opens its own menu, ahead of the note menu under it.
    context.registries.presses.bind ("pitchLfoMenu", [all] (const RollContext& c, const RollPress& press) {
        return lfoMenus::pressPitchLfo (*all, c, press);
    });
    // The caller gives only a note and an LFO index, so the context is fetched from the sessions
    // at the time of the call.
    context.registries.folderStates.get<LfoGeneratorState>().openOnLfo = [all] (int noteId, int lfoIndex) {
        lfoMenus::handle (*all, all->rollContext(), lfoMenus::Kind::pitch, noteId, lfoIndex, lfoMenus::editItem);
    };
    // Here the caller names the span itself, from first to last, and editIndex is passed on
    // unchanged as the LFO to edit.
    context.registries.folderStates.get<LfoGeneratorState>().openOnSpan = [all] (int noteId, int first, int last, int editIndex) {
        lfoSpanSession::open (*all, all->rollContext(), noteId, first, last, {}, editIndex);
    };
    context.registries.doubleClicks.bind ("lfoDialog", [all] (const RollContext& c, const RollPress& press) {
        return lfoDialogDoubleClick::open (*all, c, press);
    });
    // While the generator is open on a pitch span, its range curve is shaped in the grid.
    context.registries.presses.bind ("lfoSpanPoint", lfoRange::press);
    context.registries.presses.bind ("lfoRangeRightPress", lfoRange::pressRemove);
    context.registries.gestureKinds.add (lfoRangePointDragKind);
    context.registries.gestureKinds.add (lfoRangeBendKind);
    commands.bindKeyRow ("lfoDialogEscape", [all] (const RollContext&, const juce::KeyPress& key) {
        // The pitch span's dialog is looked for first and the lane's only when there is none, so
        // one Escape closes at most one dialog.
        auto* dialog = lfoSpanSession::openDialog (*all);
        if (dialog == nullptr)
            dialog = lfoLaneSession::openDialog (*all);
        // The key is taken only when it is a plain Escape and the open dialog has a cancel
        // callback. Otherwise false leaves it to other key rows, so Escape keeps its other uses
        // while no generator is open.
        if (key != juce::KeyPress (juce::KeyPress::escapeKey) || dialog == nullptr || ! dialog->onCancel)
            return false;
        // Cancelling goes through the dialog's own callback, so whatever it was set up to undo or
        // close is run from one place.
        dialog->onCancel();
        return true;
    });
    // On each timer step the follow callback runs if one is set. An empty one is skipped, because
    // calling an empty std::function throws.
    context.registries.timerSteps.bind ("lfoDialogSync", [] (const RollContext& c) {
        if (const auto& follow = c.registries.folderStates.get<LfoGeneratorState>().followEdits)
            follow();
        return TickResult {};
    });
    // The lane point and segment menus open the generator on a span of the lane shown.
    auto& lanes = context.registries.folderStates.get<LanesState>();
    // The points shown are handed over with the span, so first and last are read against the same
    // list the user chose them from.
    lanes.openExpressionLfo = [all] (const RollContext& c, int noteId, int laneType, const std::vector<model::AutomationPoint>& shown,
                                     int first, int last) {
        lfoLaneSession::openOnChosenExpression (*all, c, noteId, laneType, shown, first, last);
    };
    lanes.openCcLaneLfo = [all] (const RollContext& c, int laneId, const std::vector<model::AutomationPoint>& shown, int first, int last) {
        lfoLaneSession::openOnChosenCcLane (*all, c, laneId, shown, first, last);
    };
    // The expression menu is keyed by note and the CC menu below by lane. Both ids go through the
    // same parameter, and the kind tells the menu which one it has.
    lanes.showExpressionLfoMenu = [all] (const RollContext& c, int noteId, int index, juce::Point<int> at) {
        lfoMenus::show (*all, c, lfoMenus::Kind::expression, noteId, index, at);
    };
    lanes.showCcLaneLfoMenu = [all] (const RollContext& c, int laneId, int index, juce::Point<int> at) {
        lfoMenus::show (*all, c, lfoMenus::Kind::ccLane, laneId, index, at);
    };
    // The hook captures the state's address rather than a copy, so it answers from the range as it
    // is when asked. It is true for a single note at a time, and for none while the range is
    // closed.
    const auto* state = &context.state;
    hooks.lfoDialogEditsNote = [state] (int noteId) {
        return state->curveEdit.lfoRange.open && state->curveEdit.lfoRange.noteId == noteId;
    };
}
} // namespace glimmerkey::pianoroll
