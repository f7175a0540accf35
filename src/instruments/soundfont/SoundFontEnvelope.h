#pragma once

#include "instruments/soundfont/SoundFontEngine.h"

namespace glimmerkey::instruments
{
/** The segments of a SoundFont voice's amplitude and modulation envelopes: delay, attack, hold,
    decay, sustain, release. Lengths are whole samples at the output rate. The amplitude envelope
    decays and releases at a constant rate in dB, 100 dB over the segment's nominal time (the
    SoundFont 2 rule): the decay stops at the sustain level, the release at -100 dB, so a release
    from a lower level is shorter. A release of no length (the quick end) fades 80 dB in 10 ms.
    The modulation envelope's attack follows the format's convex curve; its other segments move
    linearly. */
class SoundFontEnvelope
{
public:
    using Envelope = SoundFontEngine::VoiceEnvelope;

    /** Starts an envelope for a note: per-key hold and decay resolved, then the first segment. */
    static void setup (Envelope& env, const SoundFontEngine::EnvelopeParams& params, int key, int velocity,
                       bool amplitude, double rate);
    /** Moves on from the current segment, skipping segments of no length. */
    static void nextSegment (Envelope& env, double rate);
    /** Advances n samples. */
    static void advance (Envelope& env, int n, double rate);
    /** Enters the release segment from wherever the envelope is. */
    static void release (Envelope& env, double rate);
};
} // namespace glimmerkey::instruments
