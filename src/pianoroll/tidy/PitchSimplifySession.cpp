/*
 * Runs a live pitch-curve simplification behind a dialog, either on the whole curves of the
 * selected notes or on a run of points in one note. Both entry points sync the notes, copy the
 * affected points into a shared work record and hand it to one opener, which wires the dialog to
 * the session. Each preview computes from those copies, writes the result into the sequence, syncs
 * the notes and then refits the pitch LFOs. The callbacks share the record, so Apply and stepping
 * back write exactly what the last preview produced, and Cancel writes the copies.
 */
#include "pianoroll/tidy/PitchSimplifySession.h"

#include "engines/PitchSimplifyMemory.h"
#include "dialogs/tidy/PitchSimplifyDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/PointSelection.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "prefs/Preferences.h"

#include <algorithm>

#include <cmath>
#include <map>
#include <memory>

namespace glimmerkey::pianoroll::pitchSimplifySession
{
namespace
{
using dialogs::PitchSimplifyDialog;
using Points = std::vector<model::PitchPoint>;

/** What one session keeps: each note's points at opening, by id (ascending), the span when it
    works on one, and the points its last preview wrote. */
struct SimplifyWork
{
    std::map<int, Points> originals;
    std::map<int, Points> previewed;
    int notes = 0;
    // With spanNote at -1 the session works on whole curves. Otherwise first and last are
    // inclusive indices into that note's kept points, not into whatever the last preview wrote.
    int spanNote = -1, first = 0, last = 0;
};

engines::PitchSimplifyMemory& memoryOf (const RollContext& context)
{
    return context.registries.folderStates.get<engines::PitchSimplifyMemory>();
}

// Notes deleted since the points were taken are skipped. An empty map, as before the first
// preview, writes nothing.
void writePoints (model::NoteSequence& sequence, const std::map<int, Points>& points)
{
    for (const auto& [id, p] : points)
        if (sequence.findNote (id).has_value())
            sequence.setPitchPoints (id, p);
}

// Reads the synced note list to see which notes have LFOs, so callers sync the model after writing
// points and before calling this.
void reanchor (const RollContext& context, const SimplifyWork& work)
{
    for (const auto& [id, p] : work.originals)
        if (const auto* n = context.model.notes().findById (id); n != nullptr && ! n->pitchLfos.empty())
            context.hooks.reanchorNoteLfos (id);
}

/** The span as a note of its own: it starts and ends where the span does. */
model::NoteData spanNote (const model::NoteData& note, const Points& stored, int first, int last, double& e, double& span)
{
    // Point times are fractions of the note's length. For a note at beat 4, 2 beats long, with a
    // span from 0.25 to 0.75, e is 0.25 and span 0.5, so the temporary note starts at 4.5 and
    // lasts 1 beat.
    e = stored[(size_t) first].time;
    const double f = stored[(size_t) last].time;
    // The floor keeps the divisions below finite when both end points share one time.
    span = f - e > 1.0e-6 ? f - e : 1.0e-6;
    model::NoteData temp;
    temp.noteNumber = note.noteNumber;
    temp.startBeat = note.startBeat + note.lengthBeats * e;
    temp.lengthBeats = std::max (note.lengthBeats * span, 1.0e-6);
    for (int i = first; i <= last; ++i)
    {
        auto p = stored[(size_t) i];
        // Times are shifted and scaled so the span runs from 0 to 1; the handles' X values are
        // only scaled, being treated as distances from their point. The caller undoes both with
        // the same e and span.
        p.time = (p.time - e) / span;
        p.handleInX /= span;
        p.handleOutX /= span;
        temp.pitchPoints.push_back (p);
    }
    return temp;
}

/** Runs the simplification for the dialog's settings on every note of the session; writes the
    result line's figures into the dialog and returns the new points by id. */
std::map<int, Points> simplified (const RollContext& context, const SimplifyWork& work, PitchSimplifyDialog& dialog)
{
    std::map<int, Points> out;
    int before = 0, after = 0, counted = 0;
    double maxError = 0.0, squares = 0.0;
    // The engine gets the note's present position, length and other data, combined with the points
    // kept at opening. Starting from the kept points stops successive previews from simplifying an
    // already simplified curve.
    context.model.syncNotes();
    for (const auto& [id, stored] : work.originals)
    {
        const auto* current = context.model.notes().findById (id);
        if (current == nullptr)
            continue;
        engines::PitchSimplifyReport report {};
        if (work.spanNote == id)
        {
            if (work.last >= (int) stored.size())
                continue;
            double e = 0.0, span = 1.0;
            const auto temp = spanNote (*current, stored, work.first, work.last, e, span);
            auto result = engines::simplifyPitchCurve (temp, dialog.settings, &report);
            // Points outside the span are carried over untouched. With 10 points, first 2 and last
            // 6, a result of 3 points gives 2 + 3 + 3 = 8.
            Points merged (stored.begin(), stored.begin() + work.first);
            for (auto p : result)
            {
                p.time = p.time * span + e;
                p.handleInX *= span;
                p.handleOutX *= span;
                merged.push_back (p);
            }
            merged.insert (merged.end(), stored.begin() + work.last + 1, stored.end());
            out[id] = std::move (merged);
        }
        else
        {
            auto copy = *current;
            copy.pitchPoints = stored;
            out[id] = engines::simplifyPitchCurve (copy, dialog.settings, &report);
        }
        before += report.pointsBefore;
        after += report.pointsAfter;
        maxError = std::max (maxError, report.maxErrorCents);
        // Squares are averaged per note, so each note weighs the same however many points it has:
        // errors of 3 and 4 cents give sqrt(25 / 2), about 3.54.
        squares += report.rmsErrorCents * report.rmsErrorCents;
        ++counted;
    }
    dialog.noteCount = work.spanNote >= 0 ? 1 : work.notes;
    dialog.pointsBefore = before;
    dialog.pointsAfter = after;
    dialog.maxErrorCents = maxError;
    dialog.rmsErrorCents = counted > 0 ? std::sqrt (squares / counted) : 0.0;
    dialog.repaint();
    return out;
}

// Returns null without a sequence or while a session of this kind is open. The callbacks keep
// plain pointers to the context and the sequence, so both must outlive the session.
PitchSimplifyDialog* open (RollSessions& sessions, const RollContext& context, std::shared_ptr<SimplifyWork> work)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr || sessions.find (kind) != nullptr)
        return nullptr;
    const auto* c = &context;

    DialogSessionKind<PitchSimplifyDialog> simplify;
    simplify.name = kind;
    simplify.needsNotes = false;
    // Stepping aside (an undo from outside, Apply's step, Cancel, the roll closing) writes back
    // only the kept points; stepping back writes the preview again.
    simplify.side = [c, sequence, work] {
        RollSessions::SideChanges side;
        side.takeBack = [sequence, work] { writePoints (*sequence, work->originals); };
        side.putBack = [sequence, work] { writePoints (*sequence, work->previewed); };
        side.closed = [c, work] {
            // The sync comes first because the refit looks the notes up in the synced list.
            c->model.syncNotes();
            reanchor (*c, *work);
            c->host.repaintRoll();
        };
        return side;
    };
    simplify.makeDialog = [c] (const RollSessions::NoteList&) {
        auto dialog = std::make_unique<PitchSimplifyDialog> (*c->services.preferences, *c->services.themes);
        dialog->settings = memoryOf (*c).settingsForNewDialog();
        dialog->syncTimeSnapFromSettings();
        const int edo = c->state.grid.edo;
        // A 12-step octave is the plain semitone grid, so no separate grid is offered for it. With
        // 24 steps the grid step is 12 / 24 = 0.5 semitone.
        dialog->gridAvailable = edo >= 2 && edo != 12;
        dialog->gridStep = dialog->gridAvailable ? 12.0 / edo : 1.0;
        return dialog;
    };
    simplify.connect = [] (PitchSimplifyDialog& dialog, const DialogSessionControls<engines::PitchSimplifySettings>& controls) {
        dialog.onChange = [preview = controls.preview, &dialog] { preview (dialog.settings); };
        dialog.onApply = controls.apply;
        dialog.onCancel = controls.cancel;
    };
    // The points are written in place, and the dialog shows the figures of each preview.
    simplify.showPreview = [c, sequence, work] (PitchSimplifyDialog& dialog, const engines::PitchSimplifySettings& settings) {
        // Settings are remembered at each preview, so a cancelled dialog still passes its choices
        // on to the next one.
        memoryOf (*c).remember (settings);
        work->previewed = simplified (*c, *work, dialog);
        writePoints (*sequence, work->previewed);
        c->model.syncNotes();
        reanchor (*c, *work);
    };
    // The kept points are back in place when Apply's step begins, so the preview is written once
    // more inside it for the undo step to hold the change.
    simplify.alsoInApplyStep = [sequence, work] (const engines::PitchSimplifySettings&) { writePoints (*sequence, work->previewed); };
    // A span's points are numbered afresh once it is simplified: the selected ones name others.
    if (work->spanNote >= 0)
        simplify.afterApply = [c] {
            c->state.selection.clearPoints();
            c->state.selection.segments.clear();
        };
    // The height holds the dialog's rows at every scale.
    simplify.sizeAt = [] (float uiScale) { return juce::Point<int> ((int) (440.0f * uiScale), PitchSimplifyDialog::preferredHeight (uiScale)); };
    simplify.place = nearBottomRight;
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (simplify));
}
} // namespace

PitchSimplifyDialog* openDialog (const RollSessions& sessions)
{
    auto* session = sessions.find (kind);
    return session != nullptr ? dynamic_cast<PitchSimplifyDialog*> (session->dialog.get()) : nullptr;
}

PitchSimplifyDialog* openOnSelection (RollSessions& sessions, const RollContext& context)
{
    context.model.syncNotes();
    const auto& selected = context.state.selection.notes;
    auto work = std::make_shared<SimplifyWork>();
    std::size_t most = 0, mostExpression = 0;
    for (const auto& n : context.model.notes())
    {
        if (! selected.contains (n.id))
            continue;
        // Counted before the pitch check, so notes without any pitch points can still lead to the
        // expression fallback.
        mostExpression = std::max ({ mostExpression, n.pressurePoints.size(), n.slidePoints.size(), n.panPoints.size() });
        if (n.pitchPoints.empty())
            continue;
        work->originals[n.id] = n.pitchPoints;
        most = std::max (most, n.pitchPoints.size());
    }
    // One curve with 3 points is enough to open, and shorter curves come along: notes with 5 and 2
    // points make a session of two notes.
    if (! work->originals.empty() && most >= 3)
    {
        work->notes = (int) work->originals.size();
        return open (sessions, context, work);
    }
    auto& links = context.registries.folderStates.get<PitchSimplifyLinks>();
    if (mostExpression >= 3 && links.openExpressionSimplify)
    {
        context.showToast ("Pitch is already simple - opening Expression Simplify", 4000);
        links.openExpressionSimplify (context);
        // Null here means only that no pitch dialog opened; the linked function has already run.
        return nullptr;
    }
    context.showToast ("Nothing to simplify: selection has fewer than 3 pitch points", 4000);
    return nullptr;
}

PitchSimplifyDialog* openOnSpan (RollSessions& sessions, const RollContext& context, int noteId, const PointSelection& points)
{
    std::vector<int> indices;
    for (const auto& [id, index] : points)
        if (id == noteId)
            indices.push_back (index);
    // Sorting makes the front and back the span's ends, so checking those two covers the whole
    // range. Unselected points in between belong to the span too: selecting 2, 5 and 9 works on 2
    // through 9.
    std::sort (indices.begin(), indices.end());
    if (indices.size() < 3 || sessions.find (kind) != nullptr)
        return nullptr;
    context.model.syncNotes();
    const auto* note = context.model.notes().findById (noteId);
    if (note == nullptr || note->pitchPoints.empty() || indices.front() < 0 || indices.back() >= (int) note->pitchPoints.size())
        return nullptr;
    auto work = std::make_shared<SimplifyWork>();
    work->originals[noteId] = note->pitchPoints;
    work->notes = 1;
    work->spanNote = noteId;
    work->first = indices.front();
    work->last = indices.back();
    return open (sessions, context, work);
}
} // namespace glimmerkey::pianoroll::pitchSimplifySession
