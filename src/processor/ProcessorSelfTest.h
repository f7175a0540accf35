#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace glimmerkey::processor
{
/** The stand-alone app's command-line check ("--selftest"): the processor knows its version and
    can save and restore its state. It writes its result lines to a file and to standard output
    and ends the process with 0 (all passed) or 1. */
class ProcessorSelfTest
{
public:
    struct Result
    {
        juce::StringArray lines;
        bool allPassed = true;

        void add (const juce::String& name, bool passed, const juce::String& detail);
    };

    /** True when one argument is exactly "--selftest". */
    static bool isRequested (const juce::StringArray& arguments);

    /** The result file: "glimmerkey-selftest.txt" in the temporary folder, or the last
        "--selftest-out=<path>" argument (quotes removed). */
    static juce::File outputFile (const juce::StringArray& arguments);

    /** Runs the checks on `processor` (message thread). */
    static Result run (juce::AudioProcessor& processor);

    /** Writes the result to the file (with "\r\n" line ends) and to standard output; returns the
        exit code. A file that cannot be written still leaves the output and the code. */
    static int report (const Result& result, const juce::File& file);
};
} // namespace glimmerkey::processor
