#include "pianoroll/joingen/JoinSettingsSession.h"

#include "dialogs/join/JoinSettingsDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/press/QuickBarActions.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/sessions/NoteReplacement.h"
#include "prefs/Preferences.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll::joinSettingsSession
{
namespace
{
/** The notes as they were at opening and the ids of the notes the shown join created. */
struct JoinPreview
{
    /** The session's snapshot itself, shared: a list of the preview's own beside it would hold
        every selected note twice while the panel is open. */
    std::shared_ptr<const std::vector<model::NoteData>> originals = std::make_shared<const std::vector<model::NoteData>>();
    /** The notes of the opening where they were, held in the sequence's own cells (not
        copied), so that taking the join back puts each where it was. */
    std::vector<PlacedNote> places;
    std::set<int> previewIds;
    bool active = false;
};

join::JoinSettings& settingsOf (const RollContext& context)
{
    return context.registries.folderStates.get<JoinState>().settings;
}

void copySettings (const dialogs::JoinSettingsDialog& dialog, join::JoinSettings& settings)
{
    settings.randomize = dialog.randomize;
    settings.randomMin = dialog.minLength;
    settings.randomMax = dialog.maxLength;
    settings.splitVoices = dialog.smartVoices;
}

std::vector<int> idsOf (const std::vector<model::NoteData>& notes)
{
    std::vector<int> ids;
    for (const auto& n : notes)
        ids.push_back (n.id);
    return ids;
}

/** Joins the notes of the opening (back in the sequence) and selects the result; no undo step of
    its own. */
std::vector<int> joinOriginals (const RollContext& context, model::NoteSequence& sequence, const JoinPreview& preview)
{
    auto notes = *preview.originals;
    join::sortForJoin (notes);
    const auto result = join::joinInto (sequence, notes, settingsOf (context));
    join::selectJoined (context.state.selection, result);
    return result;
}

/** Takes the shown join back: the notes it created leave and the notes of the opening return with
    their ids, selected. */
void revertPreview (const RollContext& context, model::NoteSequence& sequence, JoinPreview& preview)
{
    if (! preview.active)
        return;
    // The join's notes leave and the notes of the opening go back each after the note it
    // followed, from the sequence's own cells: only they are copied, and the sketch's order is
    // as it was (a copy of every note of the sketch, written back whole with the notes of the
    // opening at its end, was the cost of each change of the panel over a big one).
    auto shown = preview.previewIds;
    for (const auto& placed : preview.places)
        shown.insert (placed.note->id);
    model::NoteSequence::BatchScope batch (sequence);
    sequence.removeNotes (shown);
    putBack (sequence, preview.places);
    preview.previewIds.clear();
    join::selectJoined (context.state.selection, idsOf (*preview.originals));
}

/** Shows the join of the notes of the opening (which must be back in the sequence): no undo step. */
void showPreview (const RollContext& context, model::NoteSequence& sequence, JoinPreview& preview)
{
    if (! preview.active || preview.originals->size() < 2)
        return;
    std::vector<int> result;
    {
        model::NoteSequence::BatchScope batch (sequence);
        result = joinOriginals (context, sequence, preview);
    }
    const auto originals = idsOf (*preview.originals);
    for (int id : result)
        if (std::find (originals.begin(), originals.end(), id) == originals.end())
            preview.previewIds.insert (id);
}

void refresh (const RollContext& context)
{
    context.model.syncNotes();
    context.host.repaintRoll();
}
} // namespace

dialogs::JoinSettingsDialog* openDialog (RollSessions& sessions)
{
    return sessions.dialogOf<dialogs::JoinSettingsDialog> (kind);
}

dialogs::JoinSettingsDialog* open (RollSessions& sessions, const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    context.state.panels.helpShown = false;
    auto& selection = context.state.selection;
    if (selection.notes.empty() && selection.primaryId >= 0)
        selection.notes.insert (selection.primaryId);

    auto preview = std::make_shared<JoinPreview>();
    const auto* c = &context;
    auto* target = sequence;

    DialogSessionKind<dialogs::JoinSettingsDialog, join::JoinSettings> joinKind;
    joinKind.name = kind;
    joinKind.needsNotes = false;
    // An open panel is cancelled first (its join taken back), so the snapshot is taken after it.
    joinKind.takeSnapshot = [c] { return noteEditSessions::selectedNotes (*c); };
    joinKind.opened = [all = &sessions, target, preview] (const std::vector<model::NoteData>& snapshot) {
        preview->originals = all->shareSnapshot (kind, snapshot);
        preview->active = preview->originals->size() >= 2;
        if (! preview->active)
            return;
        std::set<int> ids;
        for (const auto& n : snapshot)
            ids.insert (n.id);
        preview->places = placedNotes (*target, ids);
    };
    joinKind.side = [c, target, preview] {
        RollSessions::SideChanges side;
        side.takeBack = [c, target, preview] { revertPreview (*c, *target, *preview); };
        side.putBack = [c, target, preview] { showPreview (*c, *target, *preview); };
        return side;
    };
    joinKind.makeDialog = [c] (const std::vector<model::NoteData>&) {
        auto& settings = settingsOf (*c);
        auto dialog = std::make_unique<dialogs::JoinSettingsDialog> (*c->services.preferences, *c->services.themes, *c->services.shortcuts);
        dialog->canApply = c->state.selection.notes.size() > 1;
        dialog->smartVoices = settings.splitVoices;
        dialog->randomize = settings.randomize;
        dialog->minIndex = dialogs::JoinSettingsDialog::nearestTransitionIndex (settings.randomMin);
        dialog->maxIndex = std::max (dialog->minIndex, dialogs::JoinSettingsDialog::nearestTransitionIndex (settings.randomMax));
        dialog->minLength = dialogs::JoinSettingsDialog::transitionValue (dialog->minIndex);
        dialog->maxLength = dialogs::JoinSettingsDialog::transitionValue (dialog->maxIndex);
        dialog->transitionLength = &settings.transitionBeats;
        settings.seed = (std::uint32_t) juce::Random::getSystemRandom().nextInt();
        dialog->onReseed = [c] { settingsOf (*c).seed = (std::uint32_t) juce::Random::getSystemRandom().nextInt(); };
        return dialog;
    };
    joinKind.settingsOf = [c] (const dialogs::JoinSettingsDialog& dialog) {
        auto settings = settingsOf (*c);
        copySettings (dialog, settings);
        return settings;
    };
    joinKind.connect = [c] (dialogs::JoinSettingsDialog& dialog, const DialogSessionControls<join::JoinSettings>& controls) {
        dialog.onChange = [preview = controls.preview, c, &dialog] {
            auto settings = settingsOf (*c);
            copySettings (dialog, settings);
            preview (settings);
        };
        dialog.onApply = controls.apply;
        dialog.onCancel = controls.cancel;
    };
    // The panel's choices are kept however it closes.
    joinKind.rememberSettings = [c] (const join::JoinSettings& settings) { settingsOf (*c) = settings; };
    joinKind.rememberOnCancel = true;
    joinKind.showPreview = [c, target, preview] (dialogs::JoinSettingsDialog&, const join::JoinSettings& settings) {
        settingsOf (*c) = settings;
        if (! preview->active)
            return;
        model::NoteSequence::BatchScope batch (*target);
        revertPreview (*c, *target, *preview);
        showPreview (*c, *target, *preview);
    };
    // The sessions step aside first (this one takes its join back), so the step's "before" holds
    // the notes of the opening and the join is its only change.
    joinKind.alsoInApplyStep = [c, target, preview] (const join::JoinSettings&) {
        if (! preview->active)
            return;
        preview->active = false;
        joinOriginals (*c, *target, *preview);
    };
    joinKind.firstPreview = [c, target, preview] (dialogs::JoinSettingsDialog& dialog) {
        if (preview->active)
        {
            copySettings (dialog, settingsOf (*c));
            showPreview (*c, *target, *preview);
        }
        refresh (*c);
    };
    joinKind.baseSize = { 420, 300 };
    joinKind.place = nearBottomRight;
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (joinKind));
}

void registerJoinSettings (RollSessions& sessions)
{
    auto* all = &sessions;
    sessions.rollContext().registries.folderStates.get<QuickBarActionLinks>().declareRow (3, { "quickJoin" }, { "joinSettings" });
    sessions.rollContext().registries.commands.add ("joinSettings", "Join Settings...", CommandKeys::ctrlOf ("quickJoin"),
                                                    [all] (const RollContext& c, const juce::KeyPress&) {
                                                        open (*all, c);
                                                        return true;
                                                    });
}
} // namespace glimmerkey::pianoroll::joinSettingsSession
