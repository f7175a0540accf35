#include "pianoroll/unisongen/UnisonSession.h"

#include "engines/UnisonVoices.h"
#include "dialogs/unison/UnisonDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/NoteCountLimit.h"
#include "pianoroll/core/OutOfMemoryRefusal.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/KeyEdits.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/press/QuickBarActions.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/sessions/ReplacingDialogSession.h"
#include "prefs/Preferences.h"

namespace glimmerkey::pianoroll::unisonSession
{
namespace
{
using NoteList = RollSessions::NoteList;

/** What the dialog shows: the voices' count, detune and depth, and the voices it built. */
struct UnisonChoice
{
    int voices = 3;
    double detuneSemitones = 2.0;
    std::vector<model::PitchPoint> depth;
    NoteList made;
};

UnisonChoice choiceOf (const dialogs::UnisonDialog& dialog, NoteList made)
{
    return { dialog.voices(), dialog.detuneSemitones(), dialog.curveCanvas.points, std::move (made) };
}
} // namespace

dialogs::UnisonDialog* openDialog (RollSessions& sessions)
{
    return sessions.dialogOf<dialogs::UnisonDialog> (kind);
}

bool isDialogOpen (const RollContext& context)
{
    if (auto* roll = context.hooks.rollComponent())
        for (auto* child : roll->getChildren())
            if (dynamic_cast<const dialogs::UnisonDialog*> (child) != nullptr)
                return true;
    return false;
}

dialogs::UnisonDialog* open (RollSessions& sessions, const RollContext& context)
{
    if (auto* already = openDialog (sessions))
    {
        already->toFront (true);
        return already;
    }
    auto* sequence = context.model.model();
    // The primary note (the one the user last picked), else the lowest selected one. A primary
    // whose note has gone gives way to the selection. Looked up in the roll's copy, brought up to
    // date, whose index of ids is there already: the sequence's own look-up by id builds an index
    // of every note of the sketch after each edit, for the one note the dialog opens on.
    context.model.syncNotes();
    const auto& selection = context.state.selection;
    const auto isNote = [&context] (int id) { return id >= 0 && context.model.notes().findById (id) != nullptr; };
    int noteId = selection.primaryId;
    if (sequence == nullptr || ! isNote (noteId))
        noteId = ! selection.notes.empty() ? *selection.notes.begin() : -1;
    if (sequence == nullptr || ! isNote (noteId))
        return nullptr;

    const auto* c = &context;

    DialogSessionKind<dialogs::UnisonDialog, UnisonChoice> unison;
    unison.name = kind;
    unison.takeSnapshot = [c, noteId] {
        c->model.syncNotes();
        NoteList notes;
        if (const auto* n = c->model.notes().findById (noteId))
            notes.push_back (*n);
        return notes;
    };
    replaceNotesByMade<dialogs::UnisonDialog, UnisonChoice> (unison, context, *sequence, { noteId },
                                                             [] (const UnisonChoice& choice) -> const NoteList& { return choice.made; });
    unison.makeDialog = [c] (const NoteList& snapshot) {
        auto dialog = std::make_unique<dialogs::UnisonDialog> (*c->services.preferences, *c->services.themes, *c->services.shortcuts);
        dialog->note = snapshot.front();
        return dialog;
    };
    unison.settingsOf = [] (const dialogs::UnisonDialog& dialog) {
        return choiceOf (dialog, engines::buildUnisonVoices (dialog.note, dialog.voices(), dialog.detuneSemitones(),
                                                             dialog.curveCanvas.points));
    };
    unison.connect = [c] (dialogs::UnisonDialog& dialog, const DialogSessionControls<UnisonChoice>& controls) {
        // A change comes from the dialog's controls, outside the roll's input: the choice made of
        // it is refused for lack of memory as its preview is.
        dialog.onChange = [c, preview = controls.preview, &dialog] (NoteList made) {
            outOfMemory::refusing (*c, [&] {
                preview (choiceOf (dialog, std::move (made)));
                return true;
            });
        };
        dialog.onApply = controls.apply;
        dialog.onCancel = controls.cancel;
    };
    unison.firstPreview = [] (dialogs::UnisonDialog& dialog) { dialog.notifyChanged(); };
    unison.rememberSettings = [c] (const UnisonChoice& choice) {
        auto& state = c->registries.folderStates.get<UnisonGeneratorState>();
        state.voices = choice.voices;
        state.detuneSemitones = choice.detuneSemitones;
        state.depth = choice.depth;
        state.hasLastUnison = true;
    };
    unison.baseSize = { 420, 352 };
    unison.place = nearBottomRight;
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (unison));
}

bool repeatUnison (const RollContext& context)
{
    const auto& state = context.registries.folderStates.get<UnisonGeneratorState>();
    if (! state.hasLastUnison)
        return false;
    const auto selected = noteEditSessions::selectedNotes (context);
    if (selected.empty())
        return true;
    // Each note becomes its voices: asked before any is made, as the quick action pressed again
    // and again multiplies the notes.
    const std::size_t voicesEach = state.voices >= 2 && state.detuneSemitones >= 0.0001 ? (std::size_t) state.voices : 1;
    if (! noteLimit::allows (context, noteLimit::notesAfter (context, selected.size(), selected.size() * voicesEach)))
        return true;
    std::set<int> sources;
    NoteList voices;
    for (const auto& n : selected)
    {
        sources.insert (n.id);
        for (auto& v : engines::buildUnisonVoices (n, state.voices, state.detuneSemitones, state.depth))
            voices.push_back (std::move (v));
    }
    std::set<int> made;
    keyedits::asOneStep (context, [&] (model::NoteSequence& sequence) {
        made = sequence.replaceNotesWithNew (sources, voices);
        return true;
    });
    selectNotesInOrder (context.state.selection, { made.begin(), made.end() });
    context.model.syncNotes();
    context.host.repaintRoll();
    return true;
}

void registerUnison (RollSessions& sessions)
{
    auto& commands = sessions.rollContext().registries.commands;
    sessions.rollContext().registries.folderStates.get<QuickBarActionLinks>().declareRow (5, { "quickUnison", "unison" }, { "unison" });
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
