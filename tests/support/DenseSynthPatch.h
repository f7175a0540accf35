#pragma once

#include "instruments/BuiltInSynth.h"
#include "instruments/synth/ModRoute.h"

namespace glimmerkey::test
{
/** The built-in synthesiser's heaviest voice: two 16-voice unison layers (a 64-frame factory table
    and a saw), sub and noise, the 24 dB filter with its envelope, four running LFOs routed to
    cutoff, pitch, pan and level (or, with `movingPosition`, layer A's table position), and
    pressure on cutoff. Shared by the render benchmarks and the test that pins its sound. */
inline void denseSynthPatch (::BuiltInSynth& s, double sampleRate, bool movingPosition)
{
    using namespace instruments;
    s.prepare (sampleRate);
    for (int l = 0; l < 2; ++l)
    {
        s.setLayerOn (l, true);
        s.setUnisonVoices (l, 16);
        s.setUnisonDetune (l, 30.0);
    }
    s.buildFactoryWavetable (0, 0);
    s.setWavetablePosition (0, 0.3);
    s.setSubOscillator (true, 0, -1, 0.5);
    s.setNoise (true, 1, 0.1);
    s.setFilterEnabled (true);
    s.setFilterType (1);
    s.setFilterCutoff (2000.0);
    s.setFilterResonance (0.4);
    s.setFilterEnvAmount (1.5);
    s.setPressureToCutoff (0.5);
    s.setSustain (1.0);
    for (int n = 0; n < 4; ++n)
    {
        s.setLfoShape (n, n);
        s.setLfoSync (false, n);
        s.setLfoRate (0.7 + n, n);
    }
    s.setModRoute (ModSource::lfo1, ModTarget::cutoff, 0.1, true);
    s.setModRoute (ModSource::lfo2, ModTarget::layerBPitch, 0.005, true);
    s.setModRoute (ModSource::lfo3, ModTarget::voicePan, 0.5, true);
    s.setModRoute (ModSource::lfo4, movingPosition ? ModTarget::layerAPosition : ModTarget::level, 0.3, false);
}
} // namespace glimmerkey::test
