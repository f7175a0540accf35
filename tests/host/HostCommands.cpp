/*
 * Turns typed text into checked values for the command reader and the command-line options. The
 * number readers build on readNumber and write their outputs only after every check has passed.
 * parseCommand splits a line into its first word and the rest, and the branch for that word checks
 * the rest; a refusal returns nullopt with the reason in the error text.
 */
#include "HostCommands.h"

#include "platform/CheckedNumbers.h"

#include <cmath>

namespace glimmerkey::testhost
{
bool readNumber (const juce::String& text, double& value)
{
    // Kept in a local because the two pointers below point into it.
    const auto utf8 = text.toStdString();
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    double read = 0.0;
    // Reading must stop exactly at the end, so "120x" is refused although it starts with a number.
    if (begin == end || platform::CheckedNumbers::readDecimal (begin, end, read) != end || ! std::isfinite (read))
        return false;
    value = read;
    return true;
}

bool readTimeSignature (const juce::String& text, int& numerator, int& denominator)
{
    if (! text.containsChar ('/'))
        return false;
    double top = 0.0, bottom = 0.0;
    // Only the first slash splits: "4/4/4" leaves "4/4" as the lower part, which readNumber
    // refuses.
    if (! readNumber (text.upToFirstOccurrenceOf ("/", false, false), top)
        || ! readNumber (text.fromFirstOccurrenceOf ("/", false, false), bottom))
        return false;
    const bool wholeNumbers = top == std::floor (top) && bottom == std::floor (bottom);
    // The range test comes before the cast, so the power-of-two test only sees 1 to 32. "12/8"
    // passes, "4/6" fails.
    if (! wholeNumbers || top < 1.0 || top > 32.0 || bottom < 1.0 || bottom > 32.0 || ! juce::isPowerOfTwo ((int) bottom))
        return false;
    numerator = (int) top;
    denominator = (int) bottom;
    return true;
}

bool readTempo (const juce::String& text, double& bpm)
{
    double value = 0.0;
    if (! readNumber (text, value) || value < minTempo || value > maxTempo)
        return false;
    bpm = value;
    return true;
}

std::optional<Command> parseCommand (const juce::String& line, juce::String& error)
{
    const auto trimmed = line.trim();
    // Without a space the word is the whole line and the rest is empty. Later spaces stay in the
    // rest, so "save my state.bin" keeps its full path.
    const auto word = trimmed.upToFirstOccurrenceOf (" ", false, false);
    const auto rest = trimmed.fromFirstOccurrenceOf (" ", false, false).trim();
    Command command;
    const auto bare = [&] (Command::Kind kind) -> std::optional<Command> {
        if (rest.isNotEmpty())
        {
            error = "\"" + word + "\" takes nothing after it";
            return std::nullopt;
        }
        command.kind = kind;
        return command;
    };

    if (word == "tempo")
    {
        command.kind = Command::Kind::tempo;
        if (readTempo (rest, command.number))
            return command;
        error = "tempo needs a number of beats per minute from " + juce::String (minTempo) + " to " + juce::String (maxTempo);
        return std::nullopt;
    }
    if (word == "timesig")
    {
        command.kind = Command::Kind::timeSignature;
        if (readTimeSignature (rest, command.numerator, command.denominator))
            return command;
        error = "timesig needs N/D: N from 1 to 32, D a power of two up to 32";
        return std::nullopt;
    }
    if (word == "locate")
    {
        command.kind = Command::Kind::locate;
        // No lower bound is tested here: readNumber takes no sign, so what it accepts is 0 or
        // more.
        if (readNumber (rest, command.number))
            return command;
        error = "locate needs a beat of 0 or more";
        return std::nullopt;
    }
    if (word == "save" || word == "midi")
    {
        command.kind = word == "save" ? Command::Kind::save : Command::Kind::midi;
        command.path = rest;
        if (rest.isNotEmpty())
            return command;
        error = word + " needs the path of a file";
        return std::nullopt;
    }
    if (word == "play")
        return bare (Command::Kind::play);
    if (word == "stop")
        return bare (Command::Kind::stop);
    if (word == "status")
        return bare (Command::Kind::status);
    if (word == "quit")
        return bare (Command::Kind::quit);
    error = trimmed.isEmpty() ? juce::String ("an empty line is no command") : "unknown command \"" + word + "\"";
    return std::nullopt;
}
} // namespace glimmerkey::testhost
