#include "pianoroll/joingen/JoinSettingsSession.h"

#include "dialogs/join/JoinSettingsDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/NoteIdSet.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/press/QuickBarActions.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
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
/** The notes as they were at opening, read where the sequence holds them, and the join shown. */
struct JoinPreview
{
    /** The notes of the opening where they were, held in the sequence's own cells (not
        copied): every join reads them there, and taking a join back puts each where it was. A
        copy of them beside, and more copies at each join, were most of what opening and changing
        the panel cost over a whole big selection. */
    std::vector<PlacedNote> places;
    /** The same notes in the order every join takes them. */
    join::NoteRefs sorted;
    /** Their ids in list order (what Cancel selects again), and ascending. */
    std::vector<int> ids, sortedIds;
    /** The sequence's cells at opening, and as the shown join left them: while the sequence
        still holds the latter and that join was written over the former, nothing was edited
        beside the panel, and the join is taken back by giving the cells of the opening back, as
        an undo does, copying no note. */
    model::NoteSequence::SharedNoteCells opening, afterShown;
    bool shownOverOpening = false;
    /** The notes of the opening the shown join took out (ascending), and the notes it made. */
    std::vector<int> replacedIds;
    std::set<int> previewIds;
    bool shown = false;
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

/** Takes the places of the selected notes, before anything is shown. */
void takeOpening (JoinPreview& preview, model::NoteSequence& sequence, const NoteIdSet& selected)
{
    preview.opening = sequence.shareNoteCells();
    preview.places = placedNotes (sequence, selected.asSet());
    preview.active = preview.places.size() >= 2;
    preview.sorted.reserve (preview.places.size());
    preview.ids.reserve (preview.places.size());
    for (const auto& placed : preview.places)
    {
        preview.sorted.push_back (placed.note.get());
        preview.ids.push_back (placed.note->id);
    }
    join::sortForJoin (preview.sorted);
    preview.sortedIds = preview.ids;
    std::sort (preview.sortedIds.begin(), preview.sortedIds.end());
}

/** Writes the notes of the opening back over the join shown; the record of that join is left
    as it is. True when the sequence holds its cells of the opening again. */
bool writeOpeningBack (model::NoteSequence& sequence, const JoinPreview& preview)
{
    if (preview.shownOverOpening && sequence.shareNoteCells() == preview.afterShown)
    {
        sequence.restoreNoteCells (preview.opening);
        return true;
    }
    // Something changed beside the panel (an undo, an edit of the joined note): the join's notes
    // leave and the notes of the opening go back each after the note it followed, from the
    // sequence's own cells, and what changed beside stays.
    auto leaving = preview.previewIds;
    leaving.insert (preview.ids.begin(), preview.ids.end());
    model::NoteSequence::BatchScope batch (sequence);
    sequence.removeNotes (leaving);
    putBack (sequence, preview.places);
    return false;
}

/** Takes the shown join back: the notes it created leave and the notes of the opening return with
    their ids, selected. */
void revertPreview (const RollContext& context, model::NoteSequence& sequence, JoinPreview& preview)
{
    if (! preview.active)
        return;
    if (preview.shown)
        writeOpeningBack (sequence, preview);
    preview.previewIds.clear();
    preview.replacedIds.clear();
    preview.shown = preview.shownOverOpening = false;
    preview.afterShown.reset();
    join::selectJoined (context.state.selection, preview.ids);
}

/** Shows the join of the notes of the opening with the roll's settings, in place of the join shown
    (if any): no undo step, one publish. A change whose join takes out the same notes as the one
    shown, with nothing changed beside, only swaps the made notes; otherwise the shown join goes
    back first. Without the memory for it the sequence is left as it was and std::bad_alloc
    thrown, the join shown before still the one taken back. */
void showPreview (const RollContext& context, model::NoteSequence& sequence, JoinPreview& preview)
{
    if (! preview.active)
        return;
    // Worked out before anything is written: a join without the memory for it changes nothing.
    auto plan = join::planJoin (preview.sorted, settingsOf (context));
    const auto before = sequence.shareNoteCells();
    const bool onlySwapMade = preview.shown && before == preview.afterShown && plan.replaced == preview.replacedIds;
    std::vector<int> result;
    bool overOpening = preview.shownOverOpening;
    // A join cut short may have taken the notes out and made only some of its own: the sequence
    // goes back to its cells before the step (which asks for no note), and the preview stays what
    // it was, so that Cancel takes back what is there.
    const auto putBackBefore = [&] {
        try
        {
            sequence.restoreNoteCells (before);
        }
        catch (const std::bad_alloc&)
        {
        }
    };
    try
    {
        model::NoteSequence::BatchScope batch (sequence);
        try
        {
            if (onlySwapMade)
                result = join::writeJoin (sequence, plan, preview.previewIds);
            else
            {
                overOpening = preview.shown ? writeOpeningBack (sequence, preview) : before == preview.opening;
                result = join::writeJoin (sequence, plan, { plan.replaced.begin(), plan.replaced.end() });
            }
        }
        catch (const std::bad_alloc&)
        {
            // Put back inside the batch: its end then publishes the cells before the step, never
            // the half-written join (the player would drop the notes taken out until the next
            // publish).
            putBackBefore();
            throw;
        }
        batch.end();
    }
    catch (const std::bad_alloc&)
    {
        putBackBefore();
        throw;
    }
    preview.shownOverOpening = overOpening;
    preview.replacedIds = std::move (plan.replaced);
    preview.previewIds.clear();
    for (int id : result)
        if (! std::binary_search (preview.sortedIds.begin(), preview.sortedIds.end(), id))
            preview.previewIds.insert (id);
    preview.shown = true;
    preview.afterShown = sequence.shareNoteCells();
    join::selectJoined (context.state.selection, result);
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
    // The panel reads the notes of the opening where the sequence holds them: the session keeps
    // no copy of its own. An open panel is cancelled first (its join taken back), so they are
    // taken after it.
    joinKind.takeSnapshot = [] { return RollSessions::NoteList {}; };
    joinKind.opened = [c, target, preview] (const std::vector<model::NoteData>&) {
        takeOpening (*preview, *target, c->state.selection.notes);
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
        showPreview (*c, *target, *preview);
    };
    // The sessions step aside first (this one takes its join back), so the step's "before" holds
    // the notes of the opening and the join is its only change.
    joinKind.alsoInApplyStep = [c, target, preview] (const join::JoinSettings&) {
        if (! preview->active)
            return;
        const auto result = join::joinInto (*target, preview->sorted, settingsOf (*c));
        join::selectJoined (c->state.selection, result);
        // Once kept, the join is no preview to take back (a refused Apply shows it again).
        preview->active = false;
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
