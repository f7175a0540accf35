// The test host's command lines and options, as a test or a person types them: every line gives a
// command whose numbers lie in the host's ranges, or an error that says why; every command line
// gives options in those ranges, or an error.
#include "support/FuzzJuce.h"

#include "host/HostCommands.h"
#include "host/HostOptions.h"

#include <cmath>
#include <cstdlib>

namespace
{
using namespace glimmerkey::testhost;

bool validSignature (int numerator, int denominator)
{
    return numerator >= 1 && numerator <= 32 && denominator >= 1 && denominator <= 32 && juce::isPowerOfTwo (denominator);
}

void checkLine (const juce::String& line)
{
    juce::String error;
    const auto command = parseCommand (line, error);
    if (! command)
    {
        if (error.isEmpty())
            std::abort();
        return;
    }
    const bool fine = (command->kind != Command::Kind::tempo || (command->number >= minTempo && command->number <= maxTempo))
                      && (command->kind != Command::Kind::locate || (std::isfinite (command->number) && command->number >= 0.0))
                      && (command->kind != Command::Kind::timeSignature || validSignature (command->numerator, command->denominator))
                      && ((command->kind != Command::Kind::save && command->kind != Command::Kind::midi) || command->path.isNotEmpty());
    if (! fine)
        std::abort();
}

void checkOptions (const juce::String& text)
{
    juce::String error;
    const auto options = parseOptions (juce::StringArray::fromTokens (text, " ", "\""), error);
    if (! options)
    {
        if (error.isEmpty())
            std::abort();
        return;
    }
    if (! (options->tempo >= minTempo && options->tempo <= maxTempo) || ! validSignature (options->numerator, options->denominator)
        || ! std::isfinite (options->sampleRate) || options->sampleRate < 1.0 || options->blockSize < 1)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = glimmerkey::fuzz::textOf (data, size);
    for (const auto& line : juce::StringArray::fromLines (text))
        checkLine (line);
    checkOptions (text);
    return 0;
}
