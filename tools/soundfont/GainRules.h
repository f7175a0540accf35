#pragma once

#include "instruments/soundfont/SoundFontEngine.h"

#include <juce_core/juce_core.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace glimmerkey::tools
{
/** How much louder the player's own gain rule makes a note than fluidsynth's rule does. The player
    takes a region's attenuation as 0.01 dB per centibel, fluidsynth as 0.04 dB (0.4 of the
    format's 0.1); both follow velocity by the format's default concave curve, and neither moves the
    cutoff with velocity unless the font's own modulators do. The note is played
    alone through the player's engine under each rule and the two levels compared over the same
    stretch of it: a note of several layers at different attenuations weighs each by what it
    really adds, interference of layers in phase included, where an average of the layers'
    decibels does not. */
class GainRules
{
public:
    /** Null when the file is not a font the engine loads. */
    static std::unique_ptr<GainRules> load (const juce::File& font, double sampleRate);
    explicit GainRules (std::unique_ptr<instruments::SoundFontEngine> engine, double sampleRate);

    /** Ours less fluidsynth's, in dB, over [from, from + length) seconds after the note-on of a
        note held `held` seconds; 0 for a preset the font does not have or a silent note. */
    double difference (int bank, int program, int key, int velocity, double held, double from, double length);

    /** The note played alone through the player's engine for its first `length` seconds (held
        `held`), balanced as fluidsynth balances a note's layers: its attenuation rule and its pan
        law (sine and cosine, where the player's is square roots). A note of detuned layers reads
        as a pitch between theirs, where their balance in each channel puts it: with the two
        balances alike, what is left between the renders is pitch. The channel is as reset (its
        pan centred, as in a song that never moves it). Empty for a preset the font lacks. */
    juce::AudioBuffer<float> aloneInPeerBalance (int bank, int program, int key, int velocity, double held, double length);

    /** The key (with its fraction) the note sounds at with the wheel centred, as the engine
        starts it: its loudest layer's pitch (the zones' coarse, fine and scale tuning, the
        sample's root and correction, and a pitch envelope's sustain). The key itself for a preset the font lacks or a key it
        does not play. */
    double soundingKey (int bank, int program, int key, int velocity);

    /** Seconds from the note-on until the note's pitch envelopes hold still: the latest of its
        layers' modulation envelopes that move the pitch, through delay, attack, hold and the
        decay to the sustain (at the key's own hold and decay). 0 when none moves the pitch, or
        for a preset the font lacks. */
    double pitchSettles (int bank, int program, int key, int velocity);

private:
    /** The note's energy in dB over the stretch, under the player's rules or fluidsynth's. */
    double levelDb (int preset, int key, int velocity, double held, double from, double length, bool peer);
    /** The note alone: `end` frames of interleaved stereo, under the player's gain rule or
        fluidsynth's (`peer`), with fluidsynth's pan law too when `peerPan`. */
    std::vector<float> renderAlone (int preset, int key, int velocity, double held, int end, bool peer, bool peerPan);
    int presetOf (int bank, int program) const;

    std::unique_ptr<instruments::SoundFontEngine> engine;
    double rate;
};
} // namespace glimmerkey::tools
