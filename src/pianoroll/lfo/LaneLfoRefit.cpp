/*
 * Regenerates the points of the LFOs on notes' expression curves and on CC lanes by borrowing the
 * pitch LFO renderer: lane values go in as semitones and the rendered points come back as lane
 * values. The two refit functions change only the object they are handed; the functions bound as
 * hooks fetch it from the sequence, refit it, store it and then sync the roll. The throttle stands
 * apart: nothing here calls it before a refit.
 */
#include "pianoroll/lfo/LaneLfoRefit.h"
#include "pianoroll/lfo/LfoAnchors.h"

#include "model/CurveEvaluation.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "platform/Clock.h"
#include "voice/takes/LfoRenderer.h"

#include <cmath>

namespace glimmerkey::pianoroll::laneLfoRefit
{
namespace
{
constexpr std::uint32_t refitIntervalMs = 16;

/** A lane value shown to the generator as semitones, and back. */
double toSemitones (double v) noexcept { return 12.0 * v - 6.0; }
// Lane values 0..1 span -6..6 semitones, so 0.75 is 3 and comes back as 0.75. A swing past the
// lane's edge is cut off: 8 semitones would be 1.17 and becomes 1.
double fromSemitones (double s) noexcept { return juce::jlimit (0.0, 1.0, (s + 6.0) / 12.0); }

/** The generator's LFO for a lane LFO: its shape over (t0, t1) from p0 to p1, no anchors. */
template <typename LaneLfo>
model::PitchLfo generatorLfo (const LaneLfo& lfo, double t0, double t1, double v0, double v1, bool keepEnd)
{
    model::PitchLfo g;
    g.startTime = t0;
    g.endTime = t1;
    g.startPitch = toSemitones (v0);
    g.endPitch = toSemitones (v1);
    g.cycles = lfo.cycles;
    g.depth = lfo.depth;
    g.tied = lfo.tied;
    g.perpendicular = lfo.perpendicular;
    g.syncMode = 0;
    g.keepEnd = keepEnd;
    g.shapePoints = lfo.shapePoints;
    g.depthPoints = lfo.depthPoints;
    g.speedPoints = lfo.speedPoints;
    return g;
}

// Handles are offsets from their point, so their heights are only divided by 12, without the shift
// by 6 that the value gets: 3 semitones of handle are 0.25 of the lane. `widthScale` stretches
// their widths by as much as the caller stretched time.
model::AutomationPoint toLanePoint (const model::PitchPoint& r, double time, double widthScale)
{
    model::AutomationPoint p;
    p.time = time;
    p.value = fromSemitones (r.pitch);
    p.handleInX = r.handleInX * widthScale;
    p.handleInY = r.handleInY / 12.0;
    p.handleOutX = r.handleOutX * widthScale;
    p.handleOutY = r.handleOutY / 12.0;
    p.broken = r.broken;
    return p;
}
} // namespace

bool refitExpressionLfos (model::NoteData& note)
{
    bool changed = false;
    for (auto& lfo : note.expressionLfos)
    {
        // A curve with no points is the lane's resting line (0.5), and the LFO rides on that.
        const auto& points = note.expressionCurve (lfo.type);
        const auto [e, f] = lfoAnchors::anchoredRangeOf (lfo, points);
        // The end values are read off the curve at the anchored times, so the LFO follows a curve
        // that was edited under it.
        const double v0 = model::evaluateExpressionCurve (points, e), v1 = model::evaluateExpressionCurve (points, f);
        const auto rendered = voice::renderLfoToPitchPoints (generatorLfo (lfo, e, f, v0, v1, lfo.keepEnd),
                                                             model::expressionBaseLine (points));
        // Range and end values are stored along with the points, so they describe the same render.
        lfo.startTime = e;
        lfo.endTime = f;
        lfo.startValue = v0;
        lfo.endValue = v1;
        lfo.generatedPoints.clear();
        lfo.generatedPoints.reserve (rendered.size());
        for (const auto& r : rendered)
            lfo.generatedPoints.push_back (toLanePoint (r, r.time, 1.0));
        changed = true;
    }
    return changed;
}

bool refitCcLane (model::CCAutomationLane& lane)
{
    bool changed = false;
    for (auto& lfo : lane.lfos)
    {
        const double t0 = lfo.startTime, t1 = lfo.endTime, span = t1 - t0;
        // Written as a negated test so that a NaN span is skipped too. An LFO with no points yet
        // is left without them.
        if (lfo.generatedPoints.empty() || ! (span > 0.001))
            continue;
        // The renderer sees this LFO as running from 0 to 1: with t0 = 4 and a span of 2, x = 0.25
        // reads the curve at 4.5, and a point rendered at 0.25 is put back at 4.5 with its handles
        // twice as wide.
        const auto base = [curve = lane.points, t0, span] (double x) {
            return toSemitones (model::evaluateExpressionCurve (curve, t0 + juce::jlimit (0.0, 1.0, x) * span));
        };
        // Unlike a note's LFO, this one keeps its stored times and end values; only the points are
        // replaced.
        const auto rendered = voice::renderLfoToPitchPoints (generatorLfo (lfo, 0.0, 1.0, lfo.startValue, lfo.endValue, false), base);
        lfo.generatedPoints.clear();
        lfo.generatedPoints.reserve (rendered.size());
        for (const auto& r : rendered)
            lfo.generatedPoints.push_back (toLanePoint (r, t0 + span * r.time, span));
        changed = true;
    }
    return changed;
}

void reanchorNoteExpressionLfos (const RollContext& context, int noteId)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return;
    // The refit is the last test, so it runs only on a note that exists and has LFOs, and its
    // result is in `note` before the replace.
    auto note = sequence->findNote (noteId);
    if (! note || note->expressionLfos.empty() || ! refitExpressionLfos (*note))
        return;
    sequence->replaceNotes ({ *note });
    context.model.syncNotes();
}

void refitCcLaneLfos (const RollContext& context, int laneId)
{
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return;
    // Only a lane with an LFO has anything to refit.
    bool hasLfo = false;
    for (const auto& lane : context.model.lanes())
        hasLfo = hasLfo || (lane.laneId == laneId && ! lane.lfos.empty());
    if (! hasLfo)
        return;
    // Rendered on a copy, so the sequence's lock is held only to put the LFOs back.
    auto lane = sequence->findCCLane (laneId);
    // Only the LFOs are moved into the held lane, so its other fields stay as the sequence has
    // them. Publishing and syncing wait until that change has succeeded.
    if (lane && refitCcLane (*lane)
        && sequence->changeCCLane (laneId, [&lane] (model::CCAutomationLane& held) { held.lfos = std::move (lane->lfos); }))
    {
        sequence->publishDirtyCCLanes();
        context.model.syncLanes();
    }
}

bool refitDue (const RollContext& context)
{
    auto& throttle = context.registries.folderStates.get<RefitThrottle>();
    const auto now = context.nowMs();
    // `ran` lets the first call through whatever `lastMs` holds. A refused call doesn't touch
    // `lastMs`, so a steady stream isn't held off for good: after a pass at 100, 116 is refused
    // and 117 passes.
    if (throttle.ran && platform::Clock::elapsedMs (throttle.lastMs, now) <= refitIntervalMs)
        return false;
    throttle.ran = true;
    throttle.lastMs = now;
    return true;
}

void bindHooks (const RollContext& context, RollHooks& hooks)
{
    // The hooks hold the context by reference, so it must outlive them.
    hooks.refitCcLaneLfos = [&context] (int laneId) { refitCcLaneLfos (context, laneId); };
    hooks.reanchorNoteExpressionLfos = [&context] (int noteId) { reanchorNoteExpressionLfos (context, noteId); };
}
} // namespace glimmerkey::pianoroll::laneLfoRefit
