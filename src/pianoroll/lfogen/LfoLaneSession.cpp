#include "pianoroll/lfogen/LfoLaneSession.h"

#include "dialogs/lfo/LFODialog.h"
#include "model/CCAutomationLane.h"
#include "model/CurveEvaluation.h"
#include "model/NoteData.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/ProcessorTempo.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/lfogen/LfoGeneratorState.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/sessions/DialogSessionLauncher.h"
#include "prefs/Preferences.h"
#include "voice/takes/LfoRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace glimmerkey::pianoroll::lfoLaneSession
{
namespace
{
using model::AutomationPoint;
using model::PitchPoint;
using NoteList = RollSessions::NoteList;

/** What a lane session knows beside its snapshot. */
struct LaneSpan
{
    bool ccLane = false;
    int noteId = -1, laneType = 0, laneId = -1;
    int first = -1, last = -1;
    int editIndex = -1;
    std::vector<AutomationPoint> original;
    std::vector<model::CCLaneLfo> originalLfos; ///< the CC lane's LFOs at opening
    double spanStart = 0.0, spanEnd = 1.0, startValue = 0.5, endValue = 0.5;
    std::vector<PitchPoint> rendered;
    std::vector<AutomationPoint> lastPreview; ///< the CC lane's points while previewed
    bool following = false;                   ///< rendering again after following the user's edits
};

std::vector<AutomationPoint>& curveOf (model::NoteData& note, int laneType)
{
    return laneType == 1 ? note.pressurePoints : laneType == 2 ? note.slidePoints : note.panPoints;
}

bool& editedFlagOf (model::NoteData& note, int laneType)
{
    return laneType == 1 ? note.pressureEdited : laneType == 2 ? note.slideEdited : note.panEdited;
}

/** The LFO in the dialog's units over the span (0..1 for a CC lane), rendered anew. */
model::PitchLfo pitchLfoOf (const LaneSpan& span, const dialogs::LFODialog& dialog)
{
    auto lfo = dialog.currentLfo();
    lfo.startTime = span.ccLane ? 0.0 : span.spanStart;
    lfo.endTime = span.ccLane ? 1.0 : span.spanEnd;
    lfo.startPitch = span.startValue * 12.0 - 6.0;
    lfo.endPitch = span.endValue * 12.0 - 6.0;
    lfo.startAnchor = lfo.endAnchor = -1;
    lfo.syncMode = 0;
    return lfo;
}

std::vector<AutomationPoint> converted (const LaneSpan& span, const std::vector<PitchPoint>& rendered)
{
    std::vector<AutomationPoint> out;
    out.reserve (rendered.size());
    for (const auto& r : rendered)
        out.push_back (span.ccLane ? toLanePoint (r, span.spanStart, span.spanEnd - span.spanStart) : toLanePoint (r));
    return out;
}

bool samePoint (const AutomationPoint& a, const AutomationPoint& b)
{
    return std::abs (a.time - b.time) <= 1e-6 && std::abs (a.value - b.value) <= 1e-6;
}

/** Carries the user's edits of the lane outside the span, and of the span's two ends, from the
    live curve `L` into the points the session keeps; `Pv` is what the last preview wrote (the
    original points with the render in the span's place). True when a point changed. */
bool followCurve (LaneSpan& span, const std::vector<AutomationPoint>& L, const std::vector<AutomationPoint>& Pv)
{
    auto& O = span.original;
    const int f = span.first, l = span.last, s = l - f + 1;
    const int g = (int) Pv.size() - ((int) O.size() - s);
    if (f < 0 || l >= (int) O.size() || f >= l || g < 2 || L.size() != Pv.size())
        return false;
    bool changed = false;
    for (int i = 0; i < (int) L.size(); ++i)
    {
        if (samePoint (L[(size_t) i], Pv[(size_t) i]))
            continue;
        if (i < f || i >= f + g)
        {
            O[(size_t) (i < f ? i : i - g + s)] = L[(size_t) i];
            changed = true;
        }
        else if (i == f || i == f + g - 1)
        {
            // A dragged end of the span: the span starts or ends there now.
            auto& end = O[(size_t) (i == f ? f : l)];
            end.time = L[(size_t) i].time;
            end.value = L[(size_t) i].value;
            changed = true;
        }
    }
    return changed;
}

/** The base curve and the span the dialog works on, from the points the session keeps. */
void giveDialogTheSpan (LaneSpan& span, dialogs::LFODialog& dialog)
{
    const auto& O = span.original;
    const auto& a = O[(size_t) span.first];
    const auto& b = O[(size_t) span.last];
    // A CC span squeezed below 0.001 beat keeps the generator's last range.
    if (span.ccLane && b.time - a.time < 0.001)
        return;
    span.spanStart = a.time;
    span.spanEnd = b.time;
    span.startValue = a.value;
    span.endValue = b.value;
    dialog.spanStart = span.ccLane ? 0.0 : a.time;
    dialog.spanEnd = span.ccLane ? 1.0 : b.time;
    dialog.startPitch = a.value * 12.0 - 6.0;
    dialog.endPitch = b.value * 12.0 - 6.0;
    if (span.ccLane)
    {
        const double start = a.time, d = b.time - a.time;
        dialog.noteBeats = d;
        dialog.setBaseCurve ([copy = O, start, d] (double x) {
            return model::evaluateExpressionCurve (copy, start + d * juce::jlimit (0.0, 1.0, x)) * 12.0 - 6.0;
        });
    }
    else
        dialog.setBaseCurve ([copy = O] (double x) { return model::evaluateExpressionCurve (copy, x) * 12.0 - 6.0; });
    dialog.updateRateLabel (1.0);
}

/** Edits the user made in the roll while the generator is open - points of the lane moved outside
    the span, its ends dragged, and on a note anything else of the note - are carried into the
    session: the generator renders against the curve as it is, and neither Cancel nor Apply takes
    the edits back. True when something was carried over (the caller renders again). */
bool followLaneEdits (const RollContext& context, RollSessions::Session& session, LaneSpan& span, dialogs::LFODialog& dialog)
{
    if (span.ccLane)
    {
        context.model.syncLanes();
        for (const auto& lane : context.model.lanes())
            if (lane.laneId == span.laneId)
            {
                if (! followCurve (span, lane.points, span.lastPreview))
                    return false;
                giveDialogTheSpan (span, dialog);
                return true;
            }
        return false;
    }
    context.model.syncNotes();
    const auto* note = context.model.notes().findById (span.noteId);
    const auto* previewed = [&]() -> const model::NoteData* {
        for (const auto& n : session.edit.previewedNotes())
            if (n.id == span.noteId)
                return &n;
        return nullptr;
    }();
    if (note == nullptr || previewed == nullptr || *note == *previewed)
        return false;
    auto live = *note;
    auto shown = *previewed;
    const bool pointsChanged = followCurve (span, curveOf (live, span.laneType), curveOf (shown, span.laneType));
    bool snapshotChanged = false;
    session.edit.amendSnapshot ([&] (NoteList& notes) {
        for (auto& kept : notes)
            if (kept.id == span.noteId)
            {
                auto amended = live;
                curveOf (amended, span.laneType) = span.original;
                editedFlagOf (amended, span.laneType) = pointsChanged || editedFlagOf (kept, span.laneType);
                amended.expressionLfos = kept.expressionLfos;
                if (! (amended == kept))
                {
                    kept = std::move (amended);
                    snapshotChanged = true;
                }
            }
    });
    if (std::abs (live.lengthBeats - dialog.noteBeats) > 1e-9)
    {
        dialog.noteBeats = live.lengthBeats;
        dialog.updateRateLabel (1.0);
    }
    if (pointsChanged)
        giveDialogTheSpan (span, dialog);
    return pointsChanged || snapshotChanged;
}

/** What differs between the two lane generators: the kind, what the session keeps, how a preview
    is written (a compute over the note, or the lane written beside it and no compute), what Apply
    adds inside its one undo step, and the dialog. */
struct LaneGenerator
{
    const std::string* kind = nullptr;
    bool onNote = true;
    std::function<NoteList()> takeSnapshot;
    RollSessions::SideChanges side;
    std::function<EditSession::Compute()> previewCompute;
    std::function<void (const LaneSpan&, const dialogs::LFODialog&)> inApply;
    std::function<std::unique_ptr<dialogs::LFODialog>()> makeDialog;
};

/** Opens a lane generator through the launcher: no Bake, no Delete, no keys of its own. */
dialogs::LFODialog* openGenerator (RollSessions& sessions, const RollContext& context, model::NoteSequence& sequence,
                                   std::shared_ptr<LaneSpan> span, LaneGenerator parts)
{
    auto* all = &sessions;
    const auto* c = &context;
    const auto alive = sessions.lifetime();
    // What a change reports is the LFO rendered into points, in the dialog's units.
    DialogSessionKind<dialogs::LFODialog, std::vector<PitchPoint>> generator;
    generator.name = *parts.kind;
    generator.needsNotes = parts.onNote;
    generator.takeSnapshot = std::move (parts.takeSnapshot);
    generator.side = [side = std::move (parts.side)] { return side; };
    generator.makeDialog = [make = std::move (parts.makeDialog)] (const NoteList&) { return make(); };
    generator.settingsOf = [span] (const dialogs::LFODialog&) { return span->rendered; };
    generator.showPreview = [all, alive, span, c, previewCompute = std::move (parts.previewCompute)] (dialogs::LFODialog& dialog,
                                                                                                        const std::vector<PitchPoint>& rendered) {
        auto* s = alive.expired() ? nullptr : all->findByDialog (&dialog);
        if (s == nullptr)
            return;
        // Edits made in the roll since the last preview come first, or this one would undo them;
        // the generator then renders once more against the curve as it is now.
        if (! span->following && followLaneEdits (*c, *s, *span, dialog))
        {
            span->following = true;
            dialog.updateCyclesLabel();
            span->following = false;
            return;
        }
        span->rendered = rendered;
        all->preview (*s, previewCompute(), true);
    };
    generator.connect = [all, alive, span, c, inApply = std::move (parts.inApply)] (
                            dialogs::LFODialog& dialog, const DialogSessionControls<std::vector<PitchPoint>>& controls) {
        auto* d = &dialog;
        const auto sessionOf = [all, alive, d]() -> RollSessions::Session* { return alive.expired() ? nullptr : all->findByDialog (d); };
        dialog.onPreview = controls.preview;
        auto& follow = c->registries.folderStates.get<LfoGeneratorState>().followEdits;
        follow = [sessionOf, span, c, d] {
            if (auto* s = sessionOf(); s != nullptr && followLaneEdits (*c, *s, *span, *d))
                d->updateCyclesLabel();
        };
        dialog.onApply = [sessionOf, span, d, inApply, c, applyWith = controls.applyWith] {
            auto* s = sessionOf();
            if (s == nullptr)
                return;
            if (followLaneEdits (*c, *s, *span, *d))
                d->updateCyclesLabel();
            const auto snapshotSpan = *span;
            // The record and its render are made now, from the dialog as the user left it.
            auto record = std::make_shared<LaneSpan> (snapshotSpan);
            record->rendered = voice::renderLfoToPitchPoints (pitchLfoOf (*record, *d), d->baseCurve);
            // The session keeps its snapshot; the record goes in beside it, in the same step.
            applyWith ([record, inApply, d] { inApply (*record, *d); }, {});
        };
        dialog.onCancel = [sessionOf, span, c, d, cancel = controls.cancel] {
            if (auto* s = sessionOf())
            {
                followLaneEdits (*c, *s, *span, *d);
                cancel();
            }
        };
    };
    generator.firstPreview = [] (dialogs::LFODialog& dialog) { dialog.updateCyclesLabel(); };
    generator.sizeOf = [] (const dialogs::LFODialog& dialog) { return juce::Point<int> { dialog.preferredWidth(), dialog.preferredHeight() }; };
    generator.place = nearBottomRight;
    generator.takesFocus = false; // no keys of its own
    return openDialogSession (sessions, sequence, sessions.rollComponent().getLocalBounds(),
                              context.services.preferences->uiScaleFactor(), std::move (generator));
}

std::unique_ptr<dialogs::LFODialog> makeDialog (const RollContext& context, const LaneSpan& span, double noteBeats)
{
    auto dialog = std::make_unique<dialogs::LFODialog> (*context.services.preferences, *context.services.themes, *context.services.shortcuts);
    dialog->disableSpeedAnchor();
    dialog->spanStart = span.ccLane ? 0.0 : span.spanStart;
    dialog->spanEnd = span.ccLane ? 1.0 : span.spanEnd;
    dialog->startPitch = span.startValue * 12.0 - 6.0;
    dialog->endPitch = span.endValue * 12.0 - 6.0;
    dialog->noteBeats = noteBeats;
    if (context.services.processor != nullptr)
        dialog->tempoBpm = processorTempo (*context.services.processor);
    dialog->updateRateLabel (1.0);
    return dialog;
}

/** A note as it is once every open generator has been cancelled (their previews add points and
    hide the LFO being edited); nothing when the note has gone. */
std::optional<model::NoteData> noteAfterCancelling (RollSessions& sessions, const RollContext& context, int noteId)
{
    cancelOpenGenerators (sessions);
    context.model.syncNotes();
    const auto* found = context.model.notes().findById (noteId);
    if (found == nullptr)
        return std::nullopt;
    return *found;
}

/** A CC lane as it is once every open generator has been cancelled; nothing without a sequence or
    when the lane has gone. */
std::optional<model::CCAutomationLane> ccLaneAfterCancelling (RollSessions& sessions, const RollContext& context, int laneId)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return std::nullopt;
    cancelOpenGenerators (sessions);
    const auto lanes = sequence->copyCCLanes();
    const auto it = std::find_if (lanes.begin(), lanes.end(), [laneId] (const auto& lane) { return lane.laneId == laneId; });
    if (it == lanes.end())
        return std::nullopt;
    return *it;
}
} // namespace

AutomationPoint toLanePoint (const PitchPoint& r, double a, double d)
{
    AutomationPoint p;
    p.time = a + d * r.time;
    p.value = juce::jlimit (0.0, 1.0, (r.pitch + 6.0) / 12.0);
    p.handleInX = d * r.handleInX;
    p.handleOutX = d * r.handleOutX;
    p.handleInY = r.handleInY / 12.0;
    p.handleOutY = r.handleOutY / 12.0;
    p.broken = r.broken;
    return p;
}

std::vector<AutomationPoint> splice (const std::vector<AutomationPoint>& O, int f, int l, const std::vector<PitchPoint>& R, double a,
                                     double d)
{
    if (f < 0 || l >= (int) O.size() || f >= l)
        return O;
    std::vector<AutomationPoint> N (O.begin(), O.begin() + f);
    if (R.size() < 2)
    {
        N.push_back (O[(size_t) f]);
        N.push_back (O[(size_t) l]);
    }
    else
        for (const auto& r : R)
            N.push_back (toLanePoint (r, a, d));
    N.insert (N.end(), O.begin() + l + 1, O.end());
    return N;
}

namespace
{
template <typename Point>
std::pair<int, int> spanAtChosenTimes (const std::vector<Point>& now, const std::vector<Point>& shown, int first, int last)
{
    if (first < 0 || last >= (int) shown.size() || first >= last)
        return { -1, -1 };
    if (now == shown)
        return { first, last };
    // Outside a preview's span the points are copies of the curve's own, so their times match
    // exactly; the preview's own points fall between two of the curve's and take those.
    constexpr double sameTime = 1e-9;
    const double t0 = shown[(size_t) first].time, t1 = shown[(size_t) last].time;
    const int n = (int) now.size();
    int f = 0, l = n - 1;
    for (int i = 0; i < n; ++i)
        if (now[(size_t) i].time <= t0 + sameTime)
            f = i;
    while (f > 0 && now[(size_t) f - 1].time >= t0 - sameTime)
        --f; // the first of several points at that time
    for (int i = n - 1; i >= 0; --i)
        if (now[(size_t) i].time >= t1 - sameTime)
            l = i;
    while (l + 1 < n && now[(size_t) l + 1].time <= t1 + sameTime)
        ++l;
    return { f, l };
}
} // namespace

std::pair<int, int> chosenSpanOn (const std::vector<AutomationPoint>& now, const std::vector<AutomationPoint>& shown, int first, int last)
{
    return spanAtChosenTimes (now, shown, first, last);
}

std::pair<int, int> chosenSpanOn (const std::vector<PitchPoint>& now, const std::vector<PitchPoint>& shown, int first, int last)
{
    return spanAtChosenTimes (now, shown, first, last);
}

dialogs::LFODialog* openOnChosenExpression (RollSessions& sessions, const RollContext& context, int noteId, int laneType,
                                            std::vector<AutomationPoint> shown, int first, int last)
{
    auto note = noteAfterCancelling (sessions, context, noteId);
    if (! note)
        return nullptr;
    const auto [f, l] = chosenSpanOn (curveOf (*note, laneType), shown, first, last);
    return openOnExpression (sessions, context, noteId, laneType, f, l);
}

dialogs::LFODialog* openOnChosenCcLane (RollSessions& sessions, const RollContext& context, int laneId,
                                        std::vector<AutomationPoint> shown, int first, int last)
{
    const auto lane = ccLaneAfterCancelling (sessions, context, laneId);
    if (! lane)
        return nullptr;
    const auto [f, l] = chosenSpanOn (lane->points, shown, first, last);
    return openOnCcLane (sessions, context, laneId, f, l);
}

void cancelOpenGenerators (RollSessions& sessions)
{
    for (const auto* kind : { &lfoSpanSession::kind, &expressionKind, &ccLaneKind })
        if (auto* open = sessions.find (*kind))
            sessions.cancel (*open);
}

dialogs::LFODialog* openDialog (RollSessions& sessions)
{
    for (const auto* kind : { &expressionKind, &ccLaneKind })
        if (auto* s = sessions.find (*kind))
            return dynamic_cast<dialogs::LFODialog*> (s->dialog.get());
    return nullptr;
}

dialogs::LFODialog* openOnExpression (RollSessions& sessions, const RollContext& context, int noteId, int laneType, int first, int last,
                                      int editIndex)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    auto found = noteAfterCancelling (sessions, context, noteId);
    if (! found)
        return nullptr;
    auto& note = *found;
    const auto points = curveOf (note, laneType);
    if (first < 0 || last >= (int) points.size() || first >= last)
        return nullptr;
    context.state.panels.helpShown = false;

    auto span = std::make_shared<LaneSpan>();
    span->noteId = noteId;
    span->laneType = laneType;
    span->editIndex = editIndex >= 0 && editIndex < (int) note.expressionLfos.size() ? editIndex : -1;
    span->first = first;
    span->last = last;
    span->original = points;
    span->spanStart = points[(size_t) first].time;
    span->spanEnd = points[(size_t) last].time;
    span->startValue = points[(size_t) first].value;
    span->endValue = points[(size_t) last].value;

    const auto* c = &context;
    LaneGenerator parts;
    parts.kind = &expressionKind;
    parts.takeSnapshot = [sequence, noteId] {
        NoteList notes;
        if (auto n = sequence->findNote (noteId))
            notes.push_back (*n);
        return notes;
    };
    parts.side.closed = [c] { c->registries.folderStates.get<LfoGeneratorState>().followEdits = nullptr; };
    parts.makeDialog = [c, span, points, beats = note.lengthBeats] {
        auto dialog = makeDialog (*c, *span, beats);
        dialog->setBaseCurve ([copy = points] (double x) { return model::evaluateExpressionCurve (copy, x) * 12.0 - 6.0; });
        return dialog;
    };
    auto* sequencePtr = sequence;
    parts.previewCompute = [span] () -> EditSession::Compute {
            return [span] (const NoteList& snapshot) -> NoteList {
                for (auto n : snapshot)
                    if (n.id == span->noteId)
                    {
                        auto& curve = curveOf (n, span->laneType);
                        curve = splice (curve, span->first, span->last, span->rendered, 0.0, 1.0);
                        std::stable_sort (curve.begin(), curve.end(), [] (const auto& x, const auto& y) { return x.time < y.time; });
                        editedFlagOf (n, span->laneType) = true;
                        if (span->editIndex >= 0 && span->editIndex < (int) n.expressionLfos.size())
                            n.expressionLfos.erase (n.expressionLfos.begin() + span->editIndex);
                        return { n };
                    }
                return {};
            };
        };
    parts.inApply = [sequencePtr, c] (const LaneSpan& s, const dialogs::LFODialog& d) {
            model::ExpressionLfo lfo;
            lfo.type = s.laneType == 1 ? 0 : s.laneType == 2 ? 1 : 2;
            lfo.startTime = s.spanStart;
            lfo.endTime = s.spanEnd;
            lfo.startValue = s.startValue;
            lfo.endValue = s.endValue;
            lfo.startAnchor = s.first;
            lfo.endAnchor = s.last;
            lfo.cycles = d.cycles();
            lfo.depth = d.depth();
            lfo.tied = d.shapeCanvas.linkEnds;
            lfo.perpendicular = d.perpMode;
            lfo.shapePoints = d.shapeCanvas.points;
            lfo.depthPoints = d.depthCanvas.points;
            lfo.speedPoints = d.speedCanvas.points;
            lfo.generatedPoints = converted (s, s.rendered);
            if (s.editIndex >= 0)
                sequencePtr->removeExpressionLfo (s.noteId, s.editIndex);
            sequencePtr->addExpressionLfo (s.noteId, lfo);
            sequencePtr->propagateToGroup (s.noteId);
            // The lane's points were selected by their indexes in the curve as it was.
            c->registries.folderStates.get<LanesState>().exprSelection.clear();
        };
    return openGenerator (sessions, context, *sequence, span, std::move (parts));
}

dialogs::LFODialog* openOnCcLane (RollSessions& sessions, const RollContext& context, int laneId, int first, int last, int editIndex)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return nullptr;
    const auto lane = ccLaneAfterCancelling (sessions, context, laneId);
    if (! lane)
        return nullptr;
    const auto& P = lane->points;
    if (first < 0 || last >= (int) P.size() || first >= last || P[(size_t) last].time - P[(size_t) first].time < 0.01)
        return nullptr;
    context.state.panels.helpShown = false;

    auto span = std::make_shared<LaneSpan>();
    span->ccLane = true;
    span->laneId = laneId;
    span->first = first;
    span->last = last;
    span->original = P;
    span->spanStart = P[(size_t) first].time;
    span->spanEnd = P[(size_t) last].time;
    span->startValue = P[(size_t) first].value;
    span->endValue = P[(size_t) last].value;
    span->lastPreview = P;
    span->originalLfos = lane->lfos;
    span->editIndex = editIndex >= 0 && editIndex < (int) lane->lfos.size() ? editIndex : -1;

    const auto* c = &context;
    // A preview shows the lane without the LFO being edited; stepping aside puts it back.
    // The lane changes under the sequence's lock: a host may be saving it from its own thread.
    const auto writeLane = [sequence, laneId, c, span] (const std::vector<AutomationPoint>& points, bool previewing = true) {
        sequence->changeCCLane (laneId, [&] (model::CCAutomationLane& lane) {
            lane.points = points;
            lane.lfos = span->originalLfos;
            if (previewing && span->editIndex >= 0 && span->editIndex < (int) lane.lfos.size())
                lane.lfos.erase (lane.lfos.begin() + span->editIndex);
        });
        c->model.syncLanes();
        c->host.repaintRoll();
    };
    // The lane is no note: its preview is the session's side change, stepped aside and put back
    // with the notes' previews, so no undo step ever holds it.
    LaneGenerator parts;
    parts.kind = &ccLaneKind;
    parts.onNote = false;
    parts.takeSnapshot = [] { return NoteList {}; };
    parts.side.takeBack = [span, writeLane] { writeLane (span->original, false); };
    parts.side.putBack = [span, writeLane] { writeLane (span->lastPreview); };
    parts.side.closed = [c] { c->registries.folderStates.get<LfoGeneratorState>().followEdits = nullptr; };
    parts.makeDialog = [c, span, P] {
        auto dialog = makeDialog (*c, *span, span->spanEnd - span->spanStart);
        const double a = span->spanStart, d = span->spanEnd - span->spanStart;
        dialog->setBaseCurve ([copy = P, a, d] (double x) {
            return model::evaluateExpressionCurve (copy, a + d * juce::jlimit (0.0, 1.0, x)) * 12.0 - 6.0;
        });
        return dialog;
    };
    parts.previewCompute = [span, writeLane] () -> EditSession::Compute {
        span->lastPreview = splice (span->original, span->first, span->last, span->rendered, span->spanStart,
                                    span->spanEnd - span->spanStart);
        writeLane (span->lastPreview);
        return {};
    };
    parts.inApply = [sequence, laneId, c] (const LaneSpan& s, const dialogs::LFODialog& dlg) {
            model::CCLaneLfo lfo;
            lfo.startTime = s.spanStart;
            lfo.endTime = s.spanEnd;
            lfo.startValue = s.startValue;
            lfo.endValue = s.endValue;
            lfo.startAnchor = s.first;
            lfo.endAnchor = s.last;
            lfo.cycles = dlg.cycles();
            lfo.depth = dlg.depth();
            lfo.tied = dlg.shapeCanvas.linkEnds;
            lfo.perpendicular = dlg.perpMode;
            lfo.shapePoints = dlg.shapeCanvas.points;
            lfo.depthPoints = dlg.depthCanvas.points;
            lfo.speedPoints = dlg.speedCanvas.points;
            lfo.generatedPoints = converted (s, s.rendered);
            sequence->changeCCLane (laneId, [&] (model::CCAutomationLane& lane) {
                if (s.editIndex >= 0 && s.editIndex < (int) lane.lfos.size())
                    lane.lfos.erase (lane.lfos.begin() + s.editIndex);
                lane.lfos.push_back (std::move (lfo));
            });
            c->model.syncLanes();
            // The lane's points were selected by their indexes in the lane as it was.
            c->registries.folderStates.get<LanesState>().ccSelection.clear();
        };
    return openGenerator (sessions, context, *sequence, span, std::move (parts));
}
} // namespace glimmerkey::pianoroll::lfoLaneSession
