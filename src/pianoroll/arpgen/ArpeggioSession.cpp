#include "pianoroll/arpgen/ArpeggioSession.h"

#include "dialogs/arp/ArpDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/press/QuickBarActions.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "pianoroll/sessions/ReplacingDialogSession.h"
#include "prefs/Preferences.h"

#include <algorithm>
#include <memory>

namespace glimmerkey::pianoroll::arpeggioSession
{
namespace
{
using NoteList = RollSessions::NoteList;
} // namespace

dialogs::ArpDialog* openDialog (RollSessions& sessions)
{
    return sessions.dialogOf<dialogs::ArpDialog> (kind);
}

dialogs::ArpDialog* open (RollSessions& sessions, const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr || context.state.selection.notes.empty())
        return nullptr;
    // Arpeggiating again while an arpeggio is open keeps the one shown (its own undo step) and
    // starts from it: it is the selection, so it is what the new arpeggio is made of.
    if (auto* shown = openDialog (sessions); shown != nullptr && shown->onApply != nullptr)
        shown->onApply();
    if (context.state.selection.notes.empty())
        return nullptr;
    const auto ids = context.state.selection.notes.toVector();
    const auto* c = &context;

    // What the dialog reports on each change is the arpeggio itself: the notes it made.
    DialogSessionKind<dialogs::ArpDialog, NoteList> arp;
    arp.name = kind;
    // Read from the roll's copy of the notes: a copy of the whole sketch to pick them from would
    // be the opening's peak over a big one.
    arp.takeSnapshot = [c, ids] {
        c->model.syncNotes();
        NoteList notes;
        for (const auto& n : c->model.notes())
            if (std::binary_search (ids.begin(), ids.end(), n.id))
                notes.push_back (n);
        return notes;
    };
    replaceNotesByMade<dialogs::ArpDialog, NoteList> (arp, context, *sequence, context.state.selection.notes,
                                                      [] (const NoteList& made) -> const NoteList& { return made; });
    arp.makeDialog = [c, all = &sessions] (const NoteList& snapshot) {
        auto dialog = std::make_unique<dialogs::ArpDialog> (*c->services.preferences, *c->services.themes);
        const double bar = c->state.time.beatsPerBar();
        dialog->barBeats = bar > 0.0 ? bar : 4.0;
        dialog->setSourceNotes (all->shareSnapshot (kind, snapshot));
        return dialog;
    };
    arp.connect = [] (dialogs::ArpDialog& dialog, const DialogSessionControls<NoteList>& controls) {
        dialog.onPreview = controls.preview;
        dialog.onApply = controls.apply;
        dialog.onCancel = controls.cancel;
    };
    arp.firstPreview = [] (dialogs::ArpDialog& dialog) { dialog.updatePreview(); };
    arp.takesFocus = false; // the roll keeps its keys while the arpeggio is tuned
    arp.baseSize = { 460, 420 };
    arp.place = [] (juce::Rectangle<int> roll, juce::Point<int> size) {
        const int x = (2 * roll.getWidth()) / 3 - size.x / 2;
        return juce::Point<int> (std::min (std::max (x, 10), std::max (roll.getWidth() - size.x - 10, 10)),
                                 std::max ((roll.getHeight() - size.y) / 2, 30));
    };
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (arp));
}

void registerArpeggio (RollSessions& sessions)
{
    auto* all = &sessions;
    sessions.rollContext().registries.folderStates.get<QuickBarActionLinks>().declareRow (6, { "arpeggioDialog" }, { "arpeggioDialog" });
    sessions.rollContext().registries.commands.add ("arpeggioDialog", "Arpeggiate...", CommandKeys::exactly ({}),
                                                    [all] (const RollContext& c, const juce::KeyPress&) {
                                                        open (*all, c);
                                                        return true;
                                                    });
}
} // namespace glimmerkey::pianoroll::arpeggioSession
