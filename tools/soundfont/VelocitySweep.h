#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::tools
{
/** How a renderer's level follows velocity: a MIDI file that plays one key at every velocity 1 to
    127 on each of a few programs, and the comparison of two renders of it. Each note's level is
    taken against the same program's note at velocity 127, so the renderers' overall gains and the
    regions' own attenuations cancel and only the velocity curve is compared. */
class VelocitySweep
{
public:
    /** Seconds from one note-on to the next, how long a note is held, and the silence before
        each program's sweep (the last program's loudest note dies away in it). */
    static constexpr double noteSpacing = 1.2, noteLength = 0.5, programGap = 4.0;
    /** Where a note's level is read: its held part after the attack, in seconds from its note-on. */
    static constexpr double readFrom = 0.1, readLength = 0.35;
    /** When the note of `velocity` (1..127) of the `programIndex`th program starts, in seconds. */
    static double noteOnTime (int programIndex, int velocity);

    /** Channel 1, one program after another: velocities 1..127 at `key`. */
    static juce::MidiFile make (const std::vector<int>& programs, int key = 60);

    struct Row
    {
        int program = 0, velocity = 0;
        double oursDb = 0.0, peerDb = 0.0; ///< against the program's velocity-127 note
    };
    /** Every note's relative level in both renders, read in the held part of the note. */
    static std::vector<Row> measure (const std::vector<int>& programs, const juce::AudioBuffer<float>& ours,
                                     const juce::AudioBuffer<float>& peer, double sampleRate);
    /** Takes off each row's level what the player's own rules add against the peer's at its
        velocity, less what they add at 127 (`rules` in dB, as GainRules gives them). */
    static void takeOffRules (std::vector<Row>& rows, const std::function<double (int program, int velocity)>& rules);
    /** Prints one line per program (largest difference, and the curve every 14 velocities) and
        returns whether every note is within `limitDb` of the peer. */
    static bool report (const std::vector<Row>& rows, double limitDb);
};
} // namespace glimmerkey::tools
