#include "pianoroll/tidy/TidyRegistration.h"

#include "dialogs/lfo/LFODialog.h"
#include "dialogs/tidy/GrooveDialog.h"
#include "dialogs/tidy/PitchSimplifyDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "dialogs/tidy/SimplifyDialog.h"
#include "pianoroll/commands/NoteCommandsState.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/press/HeaderControlsState.h"
#include "pianoroll/press/QuickBarActions.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/tidy/GrooveSession.h"
#include "pianoroll/tidy/PitchSimplifySession.h"
#include "pianoroll/tidy/PointSimplifySession.h"
#include "pianoroll/tidy/TuneSession.h"
#include "dialogs/tune/TuneDialog.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/tidy/QuantizeSession.h"

namespace glimmerkey::pianoroll
{
namespace
{
using K = juce::KeyPress;

/** The open tidy-up dialog that should hear Escape: the newest of them. */
juce::Component* newestTidyDialog (const RollSessions& sessions)
{
    // Sessions of different kinds may be open together; the one opened last is in front.
    juce::Component* newest = nullptr;
    int newestIndex = -1;
    const auto consider = [&] (juce::Component* d) {
        if (d == nullptr || d->getParentComponent() == nullptr)
            return;
        const int index = d->getParentComponent()->getIndexOfChildComponent (d);
        if (index > newestIndex)
        {
            newest = d;
            newestIndex = index;
        }
    };
    consider (quantizeSession::openDialog (sessions));
    consider (grooveSession::openDialog (sessions));
    consider (pitchSimplifySession::openDialog (sessions));
    consider (pointSimplifySession::openDialog (sessions));
    return newest;
}
} // namespace

void registerTidy (RollSessions& sessions, RollHooks&)
{
    const auto& context = sessions.rollContext();
    auto& commands = context.registries.commands;
    context.registries.folderStates.get<QuickBarActionLinks>().declareRow (7, { "repeatQuantize" }, { "quantizeDialog" });
    auto* all = &sessions;
    const auto shift = juce::ModifierKeys::shiftModifier;

    // The keys leave an open dialog as it is (its preview and settings) and want notes; a menu
    // item (no key) starts the session afresh on what it chose.
    commands.add ("quantizeDialog", "Quantize...", CommandKeys::exactly ({ K ('Q', shift, 0) }),
                  [all] (const RollContext& c, const K& key) {
                      if (! key.isValid() || (quantizeSession::openDialog (*all) == nullptr && ! c.state.selection.notes.empty()))
                          quantizeSession::open (*all, c);
                      return true;
                  });
    commands.add ("repeatQuantize", "Quantize Again", CommandKeys::exactly ({ K ('Q', {}, 0) }),
                  [all] (const RollContext& c, const K&) {
                      quantizeSession::repeat (*all, c);
                      return true;
                  });
    // Shift+G decides before the strum key (g) reaches Strum.
    commands.add ("grooveDialog", "Groove...", CommandKeys::exactly ({ K ('G', shift, 0) }),
                  [all] (const RollContext& c, const K& key) {
                      if (! key.isValid() || grooveSession::openDialog (*all) == nullptr)
                          grooveSession::open (*all, c);
                      return true;
                  }, "strum");
    // The header bar's Groove pill opens the same dialog.
    context.registries.folderStates.get<HeaderControlsState>().openGrooveDialog = [all] (const RollContext& c) {
        grooveSession::open (*all, c);
    };
    // Ctrl+Q: the CC lane shown when nothing is selected; the span of one note's selected points;
    // the selected lane points' curve; else the selected notes' pitch curves. With nothing to work
    // on it passes the key on.
    commands.add ("simplify", "Simplify...", CommandKeys::exactly ({ K ('Q', juce::ModifierKeys::ctrlModifier, 0) }),
                  [all] (const RollContext& c, const K&) {
                      const auto& selection = c.state.selection;
                      const auto& panel = c.state.panels.expression;
                      if (panel.laneKind == 4 && panel.laneId >= 0 && selection.notes.empty() && selection.primaryId < 0)
                      {
                          pointSimplifySession::openOnLanes (*all, c);
                          return true;
                      }
                      if (selection.notes.empty() && selection.points.empty() && selection.primaryId < 0)
                          return false;
                      int only = -1;
                      bool oneNote = ! selection.points.empty();
                      for (const auto& [id, index] : selection.points)
                      {
                          oneNote = oneNote && (only < 0 || only == id);
                          only = id;
                      }
                      if (oneNote && selection.points.size() >= 3)
                          pitchSimplifySession::openOnSpan (*all, c, only, selection.points);
                      else if (! c.registries.folderStates.get<LanesState>().exprSelection.indexes.empty())
                          pointSimplifySession::openOnLanes (*all, c);
                      else
                          pitchSimplifySession::openOnSelection (*all, c);
                      return true;
                  });
    // The tune sessions open the tune dialog; its imports ask the roll's file chooser and a
    // refused file is told on the roll.
    context.registries.folderStates.get<TuneLinks>().makeDialog = [c = &context] {
        auto dialog = std::make_unique<dialogs::TuneDialog> (*c->services.preferences, *c->services.themes, c->services.fileChoosers);
        dialog->onNotice = [c] (const juce::String& text) { c->showToast (text, 3000); };
        return std::unique_ptr<dialogs::TuneDialogFace> (std::move (dialog));
    };
    commands.add ("tune", "Tune", CommandKeys::ofAction ("tune"), [all] (const RollContext& c, const K&) {
        tuneSession::tuneAction (*all, c);
        return true;
    });
    commands.add ("tuneDialog", "Tune...", CommandKeys::ctrlOf ("tune"), [all] (const RollContext& c, const K&) {
        tuneSession::openOnSelection (*all, c);
        return true;
    });
    // The pitch-point menu's "Tune Points...": the dialog over the selected points alone.
    commands.add ("tunePointsDialog", "Tune Points...", {}, [all] (const RollContext& c, const K&) {
        tuneSession::openOnPoints (*all, c);
        return true;
    });
    // The lane point menu's "Simplify" and the panel's SIMP open the point-count dialog over the
    // lane shown; so does the pitch simplify when the pitch has nothing to thin but a note curve
    // of the lane shown has.
    context.registries.folderStates.get<LanesState>().openSimplify = [all] (const RollContext& c) {
        pointSimplifySession::openOnLanes (*all, c);
    };
    // The note menu's "Simplify Pitch Points...": the point-count dialog on that note's curve.
    context.registries.folderStates.get<NoteCommandsState>().openPointSimplifyOnPitch = [all] (const RollContext& c, int noteId) {
        pointSimplifySession::openOnPitch (*all, c, noteId);
    };
    context.registries.folderStates.get<PitchSimplifyLinks>().openExpressionSimplify = [all] (const RollContext& c) {
        const int shown = c.state.panels.expression.laneKind;
        if (shown >= 1 && shown <= 3)
            pointSimplifySession::openOnLanes (*all, c);
    };
    // The bar's LFO row raises the generator while it is open instead of acting again.
    context.registries.folderStates.get<QuickBarActionLinks>().openDialog[1] = [all]() -> juce::Component* {
        return lfoSpanSession::openDialog (*all);
    };
    // Escape with the roll focused still closes an open tidy-up dialog, as it would in the dialog.
    commands.bindKeyRow ("editDialogEscape", [all] (const RollContext&, const K& key) {
        if (key != K (K::escapeKey))
            return false;
        auto* dialog = newestTidyDialog (*all);
        return dialog != nullptr && dialog->keyPressed (key);
    });
}
} // namespace glimmerkey::pianoroll
