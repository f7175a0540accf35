#include "pianoroll/joingen/JoinSettingsSession.h"

#include "dialogs/join/JoinSettingsDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/RollCommandTable.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "prefs/Preferences.h"

#include <algorithm>
#include <memory>
#include <set>

namespace glimmerkey::pianoroll::joinSettingsSession
{
namespace
{
/** The notes as they were at opening and the ids of the notes the shown join created. */
struct JoinPreview
{
    std::vector<model::NoteData> originals;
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
    auto notes = preview.originals;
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
    std::set<int> originalIds;
    for (const auto& n : preview.originals)
        originalIds.insert (n.id);
    std::vector<model::NoteData> list;
    for (auto& n : sequence.copyNotes())
        if (preview.previewIds.count (n.id) == 0 && originalIds.count (n.id) == 0)
            list.push_back (std::move (n));
    list.insert (list.end(), preview.originals.begin(), preview.originals.end());
    sequence.replaceAllNotes (std::move (list));
    preview.previewIds.clear();
    join::selectJoined (context.state.selection, idsOf (preview.originals));
}

/** Shows the join of the notes of the opening (which must be back in the sequence): no undo step. */
void showPreview (const RollContext& context, model::NoteSequence& sequence, JoinPreview& preview)
{
    if (! preview.active || preview.originals.size() < 2)
        return;
    std::vector<int> result;
    {
        model::NoteSequence::BatchScope batch (sequence);
        result = joinOriginals (context, sequence, preview);
    }
    const auto originals = idsOf (preview.originals);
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
    // An open panel is cancelled first (its join taken back), so the snapshot is taken after it.
    auto* session = sessions.open (
        kind, *sequence,
        [&context, preview] {
            preview->originals = noteEditSessions::selectedNotes (context);
            preview->active = preview->originals.size() >= 2;
            return preview->originals;
        },
        [c, target, preview] {
            RollSessions::SideChanges side;
            side.takeBack = [c, target, preview] { revertPreview (*c, *target, *preview); };
            side.putBack = [c, target, preview] { showPreview (*c, *target, *preview); };
            return side;
        });
    if (session == nullptr)
        return nullptr;

    auto& settings = settingsOf (context);
    auto owned = std::make_unique<dialogs::JoinSettingsDialog>();
    auto* dialog = owned.get();
    dialog->canApply = selection.notes.size() > 1;
    dialog->smartVoices = settings.splitVoices;
    dialog->randomize = settings.randomize;
    dialog->minIndex = dialogs::JoinSettingsDialog::nearestTransitionIndex (settings.randomMin);
    dialog->maxIndex = std::max (dialog->minIndex, dialogs::JoinSettingsDialog::nearestTransitionIndex (settings.randomMax));
    dialog->minLength = dialogs::JoinSettingsDialog::transitionValue (dialog->minIndex);
    dialog->maxLength = dialogs::JoinSettingsDialog::transitionValue (dialog->maxIndex);
    dialog->transitionLength = &settings.transitionBeats;
    settings.seed = (std::uint32_t) juce::Random::getSystemRandom().nextInt();

    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    const auto sessionOf = [all, alive, dialog]() -> RollSessions::Session* {
        return alive.expired() ? nullptr : all->findByDialog (dialog);
    };
    dialog->onReseed = [c] { settingsOf (*c).seed = (std::uint32_t) juce::Random::getSystemRandom().nextInt(); };
    dialog->onChange = [c, target, preview, dialog, sessionOf] {
        if (sessionOf() == nullptr)
            return;
        copySettings (*dialog, settingsOf (*c));
        if (! preview->active)
            return;
        {
            model::NoteSequence::BatchScope batch (*target);
            revertPreview (*c, *target, *preview);
            showPreview (*c, *target, *preview);
        }
        refresh (*c);
    };
    dialog->onApply = [all, c, target, preview, dialog, sessionOf] {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        copySettings (*dialog, settingsOf (*c));
        // The sessions step aside first (this one takes its join back), so the step's "before"
        // holds the notes of the opening and the join is its only change.
        all->apply (*s, nullptr, [c, target, preview] {
            if (! preview->active)
                return;
            preview->active = false;
            joinOriginals (*c, *target, *preview);
        });
        refresh (*c);
    };
    dialog->onCancel = [all, c, dialog, sessionOf] {
        if (auto* s = sessionOf())
        {
            copySettings (*dialog, settingsOf (*c));
            all->cancel (*s);
        }
    };

    const float scale = context.services.preferences->uiScaleFactor();
    const auto roll = sessions.rollComponent().getLocalBounds();
    const int w = (int) (420.0f * scale), h = (int) (300.0f * scale);
    dialog->setBounds (std::max (10, roll.getWidth() - w - 20), std::max (30, roll.getHeight() - h - 70), w, h);
    sessions.attachDialog (*session, std::move (owned));

    if (preview->active)
    {
        copySettings (*dialog, settings);
        showPreview (context, *sequence, *preview);
    }
    refresh (context);
    return dialog;
}

void registerJoinSettings (RollSessions& sessions)
{
    auto* all = &sessions;
    sessions.rollContext().registries.commands.add ("joinSettings", "Join Settings...", CommandKeys::ctrlOf ("quickJoin"),
                                                    [all] (const RollContext& c, const juce::KeyPress&) {
                                                        open (*all, c);
                                                        return true;
                                                    });
}
} // namespace glimmerkey::pianoroll::joinSettingsSession
