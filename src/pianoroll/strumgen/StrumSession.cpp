#include "pianoroll/strumgen/StrumSession.h"

#include "dialogs/strum/StrumDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/keys/RollCommandTable.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll::strumSession
{
namespace
{
using NoteList = RollSessions::NoteList;

std::set<int> idsOf (const NoteList& notes)
{
    std::set<int> ids;
    for (const auto& n : notes)
        ids.insert (n.id);
    return ids;
}
} // namespace

StrumSettings settingsOf (const dialogs::StrumDialog& dialog)
{
    StrumSettings s;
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

dialogs::StrumDialog* open (RollSessions& sessions, const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr || context.state.selection.notes.empty())
        return nullptr;
    context.state.panels.helpShown = false;
    auto* session = sessions.open (kind, *sequence, [&context] { return noteEditSessions::selectedNotes (context); }, {}, true);
    if (session == nullptr)
        return nullptr;
    auto owned = std::make_unique<dialogs::StrumDialog>();
    auto* dialog = owned.get();
    if (context.services.processor != nullptr)
    {
        dialog->tempoBpm = processorTempo (*context.services.processor);
        dialog->updateTimeLabel();
    }
    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    const auto sessionOf = [all, alive, dialog]() -> RollSessions::Session* {
        return alive.expired() ? nullptr : all->findByDialog (dialog);
    };
    const auto computeFor = [] (StrumSettings settings) {
        return [settings] (const NoteList& snapshot) { return strumNotes (snapshot, idsOf (snapshot), settings); };
    };
    dialog->onChange = [all, sessionOf, dialog, computeFor] {
        if (auto* s = sessionOf())
            all->preview (*s, computeFor (settingsOf (*dialog)), true);
    };
    const auto* c = &context;
    dialog->onApply = [all, sessionOf, dialog, computeFor, c] {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        auto& state = c->registries.folderStates.get<StrumGeneratorState>();
        state.last = settingsOf (*dialog);
        state.hasLastStrum = true;
        all->apply (*s, computeFor (state.last));
    };
    dialog->onCancel = [all, sessionOf] {
        if (auto* s = sessionOf())
            all->cancel (*s);
    };
    const float scale = context.services.preferences->uiScaleFactor();
    const auto roll = sessions.rollComponent().getLocalBounds();
    const int w = (int) (480.0f * scale), h = (int) (430.0f * scale);
    dialog->setBounds (std::max (10, roll.getWidth() - w - 20), std::max (30, roll.getHeight() - h - 70), w, h);
    sessions.attachDialog (*session, std::move (owned));
    return dialog;
}

bool reapplyStrum (const RollContext& context)
{
    auto& state = context.registries.folderStates.get<StrumGeneratorState>();
    if (! state.hasLastStrum)
        return false;
    if (context.state.selection.notes.empty())
        return true;
    if (state.last.direction != 0 && state.last.direction != 1)
        state.last.seed = juce::Random::getSystemRandom().nextInt();
    const auto selected = noteEditSessions::selectedNotes (context);
    const auto moved = strumNotes (selected, idsOf (selected), state.last);
    keyedits::asOneStep (context, [&moved] (model::NoteSequence& sequence) {
        sequence.replaceNotes (moved);
        return ! moved.empty();
    });
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}

void registerStrum (RollSessions& sessions)
{
    auto& commands = sessions.rollContext().registries.commands;
    auto* all = &sessions;
    commands.add ("strumDialog", "Strum...", CommandKeys::ctrlOf ("strum"), [all] (const RollContext& c, const juce::KeyPress&) {
        open (*all, c);
        return true;
    });
    commands.add ("strum", "Strum", CommandKeys::ofAction ("strum"), [all] (const RollContext& c, const juce::KeyPress&) {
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
