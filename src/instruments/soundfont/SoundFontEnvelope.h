#pragma once

#include "instruments/soundfont/SoundFontEngine.h"

namespace glimmerkey::instruments
{
/** The segments of a SoundFont voice's amplitude and modulation envelopes: delay, attack, hold,
    decay, sustain, release. Lengths are whole samples at the output rate; the amplitude envelope
    decays and releases exponentially (9.226 nepers, about 80 dB, over the segment's nominal
    length), the modulation envelope linearly. */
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
