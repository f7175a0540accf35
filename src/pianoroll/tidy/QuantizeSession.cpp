#include "pianoroll/tidy/QuantizeSession.h"

#include "dialogs/tidy/QuantizeDialog.h"
#include "model/EditTransaction.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "pianoroll/sessions/NoteEditSessions.h"
#include "pianoroll/tidy/TidyState.h"

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <set>

namespace glimmerkey::pianoroll::quantizeSession
{
namespace
{
using dialogs::QuantizeDialog;
using engines::QuantizeSettings;
using NoteList = RollSessions::NoteList;

engines::QuantizeResult quantizeForSession (const RollContext& context, const NoteList& notes, const QuantizeSettings& settings)
{
    return engines::quantizeNotes (notes, settings, tempoOf (context), seedOf (notes));
}

/** The points of the shown CC lane inside each moved note's span (as it was before), moved by
    that note's start shift; a point inside several spans goes with the first note of the result. */
bool carriesLanePoints (const RollContext& context)
{
    const auto& lanes = context.registries.folderStates.get<LanesState>();
    const auto& panel = context.state.panels.expression;
    return lanes.ccLockToNotes && panel.laneKind == 4 && panel.laneId >= 0;
}

void carryLockedLanePoints (const RollContext& context, model::NoteSequence& sequence, const NoteList& input,
                            const engines::QuantizeResult& result)
{
    if (! carriesLanePoints (context))
        return;
    const auto& panel = context.state.panels.expression;
    std::map<int, const model::NoteData*> before;
    for (const auto& n : input)
        before[n.id] = &n;
    std::set<int> claimed;
    std::map<double, std::vector<model::CCLanePointRef>> byShift;
    for (std::size_t i = 0; i < result.notes.size() && i < result.startShifts.size(); ++i)
    {
        const double shift = result.startShifts[i];
        const auto found = before.find (result.notes[i].id);
        if (std::abs (shift) < 1.0e-9 || found == before.end())
            continue;
        const auto& old = *found->second;
        for (const auto& ref : sequence.findCCLanePointsInRange (panel.laneId, old.startBeat, old.startBeat + old.lengthBeats))
            if (claimed.insert (ref.index).second)
                byShift[shift].push_back (ref);
    }
    for (const auto& [shift, refs] : byShift)
        sequence.moveCCLanePointsInTime (panel.laneId, refs, 0.0, shift);
}

/** The grids the last preview used (Auto picks them). */
struct QuantizeInferredGrids
{
    int start = 4, end = 4;
};
} // namespace

std::uint32_t seedOf (const NoteList& notes) noexcept
{
    std::uint32_t hash = 2166136261u;
    for (const auto& n : notes)
    {
        hash ^= (std::uint32_t) n.id;
        hash *= 16777619u;
    }
    return hash;
}

double tempoOf (const RollContext& context)
{
    if (context.services.processor == nullptr)
        return 120.0;
    const double bpm = processorTempo (*context.services.processor);
    return bpm > 0.0 ? bpm : 120.0;
}

QuantizeDialog* openDialog (const RollSessions& sessions)
{
    auto* session = sessions.find (noteEditSessions::quantizeKind);
    return session != nullptr ? dynamic_cast<QuantizeDialog*> (session->dialog.get()) : nullptr;
}

QuantizeDialog* open (RollSessions& sessions, const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    const auto* c = &context;
    auto grids = std::make_shared<QuantizeInferredGrids>();

    DialogSessionKind<QuantizeDialog> kind;
    // Every note of the snapshot comes back from the engine, so nothing needs restoring first.
    kind.restoreBeforePreview = false;
    kind.name = noteEditSessions::quantizeKind;
    noteEditSessions::snapshotSelectedNotes (kind, sessions, context);
    kind.compute = [c, grids] (const NoteList& snapshot, const QuantizeSettings& settings) {
        auto result = quantizeForSession (*c, snapshot, settings);
        grids->start = result.startGridUsed;
        grids->end = result.endGridUsed;
        return std::move (result.notes);
    };
    // A preview copies only the notes it moves, each straight into the cell the sketch takes
    // over, and gives a note it leaves its cell at opening back: a list of the whole result, a
    // block of every selected note and a copy of each one's curves, was what opening the dialog
    // over a big selection near the address-space cap waited for.
    kind.computeChanged = [c, grids] (const NoteList& snapshot, const QuantizeSettings& settings, EditSession::ChangedNotes& changed) {
        auto placement = engines::placeQuantizedNotes (snapshot, settings, tempoOf (*c));
        grids->start = placement.startGridUsed;
        grids->end = placement.endGridUsed;
        changed.made.resize (snapshot.size());
        for (std::size_t j = 0; j < snapshot.size(); ++j)
            if (! placement.leaves (snapshot, j))
            {
                auto note = std::make_shared<model::NoteData> (snapshot[placement.order[j]]);
                placement.place (*note, j);
                changed.made[j] = std::move (note);
            }
        changed.order = std::move (placement.order);
    };
    kind.makeDialog = [c] (const NoteList&) {
        auto dialog = std::make_unique<QuantizeDialog> (*c->services.preferences, *c->services.themes);
        const auto& tidy = c->registries.folderStates.get<TidyState>();
        if (tidy.hasLastQuantize)
            dialog->settings = tidy.lastQuantize;
        // Humanizing never carries over into a new dialog.
        dialog->settings.enabled = true;
        dialog->settings.swing = 0.0f;
        dialog->settings.humanize = false;
        return dialog;
    };
    kind.rememberSettings = [c] (const QuantizeSettings& settings) {
        auto& tidy = c->registries.folderStates.get<TidyState>();
        tidy.lastQuantize = settings;
        tidy.hasLastQuantize = true;
    };
    kind.alsoInApplyStep = [c, sequence, all = &sessions] (const QuantizeSettings& settings) {
        // The lane points need the result's start shifts: without them nothing is quantized again.
        if (! carriesLanePoints (*c))
            return;
        if (auto* s = all->find (noteEditSessions::quantizeKind))
            carryLockedLanePoints (*c, *sequence, s->edit.snapshot(), quantizeForSession (*c, s->edit.snapshot(), settings));
    };
    const float k = QuantizeDialog::scaleFactor (*context.services.preferences);
    kind.baseSize = { 568, 300 };
    kind.place = lowerMiddle;
    // The preview's grids reach the dialog after each preview, so its ring shows what Auto picked.
    kind.connect = [grids] (QuantizeDialog& dialog, const DialogSessionControls<QuantizeSettings>& controls) {
        dialog.onChange = [preview = controls.preview, grids, &dialog] (const QuantizeSettings& settings) {
            preview (settings);
            if (dialog.inferredStartGrid == grids->start && dialog.inferredEndGrid == grids->end)
                return;
            dialog.inferredStartGrid = grids->start;
            dialog.inferredEndGrid = grids->end;
            dialog.repaint();
        };
        dialog.onApply = controls.apply;
        dialog.onCancel = controls.cancel;
    };
    kind.firstPreview = [] (QuantizeDialog& dialog) { dialog.onChange (dialog.settings); };
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(), k, std::move (kind));
}

void commit (const RollContext& context, NoteList notes, const QuantizeSettings& settings)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr || notes.empty())
        return;
    // The notes as they were are kept only for carrying lane points by their old spans.
    const NoteList before = carriesLanePoints (context) ? notes : NoteList {};
    const auto seed = seedOf (notes);
    const auto result = engines::quantizeNotes (std::move (notes), settings, tempoOf (context), seed);
    {
        model::NoteSequence::BatchScope batch (*sequence);
        model::EditTransaction step (*sequence);
        sequence->replaceNotes (result.notes);
        carryLockedLanePoints (context, *sequence, before, result);
        step.commit();
    }
    context.model.syncNotes();
    context.host.repaintRoll();
}

void repeat (RollSessions& sessions, const RollContext& context)
{
    if (auto* dialog = openDialog (sessions))
    {
        if (dialog->onApply)
            dialog->onApply();
        return;
    }
    if (context.state.selection.notes.empty())
        return;
    const auto& tidy = context.registries.folderStates.get<TidyState>();
    if (! tidy.hasLastQuantize)
    {
        open (sessions, context);
        return;
    }
    commit (context, noteEditSessions::selectedNotes (context), tidy.lastQuantize);
}
} // namespace glimmerkey::pianoroll::quantizeSession
