#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::tools
{
class GainRules;

/** Compares two renders of one MIDI file note by note: the pitch of every pitched note that
    sounds alone (a difference-function estimate near the pitch the note sounds at), its level
    (energy of both channels in dB) and its release (the level 0.2 to 0.5 s after the note-off
    against the held level, shown but not judged), and the pitch along notes that sound alone
    under a moving pitch wheel (read near the wheel's pitch, with the bend the wheel asks for
    beside it). Prints a table; returns whether every note is within the limits. */
class NoteComparison
{
public:
    /** A held note's pitch agrees to a cent (the tracker reads a steady tone within a tenth; two
        renders' waveforms, their layers' phases and interpolation, move it further). Under a
        moving wheel fluidsynth plays whole cents, up to 2 below the wheel's pitch, and the
        tracker reads a glide: 5 cents there. */
    struct Limits
    {
        double heldCents = 1.0, bentCents = 5.0, decibels = 3.0;
    };
    /** How much louder (dB) the player's gain rules make a note than the peer's rules do, for
        bank, program, key and velocity, a note held `held` seconds measured over [from, from +
        length) seconds after its note-on; taken off each note's level difference. */
    using RuleDifference = std::function<double (int bank, int program, int key, int velocity, double held, double from, double length)>;
    /** The note (bank, program, key, velocity, held seconds) rendered alone by the player for its
        first `length` seconds with its layers balanced as the peer balances them: two channels,
        empty when it cannot be. */
    using PeerBalanced = std::function<juce::AudioBuffer<float> (int bank, int program, int key, int velocity, double held, double length)>;
    /** The key (with its fraction) a note sounds at with the wheel centred: a font's tunings put
        a drum's or an effect's note far from its key's pitch. Without it, the key itself. */
    using SoundingKey = std::function<double (int bank, int program, int key, int velocity)>;
    /** Seconds after its note-on when a note's pitch envelope holds still (0 without one): a
        held note's pitch is read after it. Down a pitch drop the two renders part by several
        cents for a millisecond's difference in where the drop is (fluidsynth moves its envelopes
        in steps of 64 samples), and a reading over a window the pitch slides across means
        nothing. */
    using PitchSettles = std::function<double (int bank, int program, int key, int velocity)>;

    /** With `balanced`, a held note's pitch is judged on the player's note in the peer's balance
        (both pitches are printed): the player's pan law and attenuation rule weigh detuned layers
        otherwise than the peer's, which moves where between their pitches a channel reads. */
    static bool compare (const juce::MidiFile& midi, const juce::AudioBuffer<float>& ours, const juce::AudioBuffer<float>& peer,
                         double sampleRate, Limits limits, const RuleDifference& rules, const PeerBalanced& balanced = {},
                         const SoundingKey& sounding = {}, const PitchSettles& settles = {});
    /** The comparison against a font: its gain rules, the peer's balance and where its notes sound. */
    static bool compare (const juce::MidiFile& midi, const juce::AudioBuffer<float>& ours, const juce::AudioBuffer<float>& peer,
                         double sampleRate, Limits limits, GainRules& font);

    /** How many samples later the peer's note starts than ours (negative: earlier), from the
        two renders' correlation (both channels summed) over [from, from + length), within
        `maxLag`; 0 when they do not match clearly. fluidsynth starts a note a 64-sample block
        after its time: a recording whose own pitch glides (a drum's) is otherwise read at two
        moments of it. */
    static int peerDelay (const juce::AudioBuffer<float>& ours, const juce::AudioBuffer<float>& peer, int from, int length, int maxLag);

    /** The fundamental near `expectedHz` (within about a third of an octave) of a mono signal; 0
        when none is clear. With `clarity`, how deep its dip is (0 a perfect repeat, up to 0.5). */
    static double estimatePitch (const std::vector<float>& mono, int start, int length, double sampleRate, double expectedHz,
                                 double* clarity = nullptr);
    /** The clearest fundamental within two octaves of `expectedHz`: where a note sounds when its
        recording is not at its root key's pitch (a drum's), so the font's tunings cannot say; 0
        when none is clear. */
    static double searchPitch (const std::vector<float>& mono, int start, int length, double sampleRate, double expectedHz);
};
} // namespace glimmerkey::tools
