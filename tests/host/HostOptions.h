// The test host's command line.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace glimmerkey::testhost
{
/** What the host is started with. */
struct HostOptions
{
    juce::File bundle; ///< the VST3 bundle (or its binary) to load
    double sampleRate = 48000.0;
    int blockSize = 512;
    double tempo = 120.0;
    int numerator = 4, denominator = 4;
    bool playing = false;
    juce::File restore;     ///< a state (as "save" writes it) given to the plug-in before its window opens
    juce::File saveOnClose; ///< where the plug-in's state goes when the window closes
};

/** The options in `arguments` (the command line without the program's name); nothing, with the
    reason in `error`, when they are wrong. Paths are taken from the working folder. */
std::optional<HostOptions> parseOptions (const juce::StringArray& arguments, juce::String& error);

/** How to start the host and what it takes on its standard input. */
juce::String usage();
} // namespace glimmerkey::testhost
