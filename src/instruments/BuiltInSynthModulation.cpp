// The synthesiser's modulation as the message thread edits it: LFO settings and shapes, macros,
// routes and expression curves, handed to the voices as one immutable record.
#include "instruments/BuiltInSynth.h"

#include "instruments/synth/SynthCurveTables.h"
#include "instruments/synth/SynthSettingStore.h"

#include <cmath>

using namespace glimmerkey::instruments;

namespace
{
// Length of one LFO cycle in beats, indexed by the division setting: 0 is 16 beats, 4 is one beat,
// 10 is an eighth of a beat. The eleven entries match the 0 to 10 clamps in updateLfos,
// setLfoDivision and loadLfos, so a change of size has to reach all three.
constexpr double beatsPerCycle[11] = { 16.0, 8.0, 4.0, 2.0, 1.0, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };
} // namespace

//==============================================================================
// LFOs

void BuiltInSynth::updateLfos()
{
    const double tempo = params.tempoBpm.load();
    for (size_t n = 0; n < params.lfos.size(); ++n)
    {
        const auto& lfo = params.lfos[n];
        auto& run = params.lfoRun[n];
        // At 120 BPM there are two beats a second, so division 2, four beats long, gives 120 / 60
        // / 4 = 0.5 Hz. With sync off the tempo has no part in the rate.
        const double rate = lfo.sync.load() ? tempo / 60.0 / beatsPerCycle[juce::jlimit (0, 10, lfo.division.load())]
                                            : lfo.rate.load();
        run.rateHz.store (std::isfinite (rate) ? std::max (0.0, rate) : 0.0);
        run.shape.store (juce::jlimit (0, 7, lfo.shape.load()));
        // Mode 1 retriggers whatever the flag says. The flag itself is left alone, so it counts
        // again when the mode returns to 0.
        run.retriggers.store (lfo.retrigger.load() || lfo.mode.load() == 1);
        run.mode.store (lfo.mode.load());
        const double phase = lfo.phase.load();
        // Wraps into 0 up to but not including 1: a phase of 1.0, which setLfoPhase allows, starts
        // at 0.0.
        run.startPhase.store (phase - std::floor (phase));
        run.smoothing.store (juce::jlimit (0.0, 1.0, lfo.smoothing.load()));
    }
}

void BuiltInSynth::setTempo (double bpm)
{
    if (! std::isfinite (bpm) || bpm <= 0.0)
        return;
    params.tempoBpm.store (bpm);
    updateLfos();
}

void BuiltInSynth::setLfoRate (double hz, int lfo)
{
    storeClamped (params.lfos[(size_t) lfoIndex (lfo)].rate, hz, 0.01, 40.0);
    updateLfos();
}

void BuiltInSynth::setLfoPhase (double cycles, int lfo)
{
    storeClamped (params.lfos[(size_t) lfoIndex (lfo)].phase, cycles, 0.0, 1.0);
    updateLfos();
}

void BuiltInSynth::setLfoShape (int shape, int lfo)
{
    params.lfos[(size_t) lfoIndex (lfo)].shape.store (juce::jlimit (0, 7, shape));
    updateLfos();
}

void BuiltInSynth::setLfoDivision (int division, int lfo)
{
    params.lfos[(size_t) lfoIndex (lfo)].division.store (juce::jlimit (0, 10, division));
    updateLfos();
}

void BuiltInSynth::setLfoMode (int mode, int lfo)
{
    params.lfos[(size_t) lfoIndex (lfo)].mode.store (mode > 0 ? 1 : 0);
    updateLfos();
}

void BuiltInSynth::setLfoSync (bool sync, int lfo)
{
    params.lfos[(size_t) lfoIndex (lfo)].sync.store (sync);
    updateLfos();
}

void BuiltInSynth::setLfoRetrigger (bool retrigger, int lfo)
{
    params.lfos[(size_t) lfoIndex (lfo)].retrigger.store (retrigger);
    updateLfos();
}

void BuiltInSynth::setLfoSmoothing (double smoothing, int lfo)
{
    storeClamped (params.lfos[(size_t) lfoIndex (lfo)].smoothing, smoothing, 0.0, 1.0);
    updateLfos();
}

void BuiltInSynth::setLfoShapeCurve (const CurvePoints& points, int lfo)
{
    // editLock has to be re-entrant: setModRoute holds it while publishModRoutes takes it again,
    // and loadState holds it around the setters it calls.
    const std::scoped_lock lock (editLock);
    const auto i = (size_t) lfoIndex (lfo);
    // The points are kept as given for saving and for lfoShapeCurve, while the voices get the
    // table computed from them. Publishing copies the draft, so it has to come after both draft
    // fields are set.
    lfoPoints[i] = points;
    modulationDraft.lfoShape[i] = curveTables::lfoShape (points);
    modulationDraft.hasLfoShape[i] = true;
    publishModulation();
}

const BuiltInSynth::CurvePoints& BuiltInSynth::lfoShapeCurve (int lfo) const
{
    return lfoPoints[(size_t) lfoIndex (lfo)];
}

//==============================================================================
// Macros

void BuiltInSynth::setMacroValue (int macro, double value)
{
    // NaN has to be caught here because it passes through jlimit unchanged; an infinite value is
    // simply clamped to 0 or 1.
    if (macro < 0 || macro > 3 || std::isnan (value))
        return;
    params.macros[(size_t) macro].store (juce::jlimit (0.0, 1.0, value));
    markUnisonDirty (0);
    markUnisonDirty (1);
}

double BuiltInSynth::getMacroValue (int macro) const noexcept
{
    return macro >= 0 && macro < 4 ? params.macros[(size_t) macro].load() : 0.0;
}

juce::String BuiltInSynth::macroName (int macro) const
{
    const std::scoped_lock lock (editLock);
    if (macro < 0 || macro > 3)
        return {};
    const auto& name = macroNames[(size_t) macro];
    return name.isNotEmpty() ? name : "Macro " + juce::String (macro + 1);
}

void BuiltInSynth::setMacroName (int macro, const juce::String& name)
{
    const std::scoped_lock lock (editLock);
    // Trimming comes before the cut, so leading spaces do not use up the allowed length. A name of
    // spaces only becomes empty, which brings the default name back.
    if (macro >= 0 && macro < 4)
        macroNames[(size_t) macro] = name.trim().substring (0, maxMacroNameLength);
}

//==============================================================================
// Routes and curves

void BuiltInSynth::publishModulation()
{
    // Copies the whole draft, so later edits to it leave the published record as it was. No lock
    // is taken here: the caller has to hold editLock while the copy is made.
    modulation.publish (std::make_shared<const SynthModulation> (modulationDraft));
}

int BuiltInSynth::setModRoute (int source, int target, double depth, bool bipolar)
{
    const std::scoped_lock lock (editLock);
    if (! std::isfinite (depth))
        depth = 0.0;
    // Setting a source and target pair again updates its depth and polarity in place and keeps its
    // index, enabled flag and curve. Because the search comes before the size check, that also
    // works when the list is full.
    for (size_t i = 0; i < routes.size(); ++i)
        if (routes[i].source == source && routes[i].target == target)
        {
            routes[i].depth = depth;
            routes[i].bipolar = bipolar;
            publishModRoutes();
            return (int) i;
        }
    if ((int) routes.size() >= maxRoutes)
        return -1;
    ModRoute route;
    route.source = source;
    route.target = target;
    route.depth = depth;
    route.bipolar = bipolar;
    routes.push_back (route);
    // An empty curve at the same index keeps routeCurves in step with routes.
    routeCurves.emplace_back();
    publishModRoutes();
    return (int) routes.size() - 1;
}

void BuiltInSynth::setModRouteFlag (int index, bool enabled)
{
    const std::scoped_lock lock (editLock);
    if (index < 0 || index >= (int) routes.size())
        return;
    routes[(size_t) index].enabled = enabled;
    publishModRoutes();
}

void BuiltInSynth::setModRouteCurve (int index, const CurvePoints& points)
{
    const std::scoped_lock lock (editLock);
    if (index < 0 || index >= (int) routes.size())
        return;
    if ((int) routeCurves.size() < (int) routes.size())
        routeCurves.resize (routes.size());
    routeCurves[(size_t) index] = points;
    auto& route = routes[(size_t) index];
    // Fewer than two points switch the curve off. The table is computed all the same, so
    // routeResponse has to accept a short list.
    route.curveOn = points.size() >= 2;
    route.curve = curveTables::routeResponse (points);
    publishModRoutes();
}

const BuiltInSynth::CurvePoints& BuiltInSynth::modRouteCurve (int index) const
{
    static const CurvePoints none;
    return index >= 0 && index < (int) routeCurves.size() ? routeCurves[(size_t) index] : none;
}

void BuiltInSynth::clearModRoutes()
{
    const std::scoped_lock lock (editLock);
    routes.clear();
    routeCurves.clear();
    publishModRoutes();
}

void BuiltInSynth::publishModRoutes()
{
    const std::scoped_lock lock (editLock);
    // Draft entries past routeCount keep what an earlier publish left there, so readers have to
    // stop at the count.
    const int count = std::min ((int) routes.size(), maxRoutes);
    modulationDraft.routeCount = count;
    // Starts from false each time, since the loop can only raise it; removing the last filter
    // envelope route thus lowers it again.
    modulationDraft.routesUseFilterEnvelope = false;
    for (int i = 0; i < count; ++i)
    {
        modulationDraft.routes[(size_t) i] = routes[(size_t) i];
        if (routes[(size_t) i].source == ModSource::filterEnvelope)
            modulationDraft.routesUseFilterEnvelope = true;
    }
    publishModulation();
    // Both layers recompute their unison sets at the next span, as a changed route set may move them.
    markUnisonDirty (0);
    markUnisonDirty (1);
}

void BuiltInSynth::setExpressionCurve (int index, const CurvePoints& points)
{
    const std::scoped_lock lock (editLock);
    if (index < 0 || index > 3)
        return;
    const auto i = (size_t) index;
    expressionPoints[i] = points;
    // With fewer than two points the old table stays in the draft, so hasExpression decides
    // whether it counts.
    modulationDraft.hasExpression[i] = points.size() >= 2;
    if (modulationDraft.hasExpression[i])
        modulationDraft.expression[i] = curveTables::expression (points);
    publishModulation();
}

const BuiltInSynth::CurvePoints& BuiltInSynth::expressionCurve (int index) const
{
    return expressionPoints[(size_t) juce::jlimit (0, 3, index)];
}

void BuiltInSynth::setBendRanges (int mpeRange, int, bool)
{
    // Channel 1 follows the bend range its own RPN sets (the pitch-wheel path sends one before
    // its first note); the member channels take the MPE range.
    params.memberBendRange.store (juce::jlimit (1, 96, mpeRange));
}
