#include "pianoroll/tidy/GrooveSession.h"

#include "dialogs/tidy/GrooveDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "pianoroll/sessions/NoteEditSessions.h"

#include <cmath>
#include <memory>
#include <set>

namespace glimmerkey::pianoroll::grooveSession
{
namespace
{
using dialogs::GrooveDialog;
using engines::GrooveSettings;
using NoteList = RollSessions::NoteList;

/** What one groove session works from. */
struct GrooveSessionWork
{
    GrooveSettings saved;       ///< the roll's groove at opening
    NoteList baseNotes;         ///< the notes with that groove taken out: their straight positions
    std::set<int> targetIds;    ///< the selection scope's notes
    bool selectionOnly = false;
};

float finiteIn (float v, float lo, float hi, float fallback)
{
    return std::isfinite (v) ? juce::jlimit (lo, hi, v) : fallback;
}
} // namespace

GrooveSettings sanitized (GrooveSettings g)
{
    g.stepsPerBeat = juce::jlimit (1, 64, g.stepsPerBeat);
    g.swing = finiteIn (g.swing, -1.0f, 1.5f, 0.0f);
    g.amount = finiteIn (g.amount, 0.0f, 4.0f, 1.0f);
    g.tighten = finiteIn (g.tighten, 0.0f, 1.0f, 0.0f);
    g.accent = finiteIn (g.accent, -1.0f, 1.0f, 0.0f);
    g.tail = finiteIn (g.tail, -1.0f, 1.0f, 1.0f);
    if (g.stepOffsets.size() > maxGrooveSteps)
        g.stepOffsets.resize (maxGrooveSteps);
    for (auto& o : g.stepOffsets)
        o = finiteIn (o, -4.0f, 4.0f, 0.0f);
    if (! std::isfinite (g.cycleBeats) || g.cycleBeats <= 0.0 || g.cycleBeats > 1024.0)
        g.cycleBeats = 4.0;
    if (! std::isfinite (g.auxBeats) || g.auxBeats <= 0.0 || g.auxBeats > 1024.0)
        g.auxBeats = 4.0;
    return g;
}

namespace
{
NoteList groovedForSession (const GrooveSessionWork& work, const GrooveSettings& settings)
{
    auto notes = work.baseNotes;
    engines::applyGrooveToNotes (notes, settings, false);
    if (! work.selectionOnly)
        return notes;
    NoteList targets;
    for (auto& n : notes)
        if (work.targetIds.count (n.id) != 0)
            targets.push_back (std::move (n));
    return targets;
}
} // namespace

juce::String selectionLabel (int count)
{
    return "Selection - " + juce::String (count) + (count == 1 ? " note" : " notes");
}

GrooveDialog* openDialog (const RollSessions& sessions)
{
    auto* session = sessions.find (noteEditSessions::grooveKind);
    return session != nullptr ? dynamic_cast<GrooveDialog*> (session->dialog.get()) : nullptr;
}

GrooveDialog* open (RollSessions& sessions, const RollContext& context)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    const auto* c = &context;
    auto work = std::make_shared<GrooveSessionWork>();

    DialogSessionKind<GrooveDialog> groove;
    groove.name = noteEditSessions::grooveKind;
    // Every note of the sketch; it opens on an empty sketch too.
    groove.needsNotes = false;
    groove.takeSnapshot = [sequence] { return sequence->copyNotes(); };
    groove.side = [c] { return noteEditSessions::grooveSideChanges (*c); };
    groove.opened = [c, work] (const NoteList& snapshot) {
        // Opening an open session has put its groove back by now.
        // The roll's groove may have come from a file: the dialog and the un-grooving start from it
        // only within its ranges.
        work->saved = sanitized (c->state.groove.current);
        work->baseNotes = snapshot;
        engines::applyGrooveToNotes (work->baseNotes, work->saved, true);
        c->model.syncNotes();
        const auto& selection = c->state.selection;
        for (const auto& n : c->model.notes())
            if (selection.notes.contains (n.id))
                work->targetIds.insert (n.id);
        if (work->targetIds.empty() && selection.primaryId >= 0 && c->model.notes().findById (selection.primaryId) != nullptr)
            work->targetIds.insert (selection.primaryId);
    };
    groove.makeDialog = [c, work] (const NoteList& snapshot) {
        auto dialog = std::make_unique<GrooveDialog> (*c->services.preferences, *c->services.themes);
        dialog->settings = work->saved;
        dialog->settings.enabled = true;
        dialog->hasNotes = ! snapshot.empty();
        dialog->hasSelection = ! work->targetIds.empty();
        dialog->selectionScope = false;
        dialog->selectionLabel = selectionLabel ((int) work->targetIds.size()).toStdString();
        for (const auto& n : snapshot)
            dialog->hasChops = dialog->hasChops || n.chopOn;
        return dialog;
    };
    // Over every note the groove runs on the grid too; the selection scope leaves the grid's
    // groove as it was and puts the notes outside the selection back first.
    groove.beforePreview = [c, work] (const GrooveSettings& settings) {
        if (! work->selectionOnly)
            grooveLink::setGroove (*c, settings);
    };
    groove.restoreBeforeEachPreview = [work] { return work->selectionOnly; };
    groove.compute = [work] (const NoteList&, const GrooveSettings& settings) { return groovedForSession (*work, settings); };
    // No notes: nothing to keep in a step, but the groove still goes on the grid, so what is
    // drawn next is born in it.
    groove.emptyApplyCancels = true;
    groove.connect = [c, work] (GrooveDialog& dialog, const DialogSessionControls<GrooveSettings>& controls) {
        dialog.onScopeChanged = [giveBack = controls.giveBack, preview = controls.preview, c, work, &dialog] (bool selectionOnly) {
            if (! giveBack())
                return;
            work->selectionOnly = selectionOnly;
            if (selectionOnly)
                grooveLink::setGroove (*c, work->saved);
            preview (dialog.settings);
        };
        dialog.onChange = controls.preview;
        // The session steps aside before the step is taken, so the roll's groove is the saved one
        // there and the step's undo brings both the notes and the groove back.
        const auto commit = [applyWith = controls.applyWith, c, work, &dialog] (bool keepGroove) {
            const auto after = work->selectionOnly ? work->saved : keepGroove ? dialog.settings : GrooveSettings {};
            applyWith ([c, after] { grooveLink::setGroove (*c, after); }, {});
        };
        dialog.onKeepLive = [commit] { commit (true); };
        dialog.onBake = [commit] { commit (false); };
        dialog.onCancel = controls.cancel;
    };
    groove.baseSize = { 520, 286 };
    groove.place = lowerMiddle;
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(), GrooveDialog::scale (*context.services.preferences), std::move (groove));
}
} // namespace glimmerkey::pianoroll::grooveSession
