#include "pianoroll/lfo/LfoAnchors.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollState.h"
#include "voice/takes/LfoRenderer.h"

#include <cmath>

namespace glimmerkey::pianoroll::lfoAnchors
{
namespace
{
constexpr double nearEnough = 0.05;

/** The time of the point nearest `t` (the first of equally near ones), or `t` when none lies within reach. */
double nearestTime (const std::vector<model::PitchPoint>& points, double t) noexcept
{
    double best = t, bestDistance = 0.0;
    bool found = false;
    for (const auto& p : points)
    {
        const double d = std::abs (p.time - t);
        if (! found || d < bestDistance)
        {
            best = p.time;
            bestDistance = d;
            found = true;
        }
    }
    return found && bestDistance <= nearEnough ? best : t;
}
} // namespace

std::pair<double, double> anchoredRange (const model::PitchLfo& lfo, const std::vector<model::PitchPoint>& points) noexcept
{
    const int n = (int) points.size();
    double e = lfo.startTime, f = lfo.endTime;
    if (lfo.startAnchor >= 0 && lfo.startAnchor < n && lfo.endAnchor >= 0 && lfo.endAnchor < n)
    {
        e = points[(size_t) lfo.startAnchor].time;
        f = points[(size_t) lfo.endAnchor].time;
    }
    else if (n > 0)
    {
        e = nearestTime (points, lfo.startTime);
        f = nearestTime (points, lfo.endTime);
    }
    if (! (f > e))
        return { lfo.startTime, lfo.endTime };
    return { e, f };
}

bool refit (model::NoteData& note, int skip)
{
    if (note.pitchLfos.empty())
        return false;
    const auto points = note.pitchPoints;
    const auto base = [&points] (double x) { return model::evaluatePitchCurve (points, x); };
    bool changed = false;
    for (int i = 0; i < (int) note.pitchLfos.size(); ++i)
    {
        if (i == skip)
            continue;
        auto& lfo = note.pitchLfos[(size_t) i];
        const auto [e, f] = anchoredRange (lfo, points);
        lfo.startTime = e;
        lfo.endTime = f;
        lfo.startPitch = model::evaluatePitchCurve (points, e);
        lfo.endPitch = model::evaluatePitchCurve (points, f);
        lfo.generatedPoints = voice::renderLfoToPitchPoints (lfo, base);
        changed = true;
    }
    return changed;
}

void refitNotes (model::NoteSequence& sequence, const std::vector<int>& ids)
{
    model::NoteSequence::NoteList changed;
    for (const int id : ids)
    {
        auto note = sequence.findNote (id);
        if (note && refit (*note))
            changed.push_back (std::move (*note));
    }
    sequence.replaceNotes (changed);
}

void reanchorNoteLfos (const RollContext& context, int noteId)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return;
    const auto& edit = context.state.curveEdit;
    const int skip = edit.lfoDialogNoteId == noteId ? edit.lfoDialogIndex : -1;
    auto note = sequence->findNote (noteId);
    if (! note || ! refit (*note, skip))
        return;
    sequence->replaceNotes ({ *note });
}

void bindHooks (const RollContext& context, RollHooks& hooks)
{
    hooks.reanchorNoteLfos = [&context] (int noteId) { reanchorNoteLfos (context, noteId); };
}
} // namespace glimmerkey::pianoroll::lfoAnchors
