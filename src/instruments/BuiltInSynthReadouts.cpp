// What the window reads of the synthesiser's voices, and the route edits its panel makes.
#include "instruments/BuiltInSynth.h"

#include <cmath>

using namespace glimmerkey::instruments;

int BuiltInSynth::modSourceValues (int source, Readouts& out) const
{
    if (source >= ModSource::macro1 && source <= ModSource::macro4)
    {
        // The source number doubles as the macro index, so ModSource::macro1 to macro4 have to
        // stay 0 to 3. A macro has one value, however many voices sound.
        out[0] = params.macros[(size_t) source].load();
        return 1;
    }
    // The message side's modulation record holds the same curve tables the voices read.
    const std::scoped_lock lock (editLock);
    int count = 0;
    // The bound is inclusive because voices holds one entry beyond numVoices. Silent voices are
    // skipped, so a position in out is not a voice index.
    for (int i = 0; i <= numVoices && count < maxReadouts; ++i)
        if (const auto& v = *voices[(size_t) i]; v.isSounding())
            out[(size_t) count++] = v.modSourceValue (modulationDraft, source);
    return count;
}

int BuiltInSynth::voiceReadouts (int what, Readouts& out) const
{
    int count = 0;
    for (int i = 0; i <= numVoices && count < maxReadouts; ++i)
    {
        const auto& v = *voices[(size_t) i];
        if (! v.isSounding())
            continue;
        out[(size_t) count++] = what == 0 ? (double) v.getVelocity() : what == 1 ? v.getPanExpression() : v.smoothedCutoffHz();
    }
    return count;
}

const SynthVoice* BuiltInSynth::lastSoundingVoice() const noexcept
{
    // "Last" goes by index, not by time: with numVoices at 8 this looks at 7 down to 0, and the
    // extra voice at 8 is asked only when those are silent.
    for (int i = numVoices; --i >= 0;)
        if (voices[(size_t) i]->isSounding())
            return voices[(size_t) i].get();
    return voices[(size_t) numVoices]->isSounding() ? voices[(size_t) numVoices].get() : nullptr;
}

int BuiltInSynth::lastVoiceEnvelopeStage() const noexcept
{
    const auto* v = lastSoundingVoice();
    return v != nullptr ? (int) v->ampEnvelope().stage() : 0;
}

juce::String glimmerkey::instruments::BuiltInSynthControls::waveShapeName (int shape)
{
    static const char* const names[] { "Sine", "Saw", "Triangle", "Square", "Pulse" };
    return shape >= 0 && shape < 5 ? juce::String (names[shape]) : juce::String();
}

void BuiltInSynth::setModRouteDepth (int index, double depth)
{
    const std::scoped_lock lock (editLock);
    // NaN is refused because jlimit would let it through; infinities end up at -1 or 1.
    if (index < 0 || index >= (int) routes.size() || std::isnan (depth))
        return;
    routes[(size_t) index].depth = juce::jlimit (-1.0, 1.0, depth);
    publishModRoutes();
}

void BuiltInSynth::setModRouteBipolar (int index, bool bipolar)
{
    const std::scoped_lock lock (editLock);
    if (index < 0 || index >= (int) routes.size())
        return;
    routes[(size_t) index].bipolar = bipolar;
    publishModRoutes();
}

void BuiltInSynth::removeModRoute (int index)
{
    const std::scoped_lock lock (editLock);
    if (index < 0 || index >= (int) routes.size())
        return;
    // Later routes move down by one, so an index held for any of them is stale after this. The
    // curve goes with its route to keep both lists in step.
    routes.erase (routes.begin() + index);
    if (index < (int) routeCurves.size())
        routeCurves.erase (routeCurves.begin() + index);
    publishModRoutes();
}
