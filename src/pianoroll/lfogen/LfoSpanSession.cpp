#include "pianoroll/lfogen/LfoSpanSession.h"

#include "dialogs/lfo/LFODialog.h"
#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/LfoDefaults.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lfogen/LfoGeneratorState.h"
#include "pianoroll/lfogen/LfoLaneSession.h"
#include "pianoroll/lfogen/LfoTemplates.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "prefs/Preferences.h"
#include "voice/takes/LfoRenderer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace glimmerkey::pianoroll::lfoSpanSession
{
namespace
{
using model::PitchPoint;
using NoteList = RollSessions::NoteList;

/** What one pitch-span session knows beside its snapshot. */
struct Span
{
    int noteId = -1, first = -1, last = -1;
    int editIndex = -1;
    double startTime = 0.0, endTime = 1.0, startValue = 0.0, endValue = 0.0;
    bool normalizeFirst = false;              ///< the note's curve gets its two ends at Apply
    std::vector<PitchPoint> basePoints;       ///< the note's points the span counts in
    std::vector<int> otherNotes;
    /** Each other note's marked spans (selected segments, selected points or the whole curve),
        read from the selection when the generator opened. */
    std::vector<std::vector<std::pair<int, int>>> otherSpans;
    std::vector<std::pair<int, int>> extraSpans;
    std::vector<PitchPoint> rendered;
    double appliedEndValue = 1e9; ///< the value the preview gave an automatic end point
    /** How many more points the last preview's curve has than the span's copy (-1: no preview yet). */
    int previewAdded = -1;
    bool following = false;       ///< rendering again after following the user's edits
    /** The range curve's interior as the note had it at opening; `basePoints` holds the interior
        the user reshaped in the roll, which becomes the note's own only at Apply or Bake. */
    std::vector<PitchPoint> openingInterior;
    bool rangeEdited = false;
};

/** `points` with the span's interior (first, last) replaced by `interior`. */
std::vector<PitchPoint> withInterior (const std::vector<PitchPoint>& points, int first, int last,
                                      const std::vector<PitchPoint>& interior)
{
    if (first < 0 || last >= (int) points.size() || first >= last)
        return points;
    std::vector<PitchPoint> out (points.begin(), points.begin() + first + 1);
    out.insert (out.end(), interior.begin(), interior.end());
    out.insert (out.end(), points.begin() + last, points.end());
    return out;
}

/** The range curve's interior, from `points` strictly between first and last. */
std::vector<PitchPoint> interiorOf (const std::vector<PitchPoint>& points, int first, int last)
{
    if (first < 0 || last >= (int) points.size() || first >= last)
        return {};
    return { points.begin() + first + 1, points.begin() + last };
}

/** The note's curve as it is once it has its two ends (the model's own completion, run on a copy). */
std::vector<PitchPoint> withCurveEnds (const model::NoteData& note)
{
    model::NoteSequence scratch;
    scratch.replaceAllNotesWithNewIds ({ note });
    const auto copies = scratch.copyNotes();
    if (copies.empty())
        return note.pitchPoints;
    scratch.normalizePitchCurveEnds (copies.front().id);
    return scratch.findNote (copies.front().id)->pitchPoints;
}

const model::NoteData* findIn (const NoteList& notes, int id)
{
    for (const auto& n : notes)
        if (n.id == id)
            return &n;
    return nullptr;
}

/** The LFO record the session keeps: the span, its anchors, the dialog's settings and the render. */
model::PitchLfo recordOf (const Span& span, const dialogs::LFODialog& dialog)
{
    auto lfo = dialog.currentLfo();
    lfo.startTime = span.startTime;
    lfo.endTime = span.endTime;
    lfo.startPitch = span.startValue;
    lfo.endPitch = span.endValue;
    lfo.startAnchor = span.first;
    lfo.endAnchor = span.last;
    lfo.generatedPoints = span.rendered;
    return lfo;
}

void closeRollState (const RollContext& context)
{
    auto& edit = context.state.curveEdit;
    edit.lfoRange = {};
    edit.lfoDialogNoteId = edit.lfoDialogIndex = -1;
    context.state.panels.lfoGeneratorOpen = false;
}

/** Edits the user made to the note in the roll while the generator is open (points moved outside
    the span, the span's ends dragged, the note moved or resized) are carried into the points the
    span counts in and into the session's snapshot, so the generator renders against the curve as
    it is and neither Cancel nor Apply takes the edits back. Points the preview put inside the
    span are not compared, nor the value the preview gave an automatic end point. True when
    something was carried over (the caller renders again). */
bool sameCurveHandles (const PitchPoint& a, const PitchPoint& b) noexcept
{
    return a.handleInX == b.handleInX && a.handleInY == b.handleInY && a.handleOutX == b.handleOutX
           && a.handleOutY == b.handleOutY && a.broken == b.broken;
}

/** The outer handle of a span end (the first point's in handle, the last point's out handle)
    that the user changed in the roll since the last preview (or since opening, `previewed` null)
    goes into the span's copy, the pair then independent as the note shows it. */
bool pullOuterHandle (const PitchPoint& live, const PitchPoint* previewed, PitchPoint& copy, bool first)
{
    const auto& before = previewed != nullptr ? *previewed : copy;
    const double liveX = first ? live.handleInX : live.handleOutX, liveY = first ? live.handleInY : live.handleOutY;
    const double wasX = first ? before.handleInX : before.handleOutX, wasY = first ? before.handleInY : before.handleOutY;
    double& x = first ? copy.handleInX : copy.handleOutX;
    double& y = first ? copy.handleInY : copy.handleOutY;
    if ((liveX == wasX && liveY == wasY) || (liveX == x && liveY == y))
        return false;
    x = liveX;
    y = liveY;
    copy.broken = true;
    return true;
}

bool followNoteEdits (const RollContext& context, RollSessions::Session& session, Span& span, dialogs::LFODialog& dialog)
{
    context.model.syncNotes();
    const auto* note = context.model.notes().findById (span.noteId);
    if (note == nullptr || span.first < 0 || span.first >= span.last)
        return false;
    const auto* previewed = findIn (session.edit.previewedNotes(), span.noteId);
    if (previewed != nullptr && *previewed == *note)
        return false; // as the last preview left it: nothing to follow
    // A resized note: the rate readout counts the span's beats anew (below, once the span is known).
    const bool resized = std::abs (note->lengthBeats - dialog.noteBeats) > 1e-9;
    dialog.noteBeats = note->lengthBeats;
    const auto& L = note->pitchPoints;
    auto& C = span.basePoints;
    const int n = (int) L.size(), m = (int) C.size();
    // The points the last preview put into the span; the rest of a difference are points added in
    // the roll after the span meanwhile (the end point a resize gives a bent note's end).
    int d = n - m;
    if (previewed != nullptr && span.previewAdded >= 0 && span.previewAdded < d)
        d = span.previewAdded;
    // Tied ends keep the span's outer handles the note's own (the render gives only the inner
    // ones), so one the user pulls in the roll meanwhile is kept; untied, the render owns them.
    const bool tied = dialog.shapeCanvas.linkEnds;
    const auto previewedAt = [previewed, n] (int i) -> const PitchPoint* {
        if (previewed == nullptr || (int) previewed->pitchPoints.size() != n || i < 0 || i >= n)
            return nullptr;
        return &previewed->pitchPoints[(size_t) i];
    };
    bool pointsChanged = false;
    if (d >= 0 && span.last < m)
        for (int i = 0; i < n; ++i)
        {
            if (i > span.first && i < span.last + d)
                continue;
            const int j = i <= span.first ? i : i - d;
            if (j < 0)
                continue;
            if (j >= m)
            {
                C.push_back (L[(size_t) i]);
                pointsChanged = true;
                continue;
            }
            const auto& live = L[(size_t) i];
            auto& copy = C[(size_t) j];
            if (j == span.first || j == span.last)
            {
                if (tied && pullOuterHandle (live, previewedAt (i), copy, j == span.first))
                    pointsChanged = true;
                if (std::abs (live.time - copy.time) > 1e-9)
                {
                    copy.time = live.time;
                    pointsChanged = true;
                }
                const bool ownEndWrite = j == span.last && std::abs (live.pitch - span.appliedEndValue) < 1e-6;
                if (std::abs (live.pitch - copy.pitch) > 1e-9 && ! ownEndWrite)
                {
                    copy.pitch = live.pitch;
                    copy.original = false;
                    pointsChanged = true;
                }
            }
            else if (std::abs (live.time - copy.time) > 1e-9 || std::abs (live.pitch - copy.pitch) > 1e-9
                     || ! sameCurveHandles (live, copy))
            {
                // A point outside the span follows the note whole, its handles too (a handle pulled
                // in the roll meanwhile).
                copy = live;
                pointsChanged = true;
            }
        }

    // The snapshot takes the note as the user left it, with the curve the span counts in and the
    // LFO records as they were at opening (the edited one with its own points).
    const bool curveOwn = ! span.normalizeFirst;
    bool snapshotChanged = false;
    session.edit.amendSnapshot ([&] (NoteList& notes) {
        for (auto& kept : notes)
            if (kept.id == span.noteId)
            {
                auto amended = *note;
                // The interior reshaped in the roll is the generator's until Apply: Cancel drops it.
                amended.pitchPoints = ! curveOwn ? kept.pitchPoints
                                      : span.rangeEdited ? withInterior (C, span.first, span.last, span.openingInterior)
                                                         : C;
                amended.pitchLfos = kept.pitchLfos;
                if (! (amended == kept))
                {
                    kept = std::move (amended);
                    snapshotChanged = true;
                }
            }
    });
    if (pointsChanged)
    {
        span.startTime = C[(size_t) span.first].time;
        span.endTime = C[(size_t) span.last].time;
        span.startValue = C[(size_t) span.first].pitch;
        span.endValue = C[(size_t) span.last].pitch;
        context.state.curveEdit.lfoRange.startTime = span.startTime;
        context.state.curveEdit.lfoRange.endTime = span.endTime;
        context.state.curveEdit.lfoRange.originalPoints = C;
        dialog.setBaseCurve ([points = C] (double x) { return model::evaluatePitchCurve (points, x); });
        dialog.spanStart = span.startTime;
        dialog.startPitch = span.startValue;
        dialog.spanEnd = span.endTime;
        dialog.endPitch = span.endValue;
    }
    if (resized || pointsChanged)
        dialog.updateRateLabel (1.0);
    return pointsChanged || snapshotChanged;
}

enum class Ending
{
    apply,
    bake,
    remove
};

/** The model edits of an ending, run inside the session's one undo step with the notes as they
    were at opening. */
void endIn (model::NoteSequence& sequence, const Span& span, const model::PitchLfo& record, Ending ending)
{
    const int id = span.noteId;
    if (span.normalizeFirst)
        sequence.normalizePitchCurveEnds (id);
    if (span.rangeEdited)
        if (auto note = sequence.findNote (id))
        {
            // The range curve the user shaped in the roll becomes the note's own; LFOs after the
            // span keep naming the same points.
            const int shift = (int) span.basePoints.size() - (int) note->pitchPoints.size();
            const int oldLast = span.last - shift;
            note->pitchPoints = span.basePoints;
            for (auto& lfo : note->pitchLfos)
            {
                if (lfo.startAnchor >= oldLast && lfo.startAnchor >= 0)
                    lfo.startAnchor += shift;
                if (lfo.endAnchor >= oldLast && lfo.endAnchor >= 0)
                    lfo.endAnchor += shift;
            }
            sequence.replaceNote (id, *note);
        }
    if (span.editIndex >= 0)
        sequence.removePitchLfo (id, span.editIndex);
    if (ending == Ending::remove)
        return;
    sequence.addPitchLfo (id, record);
    if (ending == Ending::bake)
    {
        if (const auto note = sequence.findNote (id); note && ! note->pitchLfos.empty())
            sequence.bakePitchLfo (id, (int) note->pitchLfos.size() - 1);
    }
    else if (const auto note = sequence.findNote (id))
    {
        // Further spans of the same note get the LFO too, rendered over the curve at opening.
        const auto& P = note->pitchPoints;
        std::vector<std::pair<int, int>> more;
        for (size_t k = 1; k < span.extraSpans.size(); ++k)
            if (span.extraSpans[k].first < (int) P.size() && span.extraSpans[k].second < (int) P.size())
                more.push_back (span.extraSpans[k]);
        for (const auto& extra : lfoTemplates::recordsFor (*note, record, more))
            sequence.addPitchLfo (id, extra);
    }
    sequence.propagateToGroup (id);

    for (size_t k = 0; k < span.otherNotes.size(); ++k)
    {
        const int other = span.otherNotes[k];
        auto note = sequence.findNote (other);
        if (! note)
            continue;
        if (note->pitchPoints.size() < 2)
        {
            sequence.normalizePitchCurveEnds (other);
            note = sequence.findNote (other);
        }
        const int before = (int) note->pitchLfos.size();
        auto spans = k < span.otherSpans.size() ? span.otherSpans[k] : std::vector<std::pair<int, int>> {};
        if (spans.empty() || spans.front().second >= (int) note->pitchPoints.size())
            spans = { { 0, (int) note->pitchPoints.size() - 1 } };
        for (const auto& lfo : lfoTemplates::recordsFor (*note, record, spans))
            sequence.addPitchLfo (other, lfo);
        if (ending == Ending::bake)
            if (const auto after = sequence.findNote (other))
                for (int k = (int) after->pitchLfos.size() - 1; k >= before; --k)
                    sequence.bakePitchLfo (other, k);
        sequence.propagateToGroup (other);
    }
}
} // namespace

std::vector<PitchPoint> splice (const std::vector<PitchPoint>& O, int first, int last, const std::vector<PitchPoint>& R, bool tied,
                                double& endValue)
{
    std::vector<PitchPoint> N;
    // Nothing rendered (no depth, an empty span): the curve as it is, which is also what Apply
    // leaves - the record's empty render does not replace the curve.
    if (first < 0 || last >= (int) O.size() || first >= last || R.empty())
        return O;
    const double a = O[(size_t) first].time, b = O[(size_t) last].time;
    N.reserve (O.size() + R.size());
    N.insert (N.end(), O.begin(), O.begin() + first);
    if (tied)
    {
        auto F = O[(size_t) first];
        if (! R.empty())
        {
            F.handleOutX = R.front().handleOutX;
            F.handleOutY = R.front().handleOutY;
            if (! F.broken)
                F.handleInX = F.handleInY = 0.0;
            F.broken = true;
        }
        N.push_back (F);
        for (const auto& p : R)
            if (p.time > a + 0.001 && p.time < b - 0.001)
                N.push_back (p);
        auto L = O[(size_t) last];
        if (! R.empty())
        {
            if (R.back().time >= b - 0.001)
            {
                L.handleInX = R.back().handleInX;
                L.handleInY = R.back().handleInY;
                if (! L.broken)
                    L.handleOutX = L.handleOutY = 0.0;
                L.broken = true;
            }
            if (L.original)
            {
                L.original = false;
                L.pitch = model::evaluatePitchCurve (R, b);
                endValue = L.pitch;
            }
        }
        N.push_back (L);
    }
    else
        N.insert (N.end(), R.begin(), R.end());
    N.insert (N.end(), O.begin() + last + 1, O.end());
    std::stable_sort (N.begin(), N.end(), [] (const PitchPoint& x, const PitchPoint& y) { return x.time < y.time; });
    return N;
}

dialogs::LFODialog* openDialog (RollSessions& sessions)
{
    return sessions.dialogOf<dialogs::LFODialog> (kind);
}

dialogs::LFODialog* open (RollSessions& sessions, const RollContext& context, int noteId, int first, int last,
                          std::vector<std::pair<int, int>> extraSpans, int editIndex)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    context.model.syncNotes();
    if (context.model.notes().findById (noteId) == nullptr)
        return nullptr;
    // Every LFO generator shares one place in the roll: one open now is cancelled first, so the
    // note is read without its preview.
    lfoLaneSession::cancelOpenGenerators (sessions);
    context.model.syncNotes();
    const auto* found = context.model.notes().findById (noteId);
    if (found == nullptr)
        return nullptr;
    const auto shownNote = *found;
    const auto* shown = &shownNote;
    auto span = std::make_shared<Span>();
    span->basePoints = shown->pitchPoints;
    if (span->basePoints.size() < 2)
    {
        span->basePoints = withCurveEnds (*shown);
        span->normalizeFirst = true;
    }
    if (first < 0 || last >= (int) span->basePoints.size() || first >= last)
        return nullptr;
    context.state.panels.helpShown = false;

    span->noteId = noteId;
    span->first = first;
    span->last = last;
    span->extraSpans = std::move (extraSpans);
    const auto& P = span->basePoints;
    span->startTime = P[(size_t) first].time;
    span->endTime = P[(size_t) last].time;
    span->startValue = P[(size_t) first].pitch;
    span->endValue = P[(size_t) last].pitch;
    span->openingInterior = interiorOf (P, first, last);
    for (int k = 0; k < (int) shown->pitchLfos.size(); ++k)
        if (std::abs (shown->pitchLfos[(size_t) k].startTime - span->startTime) < 0.005
            && std::abs (shown->pitchLfos[(size_t) k].endTime - span->endTime) < 0.005)
        {
            span->editIndex = k;
            break;
        }
    if (editIndex >= 0 && editIndex < (int) shown->pitchLfos.size())
        span->editIndex = editIndex;
    const auto& selection = context.state.selection;
    if (span->editIndex < 0 && selection.isSelected (noteId))
        for (const auto& n : context.model.notes())
            if (n.id != noteId && selection.isSelected (n.id))
                span->otherNotes.push_back (n.id);
    std::sort (span->otherNotes.begin(), span->otherNotes.end());
    for (const int other : span->otherNotes)
    {
        const auto* note = context.model.notes().findById (other);
        span->otherSpans.push_back (note != nullptr && note->pitchPoints.size() >= 2 ? lfoTemplates::spansFor (*note, selection)
                                                                                    : std::vector<std::pair<int, int>> {});
    }

    // Only the edited note is previewed, so only it is kept for Cancel: the other selected notes
    // take their LFOs inside Apply's step, and an edit the user makes to them meanwhile stays.
    const std::vector<int> snapshotIds { span->noteId };
    const auto* c = &context;
    RollSessions::SideChanges side;
    side.closed = [c] {
        closeRollState (*c);
        auto& generator = c->registries.folderStates.get<LfoGeneratorState>();
        generator.followEdits = nullptr;
        generator.editRange = nullptr;
    };

    auto* all = &sessions;
    const auto alive = sessions.lifetime();
    // What a change reports is the LFO rendered into pitch points.
    DialogSessionKind<dialogs::LFODialog, std::vector<PitchPoint>> generator;
    generator.name = kind;
    generator.takeSnapshot = [sequence, snapshotIds] {
        NoteList notes;
        for (const int id : snapshotIds)
            if (auto n = sequence->findNote (id))
                notes.push_back (*n);
        return notes;
    };
    generator.side = [side] { return side; };
    generator.opened = [c, span, noteId, first, last] (const NoteList&) {
        auto& edit = c->state.curveEdit;
        edit.lfoRange.open = true;
        edit.lfoRange.noteId = noteId;
        edit.lfoRange.first = first;
        edit.lfoRange.last = last;
        edit.lfoRange.startTime = span->startTime;
        edit.lfoRange.endTime = span->endTime;
        edit.lfoRange.originalPoints = span->basePoints;
        edit.lfoDialogNoteId = noteId;
        edit.lfoDialogIndex = span->editIndex;
        c->state.panels.lfoGeneratorOpen = true;
    };
    generator.makeDialog = [c, span, shownNote] (const NoteList&) {
        const auto* shown = &shownNote;
        const auto& P = span->basePoints;
        auto dialog = std::make_unique<dialogs::LFODialog> (*c->services.preferences, *c->services.themes, *c->services.shortcuts);
        dialog->spanStart = span->startTime;
        dialog->startPitch = span->startValue;
        dialog->spanEnd = span->endTime;
        dialog->endPitch = span->endValue;
        dialog->noteCount = (int) span->otherNotes.size() + 1;
        dialog->noteBeats = shown->lengthBeats;
        if (auto* processor = c->services.processor)
        {
            dialog->tempoBpm = processorTempo (*processor);
            // How fast an LFO the engine reproduces depends on its block rate: the readout warns above it.
            const auto& settings = *processor::settingsFacet (processor);
            if (settings.hostSampleRate() > 0.0 && settings.hostBlockSize() > 0)
                dialog->engineCapHz = settings.hostSampleRate() * 16.0 / settings.hostBlockSize() / 6.0;
        }
        dialog->updateRateLabel (1.0);
        dialog->setBaseCurve ([points = P] (double x) { return model::evaluatePitchCurve (points, x); });
        if (span->editIndex >= 0)
        {
            dialog->loadSettings (shown->pitchLfos[(size_t) span->editIndex]);
            // The LFO is edited over the span it opened on, so its render and its record agree.
            dialog->spanStart = span->startTime;
            dialog->startPitch = span->startValue;
            dialog->spanEnd = span->endTime;
            dialog->endPitch = span->endValue;
        }
        dialog->setEditingExisting (span->editIndex >= 0);
        return dialog;
    };
    generator.settingsOf = [span] (const dialogs::LFODialog&) { return span->rendered; };
    // The preview splices the render into the note's points; Apply keeps the snapshot and makes
    // the LFO's record, its bake or its removal inside the step.
    generator.showPreview = [all, alive, span, c] (dialogs::LFODialog& dialog, const std::vector<PitchPoint>& rendered) {
        auto* s = alive.expired() ? nullptr : all->findByDialog (&dialog);
        if (s == nullptr)
            return;
        // Edits made in the roll since the last preview come first, or this one would undo them;
        // the generator then renders once more against the curve as it is now.
        if (! span->following && followNoteEdits (*c, *s, *span, dialog))
        {
            span->following = true;
            dialog.updateCyclesLabel();
            span->following = false;
            return;
        }
        span->rendered = rendered;
        const bool tied = dialog.shapeCanvas.linkEnds;
        all->preview (
            *s,
            [span, tied] (const NoteList& snapshot) -> NoteList {
                const auto* note = findIn (snapshot, span->noteId);
                if (note == nullptr)
                    return {};
                auto n = *note;
                const auto before = n.pitchPoints.size();
                span->appliedEndValue = 1e9;
                n.pitchPoints = splice (span->basePoints, span->first, span->last, span->rendered, tied, span->appliedEndValue);
                span->previewAdded = (int) n.pitchPoints.size() - (int) span->basePoints.size();
                // The edited LFO shows through the points while the dialog is open.
                if (span->editIndex >= 0 && span->editIndex < (int) n.pitchLfos.size())
                    n.pitchLfos[(size_t) span->editIndex].generatedPoints.clear();
                if (n.pitchPoints.size() != before)
                {
                    // Other LFOs keep naming the same points (the edited one is left alone).
                    for (int k = 0; k < (int) n.pitchLfos.size(); ++k)
                    {
                        if (k == span->editIndex)
                            continue;
                        auto& lfo = n.pitchLfos[(size_t) k];
                        const int shift = (int) n.pitchPoints.size() - (int) before;
                        if (lfo.startAnchor > span->last)
                            lfo.startAnchor += shift;
                        if (lfo.endAnchor > span->last)
                            lfo.endAnchor += shift;
                    }
                }
                return { n };
            },
            true);
    };
    generator.connect = [all, alive, span, c] (dialogs::LFODialog& dialog, const DialogSessionControls<std::vector<PitchPoint>>& controls) {
        auto* d = &dialog;
        const auto sessionOf = [all, alive, d]() -> RollSessions::Session* { return alive.expired() ? nullptr : all->findByDialog (d); };
        dialog.onPreview = controls.preview;
        const auto finish = [sessionOf, span, d, c, applyWith = controls.applyWith] (Ending ending) {
            auto* s = sessionOf();
            if (s == nullptr)
                return;
            if (followNoteEdits (*c, *s, *span, *d))
                d->updateCyclesLabel(); // the record is rendered over the curve as it is
            const auto record = recordOf (*span, *d);
            if (ending != Ending::remove)
            {
                auto& state = c->registries.folderStates.get<LfoGeneratorState>();
                state.lastLfo = record;
                state.hasLastLfo = true;
                if (const auto* note = findIn (s->edit.snapshot(), span->noteId); note != nullptr && record.shapePoints.size() > 1)
                    LfoDefaults::instance().remember (record, note->lengthBeats);
            }
            auto* sequence = &s->edit.sequence();
            std::function<void()> after;
            if (ending != Ending::remove)
                after = [c] { c->state.selection.clear(); };
            applyWith ([sequence, span, record, ending] { endIn (*sequence, *span, record, ending); }, after);
        };
        dialog.onApply = [finish] { finish (Ending::apply); };
        dialog.onBake = [finish] { finish (Ending::bake); };
        dialog.onDelete = [finish, span] {
            if (span->editIndex >= 0)
                finish (Ending::remove);
        };
        dialog.onCancel = [sessionOf, span, d, c, cancel = controls.cancel] {
            if (auto* s = sessionOf())
            {
                followNoteEdits (*c, *s, *span, *d);
                cancel();
            }
        };

        auto& state = c->registries.folderStates.get<LfoGeneratorState>();
        state.followEdits = [sessionOf, span, d, c] {
            if (auto* s = sessionOf(); s != nullptr && followNoteEdits (*c, *s, *span, *d))
                d->updateCyclesLabel();
        };
        state.editRange = [sessionOf, span, d, c] (const std::vector<PitchPoint>& points, int at, int delta) {
            const int last = span->last + delta;
            if (sessionOf() == nullptr || span->first < 0 || last <= span->first || last >= (int) points.size())
                return;
            span->basePoints = points;
            span->last = last;
            span->rangeEdited = true;
            // Further spans of the note keep naming the same points.
            for (auto& extra : span->extraSpans)
                for (int* index : { &extra.first, &extra.second })
                    if (delta > 0 ? *index >= at : (delta < 0 && *index > at))
                        *index += delta;
            span->startTime = points[(size_t) span->first].time;
            span->endTime = points[(size_t) last].time;
            span->startValue = points[(size_t) span->first].pitch;
            span->endValue = points[(size_t) last].pitch;
            auto& range = c->state.curveEdit.lfoRange;
            range.last = last;
            range.startTime = span->startTime;
            range.endTime = span->endTime;
            range.originalPoints = points;
            d->setBaseCurve ([copy = points] (double x) { return model::evaluatePitchCurve (copy, x); });
            d->spanStart = span->startTime;
            d->startPitch = span->startValue;
            d->spanEnd = span->endTime;
            d->endPitch = span->endValue;
            d->updateCyclesLabel();
            c->host.repaintRoll();
        };
    };
    generator.firstPreview = [] (dialogs::LFODialog& dialog) { dialog.updateCyclesLabel(); };
    generator.sizeOf = [] (const dialogs::LFODialog& dialog) { return juce::Point<int> { dialog.preferredWidth(), dialog.preferredHeight() }; };
    generator.place = nearBottomRight;
    // The generator has no keys: Escape and the roll's own keys stay with the roll.
    generator.takesFocus = false;
    return openDialogSession (sessions, *sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (generator));
}

dialogs::LFODialog* openForSelection (RollSessions& sessions, const RollContext& context)
{
    context.model.syncNotes();
    const auto& selection = context.state.selection;
    const model::NoteData* note = context.model.notes().findById (selection.primaryId);
    if (note == nullptr)
        for (const auto& n : context.model.notes())
            if (selection.notes.contains (n.id))
            {
                note = &n;
                break;
            }
    if (note == nullptr)
        return nullptr;
    const int id = note->id;
    // The user marked the segments or points on the curve as the roll showed it, an open
    // generator's preview spliced in; the spans are found again by time on the note without it.
    const auto shown = note->pitchPoints;
    const auto chosen = lfoTemplates::spansFor (*note, selection);
    lfoLaneSession::cancelOpenGenerators (sessions);
    context.model.syncNotes();
    const auto* own = context.model.notes().findById (id);
    if (own == nullptr)
        return nullptr;
    // A curve without its two ends gets them at Apply; until then the span is the whole curve.
    std::vector<std::pair<int, int>> spans;
    if (own->pitchPoints.size() < 2)
        spans = { { 0, 1 } };
    else
        for (const auto& [first, last] : chosen)
            if (const auto found = lfoLaneSession::chosenSpanOn (own->pitchPoints, shown, first, last); found.first >= 0)
                spans.push_back (found);
    if (spans.empty())
        return nullptr;
    return open (sessions, context, id, spans.front().first, spans.front().second, spans);
}
} // namespace glimmerkey::pianoroll::lfoSpanSession
