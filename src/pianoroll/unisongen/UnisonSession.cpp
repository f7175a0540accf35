#include "pianoroll/unisongen/UnisonSession.h"

#include "dialogs/engines/UnisonVoices.h"
#include "dialogs/unison/UnisonDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/keys/RollCommandTable.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/sessions/NoteReplacement.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll::unisonSession
{
namespace
{
using NoteList = RollSessions::NoteList;

void selectIds (const RollContext& context, const std::vector<int>& ids)
{
    auto& sel = context.state.selection;
    sel.clear();
    for (const int id : ids)
        sel.notes.insert (id);
    sel.primaryId = ids.empty() ? -1 : ids.front();
}
} // namespace

dialogs::UnisonDialog* openDialog (RollSessions& sessions)
{
    return sessions.dialogOf<dialogs::UnisonDialog> (kind);
}

dialogs::UnisonDialog* open (RollSessions& sessions, const RollContext& context)
{
    if (auto* already = openDialog (sessions))
    {
        already->toFront (true);
        return already;
    }
    auto* sequence = context.model.model();
    const auto& selection = context.state.selection;
    int noteId = selection.primaryId;
    if (noteId < 0 && ! selection.notes.empty())
        noteId = *selection.notes.begin();
    if (sequence == nullptr || noteId < 0 || ! sequence->findNote (noteId))
        return nullptr;

    auto replacement = std::make_shared<NoteReplacement>();
    RollSessions::SideChanges side;
    side.takeBack = [sequence, replacement] { replacement->takeBack (*sequence); };
    side.putBack = [sequence, replacement] { replacement->swapIn (*sequence); };
    auto* session = sessions.open (
        kind, *sequence,
        [sequence, noteId] {
            NoteList notes;
            if (auto n = sequence->findNote (noteId))
                notes.push_back (*n);
            return notes;
        },
        [side] { return side; }, true);
    if (session == nullptr)
        return nullptr;
    replacement->takeSources (*sequence, { noteId });

    auto owned = std::make_unique<dialogs::UnisonDialog>();
    auto* dialog = owned.get();
    dialog->note = session->edit.snapshot().front();
    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    const auto sessionOf = [all, alive, dialog]() -> RollSessions::Session* {
        return alive.expired() ? nullptr : all->findByDialog (dialog);
    };
    const auto* c = &context;
    dialog->onChange = [sessionOf, replacement, sequence, c] (std::vector<model::NoteData> voices) {
        if (sessionOf() == nullptr)
            return;
        replacement->show (*sequence, voices);
        selectIds (*c, replacement->madeOrder);
        c->model.syncNotes();
        c->host.repaintRoll();
    };
    dialog->onApply = [all, sessionOf, replacement, sequence, dialog, c] {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        auto& state = c->registries.folderStates.get<UnisonGeneratorState>();
        state.voices = dialog->voices();
        state.detuneSemitones = dialog->detuneSemitones();
        state.depth = dialog->curveCanvas.points;
        state.hasLastUnison = true;
        all->apply (*s, {}, [sequence, replacement] { replacement->swapIn (*sequence); });
        selectIds (*c, replacement->madeOrder);
        c->model.syncNotes();
        c->host.repaintRoll();
    };
    dialog->onCancel = [all, sessionOf, noteId, c] {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        all->cancel (*s);
        selectIds (*c, { noteId });
        c->model.syncNotes();
        c->host.repaintRoll();
    };

    const float scale = context.services.preferences->uiScaleFactor();
    const auto roll = sessions.rollComponent().getLocalBounds();
    const int w = (int) (420.0f * scale), h = (int) (352.0f * scale);
    dialog->setBounds (std::max (10, roll.getWidth() - w - 20), std::max (30, roll.getHeight() - h - 70), w, h);
    sessions.attachDialog (*session, std::move (owned));
    dialog->notifyChanged();
    return dialog;
}

bool repeatUnison (const RollContext& context)
{
    const auto& state = context.registries.folderStates.get<UnisonGeneratorState>();
    if (! state.hasLastUnison)
        return false;
    const auto selected = noteEditSessions::selectedNotes (context);
    if (selected.empty())
        return true;
    std::set<int> sources;
    NoteList voices;
    for (const auto& n : selected)
    {
        sources.insert (n.id);
        for (auto& v : dialogs::buildUnisonVoices (n, state.voices, state.detuneSemitones, state.depth))
            voices.push_back (std::move (v));
    }
    std::set<int> made;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        made = sequence.replaceNotesWithNew (sources, voices);
        return true;
    });
    selectIds (context, { made.begin(), made.end() });
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}

void registerUnison (RollSessions& sessions)
{
    auto& commands = sessions.rollContext().registries.commands;
    auto* all = &sessions;
    // The unison key opens the dialog; the quick-action bar's UNISON button repeats the last one.
    commands.add ("unison", "Unison...", CommandKeys::ofAction ("unison"), [all] (const RollContext& c, const juce::KeyPress&) {
        open (*all, c);
        return true;
    });
    commands.add ("quickUnison", "Quick Unison", CommandKeys::exactly ({}), [all] (const RollContext& c, const juce::KeyPress&) {
        if (auto* dialog = openDialog (*all); dialog != nullptr && dialog->isVisible())
        {
            dialog->toFront (true);
            return true;
        }
        if (c.state.selection.notes.empty() && c.state.selection.primaryId >= 0)
            c.state.selection.notes.insert (c.state.selection.primaryId);
        if (! repeatUnison (c))
            open (*all, c);
        return true;
    });
}
} // namespace glimmerkey::pianoroll::unisonSession
