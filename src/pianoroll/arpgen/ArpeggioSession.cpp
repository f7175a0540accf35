#include "pianoroll/arpgen/ArpeggioSession.h"

#include "dialogs/arp/ArpDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/sessions/NoteReplacement.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/keys/RollCommandTable.h"
#include "prefs/Preferences.h"

#include <memory>

namespace glimmerkey::pianoroll::arpeggioSession
{
namespace
{
using NoteList = RollSessions::NoteList;

/** What one arpeggio session keeps beside its snapshot (the source notes). */
struct Live
{
    NoteReplacement replacement;
    NoteIdSet savedSelection;
};

void selectGenerated (const RollContext& context, const Live& live)
{
    auto& sel = context.state.selection;
    sel.clear();
    const auto& made = live.replacement.madeOrder;
    for (const int id : made)
        sel.notes.insert (id);
    sel.primaryId = made.empty() ? -1 : made.front();
}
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
    auto live = std::make_shared<Live>();
    live->savedSelection = context.state.selection.notes;
    const auto ids = context.state.selection.notes.toVector();
    RollSessions::SideChanges side;
    side.takeBack = [sequence, live] { live->replacement.takeBack (*sequence); };
    side.putBack = [sequence, live] { live->replacement.swapIn (*sequence); };
    auto* session = sessions.open (
        kind, *sequence,
        [sequence, ids] {
            NoteList notes;
            for (const auto& n : sequence->copyNotes())
                if (std::binary_search (ids.begin(), ids.end(), n.id))
                    notes.push_back (n);
            return notes;
        },
        [side] { return side; }, true);
    if (session == nullptr)
        return nullptr;
    std::set<int> sourceIds;
    for (const auto& n : session->edit.snapshot())
        sourceIds.insert (n.id);
    live->replacement.takeSources (*sequence, sourceIds);

    auto owned = std::make_unique<dialogs::ArpDialog>();
    auto* dialog = owned.get();
    const double bar = context.state.time.beatsPerBar();
    dialog->barBeats = bar > 0.0 ? bar : 4.0;
    dialog->sourceNotes = session->edit.snapshot();

    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    const auto sessionOf = [all, alive, dialog]() -> RollSessions::Session* {
        return alive.expired() ? nullptr : all->findByDialog (dialog);
    };
    const auto* c = &context;
    dialog->onPreview = [sessionOf, live, sequence, c] (std::vector<model::NoteData> generated) {
        if (sessionOf() == nullptr)
            return;
        // The sources go out and the new notes come in, as one publish and no undo step.
        live->replacement.show (*sequence, generated);
        selectGenerated (*c, *live);
        c->model.syncNotes();
        c->host.repaintRoll();
    };
    dialog->onApply = [all, sessionOf, live, sequence, c] {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        all->apply (*s, {}, [sequence, live] { live->replacement.swapIn (*sequence); });
        selectGenerated (*c, *live);
        c->model.syncNotes();
        c->host.repaintRoll();
    };
    dialog->onCancel = [all, sessionOf, live, c] {
        auto* s = sessionOf();
        if (s == nullptr)
            return;
        all->cancel (*s);
        auto& sel = c->state.selection;
        sel.clear();
        sel.notes = live->savedSelection;
        sel.primaryId = live->savedSelection.empty() ? -1 : *live->savedSelection.begin();
        c->model.syncNotes();
        c->host.repaintRoll();
    };

    const float scale = context.services.preferences->uiScaleFactor();
    const auto roll = sessions.rollComponent().getLocalBounds();
    const int w = (int) (460.0f * scale), h = (int) (420.0f * scale);
    int x = (2 * roll.getWidth()) / 3 - w / 2;
    x = std::min (std::max (x, 10), std::max (roll.getWidth() - w - 10, 10));
    const int y = std::max ((roll.getHeight() - h) / 2, 30);
    dialog->setBounds (x, y, w, h);
    sessions.attachDialog (*session, std::move (owned));
    dialog->updatePreview();
    return dialog;
}

void registerArpeggio (RollSessions& sessions)
{
    auto* all = &sessions;
    sessions.rollContext().registries.commands.add ("arpeggioDialog", "Arpeggiate...", CommandKeys::exactly ({}),
                                                    [all] (const RollContext& c, const juce::KeyPress&) {
                                                        open (*all, c);
                                                        return true;
                                                    });
}
} // namespace glimmerkey::pianoroll::arpeggioSession
