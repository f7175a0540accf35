/*
 * Runs the strum over the selected notes in two ways: through a dialog session with a live
 * preview, and directly with remembered settings. Both use the same strum helper, so equal notes
 * and settings go through the same computation. The session stores its settings in the shared
 * generator state, and the quick strum reads them there. Until that has happened, the quick
 * command opens the dialog instead.
 */
#include "pianoroll/strumgen/StrumSession.h"

#include "dialogs/strum/StrumDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/press/QuickBarActions.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll::strumSession
{
namespace
{
using NoteList = RollSessions::NoteList;

/** The notes strummed: copies of those that move. */
NoteList strummed (const NoteList& notes, const engines::StrumSettings& settings)
{
    NoteList moved;
    engines::strumEveryNote (notes, settings, moved);
    return moved;
}
} // namespace

// Turns the dialog's controls into engine settings. A direction other than 0 or 1 becomes 2, the
// value for which the quick strum draws a new seed. End mode 0 is the one that maintains the ends.
engines::StrumSettings settingsOf (const dialogs::StrumDialog& dialog)
{
    engines::StrumSettings s;
    s.amountBeats = dialog.amountBeats;
    s.direction = dialog.direction == 0 ? 0 : dialog.direction == 1 ? 1 : 2;
    s.maintainEnds = dialog.endMode == 0;
    s.curve = dialog.curveCanvas.points;
    s.seed = dialog.randomSeed;
    return s;
}

dialogs::StrumDialog* openDialog (RollSessions& sessions)
{
    return sessions.dialogOf<dialogs::StrumDialog> (kind);
}

// Returns null without a sequence or with an empty selection, so callers must be ready for no
// dialog.
dialogs::StrumDialog* open (RollSessions& sessions, const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr || context.state.selection.notes.empty())
        return nullptr;
    context.state.panels.helpShown = false;
    // The callbacks below keep this pointer after the function has returned, so the context must
    // outlive the session.
    const auto* c = &context;

    DialogSessionKind<dialogs::StrumDialog, engines::StrumSettings> strum;
    strum.name = kind;
    // The preview and the final result are computed from this snapshot, so moving a control
    // several times does not pile one strum on another.
    noteEditSessions::snapshotSelectedNotes (strum, sessions, context);
    strum.compute = [] (const NoteList& snapshot, const engines::StrumSettings& settings) { return strummed (snapshot, settings); };
    strum.makeDialog = [c] (const NoteList&) {
        auto dialog = std::make_unique<dialogs::StrumDialog> (*c->services.preferences, *c->services.themes, *c->services.shortcuts);
        // The tempo is known only with a processor. The time label is refreshed after the tempo is
        // set, because it would otherwise show the earlier value.
        if (c->services.processor != nullptr)
        {
            dialog->tempoBpm = processorTempo (*c->services.processor);
            dialog->updateTimeLabel();
        }
        return dialog;
    };
    strum.settingsOf = [] (const dialogs::StrumDialog& dialog) { return settingsOf (dialog); };
    strum.connect = [] (dialogs::StrumDialog& dialog, const DialogSessionControls<engines::StrumSettings>& controls) {
        // The settings are read when a control changes, not when the callback is connected. The
        // callback belongs to the dialog it refers to, so the reference holds for as long as the
        // dialog lives.
        dialog.onChange = [preview = controls.preview, &dialog] { preview (settingsOf (dialog)); };
        dialog.onApply = controls.apply;
        dialog.onCancel = controls.cancel;
    };
    // The notes stay as they are until a control moves.
    strum.firstPreview = [] (dialogs::StrumDialog&) {};
    // Sets the flag along with the settings, since the quick strum refuses to run while the flag
    // is false.
    strum.rememberSettings = [c] (const engines::StrumSettings& settings) {
        auto& state = c->registries.folderStates.get<StrumGeneratorState>();
        state.last = settings;
        state.hasLastStrum = true;
    };
    strum.baseSize = { 480, 430 };
    strum.place = nearBottomRight;
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (strum));
}

bool reapplyStrum (const RollContext& context)
{
    auto& state = context.registries.folderStates.get<StrumGeneratorState>();
    if (! state.hasLastStrum)
        return false;
    // An empty selection still returns true: false is kept for "no strum remembered", which the
    // strum command answers by opening the dialog.
    if (context.state.selection.notes.empty())
        return true;
    // The new seed is stored in the remembered settings, so repeated random strums differ from one
    // another. Directions 0 and 1 keep the seed they were applied with.
    if (state.last.direction != 0 && state.last.direction != 1)
        state.last.seed = juce::Random::getSystemRandom().nextInt();
    const auto selected = noteEditSessions::selectedNotes (context);
    const auto moved = strummed (selected, state.last);
    keyedits::asOneStep (context, [&moved] (model::NoteSequence& sequence) {
        sequence.replaceNotes (moved);
        // Reports whether any note moved, so an edit that changed nothing can be told from a real
        // one.
        return ! moved.empty();
    });
    // The roll's own note copy is brought up to date before the repaint, which would otherwise
    // show the notes at their old places.
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}

void registerStrum (RollSessions& sessions)
{
    auto& commands = sessions.rollContext().registries.commands;
    sessions.rollContext().registries.folderStates.get<QuickBarActionLinks>().declareRow (2, { "strum" }, { "strumDialog" });
    // The commands hold this pointer, so the sessions object must outlive their registration.
    auto* all = &sessions;
    commands.add ("strumDialog", "Strum...", CommandKeys::ctrlOf ("strum"), [all] (const RollContext& c, const juce::KeyPress&) {
        open (*all, c);
        return true;
    });
    commands.add ("strum", "Strum", CommandKeys::ofAction ("strum"), [all] (const RollContext& c, const juce::KeyPress&) {
        // A visible strum dialog takes precedence and is only brought forward, so the key does not
        // strum again underneath an open preview.
        if (auto* dialog = openDialog (*all); dialog != nullptr && dialog->isVisible())
        {
            dialog->toFront (true);
            return true;
        }
        if (! reapplyStrum (c))
            open (*all, c);
        return true;
    });
}
} // namespace glimmerkey::pianoroll::strumSession
