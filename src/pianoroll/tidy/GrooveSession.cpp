#include "pianoroll/tidy/GrooveSession.h"

#include "dialogs/tidy/GrooveDialog.h"
#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/GrooveLink.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "pianoroll/sessions/NoteEditSessions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace glimmerkey::pianoroll::grooveSession
{
namespace
{
using dialogs::GrooveDialog;
using engines::GrooveSettings;
using NoteList = RollSessions::NoteList;

/** The fields of a note a groove moves. */
struct GroovedFields
{
    double startBeat = 0.0, lengthBeats = 1.0;
    int velocity = 100;
};

/** Runs the groove (or takes it out) over the fields, a block of them at a time through notes of
    no curves (`scratch`, kept by the caller from step to step): the engine works on notes, and a
    note per field would be a second list of a whole sketch. */
void grooveFields (std::vector<GroovedFields>& fields, const GrooveSettings& settings, bool remove, NoteList& scratch)
{
    constexpr std::size_t block = 1024;
    for (std::size_t first = 0; first < fields.size(); first += block)
    {
        const auto count = std::min (block, fields.size() - first);
        scratch.resize (count);
        for (std::size_t k = 0; k < count; ++k)
        {
            scratch[k].startBeat = fields[first + k].startBeat;
            scratch[k].lengthBeats = fields[first + k].lengthBeats;
            scratch[k].velocity = fields[first + k].velocity;
        }
        engines::applyGrooveToNotes (scratch, settings, remove);
        for (std::size_t k = 0; k < count; ++k)
            fields[first + k] = { scratch[k].startBeat, scratch[k].lengthBeats, scratch[k].velocity };
    }
}

/** What one groove session works from. */
struct GrooveSessionWork
{
    GrooveSettings saved;       ///< the roll's groove at opening
    /** Parallel to the snapshot: each note's start, length and velocity with that groove taken
        out (its straight position). The groove changes nothing else, so the rest of each note is
        read from the snapshot: a second copy of a whole sketch's notes, curves and all, held as
        long as the dialog is open, would double what opening it costs. */
    std::vector<GroovedFields> straight;
    std::set<int> targetIds;    ///< the selection scope's notes
    bool selectionOnly = false;
    /** Each note's fields under the last step's groove, and the engine's block of plain notes:
        written over at every step, so a step over a whole sketch allocates neither again. */
    std::vector<GroovedFields> grooved;
    NoteList scratch;
    /** Whether a preview step has written notes yet: until one has, the sketch holds the notes
        as opened, and a step that leaves every one where it was has nothing to write. */
    bool wroteNotes = false;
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
/** The straight fields of each note (see GrooveSessionWork::straight). */
std::vector<GroovedFields> straightFields (const NoteList& notes, const GrooveSettings& saved)
{
    std::vector<GroovedFields> straight;
    straight.reserve (notes.size());
    for (const auto& n : notes)
        straight.push_back ({ n.startBeat, n.lengthBeats, n.velocity });
    if (saved.isActive())
    {
        NoteList scratch;
        grooveFields (straight, saved, true, scratch);
    }
    return straight;
}

/** work.grooved becomes each snapshot note's fields under the settings. */
void grooveTheStraightFields (GrooveSessionWork& work, const GrooveSettings& settings)
{
    work.grooved.assign (work.straight.begin(), work.straight.end());
    if (settings.isActive())
        grooveFields (work.grooved, settings, false, work.scratch);
}

bool inScope (const GrooveSessionWork& work, const model::NoteData& note)
{
    return ! work.selectionOnly || work.targetIds.count (note.id) != 0;
}

void writeGroovedFields (model::NoteData& note, const GroovedFields& fields)
{
    note.startBeat = fields.startBeat;
    note.lengthBeats = fields.lengthBeats;
    note.velocity = fields.velocity;
}

/** Whether every note in scope stands where the groove puts it (the straight grid a dialog
    opens on, say). */
bool groovedAsTheSnapshot (const GrooveSessionWork& work, const NoteList& snapshot)
{
    for (std::size_t i = 0; i < snapshot.size() && i < work.grooved.size(); ++i)
    {
        const auto& n = snapshot[i];
        const auto& g = work.grooved[i];
        if (inScope (work, n) && ! (n.startBeat == g.startBeat && n.lengthBeats == g.lengthBeats && n.velocity == g.velocity))
            return false;
    }
    return true;
}

/** The session's notes for the settings: the snapshot's notes in scope, with their start, length
    and velocity grooved. For Apply, which keeps the list. */
NoteList groovedForSession (GrooveSessionWork& work, const NoteList& snapshot, const GrooveSettings& settings)
{
    grooveTheStraightFields (work, settings);
    NoteList notes;
    notes.reserve (work.selectionOnly ? work.targetIds.size() : snapshot.size());
    for (std::size_t i = 0; i < snapshot.size() && i < work.grooved.size(); ++i)
    {
        if (! inScope (work, snapshot[i]))
            continue;
        notes.push_back (snapshot[i]);
        writeGroovedFields (notes.back(), work.grooved[i]);
    }
    return notes;
}

/** The same for a preview step, written over `out`, which holds the notes the last step replaced
    in the sketch: each copy of a note, curves and all, refills the storage of one of them, so a
    step after the first allocates nothing per note. A first step that moves no note writes
    none, instead of a copy of every note that the sketch holds already. */
void grooveIntoForSession (GrooveSessionWork& work, const NoteList& snapshot, const GrooveSettings& settings, NoteList& out)
{
    grooveTheStraightFields (work, settings);
    if (! work.wroteNotes && groovedAsTheSnapshot (work, snapshot))
    {
        out.clear();
        return;
    }
    const auto count = std::min (snapshot.size(), work.grooved.size());
    out.reserve (work.selectionOnly ? work.targetIds.size() : count);
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& note = snapshot[i];
        if (! inScope (work, note))
            continue;
        if (written < out.size())
            out[written] = note;
        else
            out.push_back (note);
        writeGroovedFields (out[written++], work.grooved[i]);
    }
    out.resize (written);
    work.wroteNotes = work.wroteNotes || written > 0;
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
        work->straight = straightFields (snapshot, work->saved);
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
    groove.compute = [work] (const NoteList& snapshot, const GrooveSettings& settings) {
        return groovedForSession (*work, snapshot, settings);
    };
    groove.computeInto = [work] (const NoteList& snapshot, const GrooveSettings& settings, NoteList& out) {
        grooveIntoForSession (*work, snapshot, settings, out);
    };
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
