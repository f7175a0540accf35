// The lines the test host takes on its standard input, one command each, and the numbers they
// and the command line carry.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace glimmerkey::testhost
{
/** The tempo range the host's play head takes, in beats per minute. */
inline constexpr double minTempo = 1.0, maxTempo = 999.0;

/** One command line. */
struct Command
{
    enum class Kind
    {
        tempo,         ///< "tempo BPM"
        timeSignature, ///< "timesig N/D"
        play,          ///< "play"
        stop,          ///< "stop"
        locate,        ///< "locate BEAT": the play head jumps there
        save,          ///< "save PATH": the plug-in's state into a file
        midi,          ///< "midi PATH": the MIDI it put out so far, as a MIDI file
        status,        ///< "status": what the transport and the MIDI counts are at
        quit           ///< "quit": as when the window is closed
    };
    Kind kind = Kind::status;
    double number = 0.0; ///< the tempo's bpm or the beat to locate to
    int numerator = 4, denominator = 4;
    juce::String path; ///< the rest of the line, as typed
};

/** The command a line holds; nothing, with the reason in `error`, when it holds none. */
std::optional<Command> parseCommand (const juce::String& line, juce::String& error);

/** A plain decimal filling the whole text (digits with an optional point and exponent, no sign
    or spaces) that is finite; false otherwise. */
bool readNumber (const juce::String& text, double& value);

/** "N/D" with N from 1 to 32 and D a power of two from 1 to 32; false otherwise. */
bool readTimeSignature (const juce::String& text, int& numerator, int& denominator);

/** A tempo of minTempo to maxTempo bpm; false otherwise. */
bool readTempo (const juce::String& text, double& bpm);
} // namespace glimmerkey::testhost
