/*
 * Checks that the processor has a version and can take back the state it saves, then turns the
 * outcome into text and an exit code. isRequested and outputFile interpret the command line, run
 * collects the lines and the overall verdict in a Result, and report delivers that Result without
 * checking anything itself. Nothing is kept between calls, so the Result is the sole link between
 * run and report.
 */
#include "processor/ProcessorSelfTest.h"

#include "platform/AtomicFileWriter.h"

#include <cstdio>
#include <cstdlib>

namespace glimmerkey::processor
{
void ProcessorSelfTest::Result::add (const juce::String& name, bool passed, const juce::String& detail)
{
    // A failed check stays decisive: no later pass can set this back to true.
    allPassed = allPassed && passed;
    lines.add ((passed ? "PASS " : "FAIL ") + name + " - " + detail);
}

bool ProcessorSelfTest::isRequested (const juce::StringArray& arguments)
{
    return arguments.contains ("--selftest");
}

juce::File ProcessorSelfTest::outputFile (const juce::StringArray& arguments)
{
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("glimmerkey-selftest.txt");
    for (const auto& arg : arguments)
    {
        if (! arg.startsWith ("--selftest-out="))
            continue;
        // Cutting at the first equals sign keeps any later ones in the path. An empty path leaves
        // the file chosen so far.
        const auto path = arg.fromFirstOccurrenceOf ("=", false, false).unquoted();
        if (path.isNotEmpty())
            file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
    return file;
}

ProcessorSelfTest::Result ProcessorSelfTest::run (juce::AudioProcessor& processor)
{
    Result result;
    const juce::String version (JucePlugin_VersionString);
    result.add ("version", version.isNotEmpty(), version);

    juce::MemoryBlock a, b;
    processor.getStateInformation (a);
    if (a.getSize() > 0)
        processor.setStateInformation (a.getData(), (int) a.getSize());
    processor.getStateInformation (b);
    // An empty first save skips the restore and has to fail here, since 0 and 0 bytes would
    // otherwise count as equal. Sizes are compared, not contents.
    result.add ("state save / load", a.getSize() > 0 && a.getSize() == b.getSize(),
                juce::String ((juce::int64) a.getSize()) + " -> " + juce::String ((juce::int64) b.getSize()) + " bytes");

    // The verdict must follow the last add, because it sums up the checks made so far.
    result.lines.add (result.allPassed ? "SELFTEST PASS" : "SELFTEST FAIL");
    return result;
}

int ProcessorSelfTest::report (const Result& result, const juce::File& file)
{
    const auto text = result.lines.joinIntoString ("\n") + "\n";

    // Plain 8-bit text, no byte-order mark, "\r\n" line ends.
    const auto fileText = text.replace ("\n", "\r\n");
    if (! platform::AtomicFileWriter::writeText (file, fileText))
        std::fprintf (stderr, "Glimmerkey self-test: cannot write %s\n", file.getFullPathName().toRawUTF8());

    std::fputs (text.toRawUTF8(), stdout);
    std::fflush (stdout);
    std::fflush (stderr);
    return result.allPassed ? 0 : 1;
}
} // namespace glimmerkey::processor
