// Every place that opens an audio file a user gives the program - a trigger pad's sample, the voice
// panel's file input, its take row, Scan Audio's overview and a scan layer's analysis - refuses the
// files that froze, looped or exhausted memory in the library's readers, and says why where it
// speaks to the user.
#include "pianoroll/scan/ScanJobResults.h"
#include "spectral/SpectralAnalyzer.h"
#include "support/TempFolder.h"
#include "views/voice/TakeDragRow.h"
#include "voice/recorder/AudioFileSource.h"
#include "voice/triggers/TriggerSample.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace glimmerkey;

namespace
{
/** What one reader made of a file: whether it took it, and what it said. */
struct Outcome
{
    bool taken = false;
    juce::String said;
};

Outcome scanAnalysis (const juce::File& file)
{
    spectral::SpectralAnalyzer analyzer;
    analyzer.spectralAnalysisStart (file.getFullPathName(), 120.0, 0.0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (analyzer.isAnalysing() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    EXPECT_FALSE (analyzer.isAnalysing()) << "the scan layer's thread ends";
    return { analyzer.hasAnalysisSnapshot(), analyzer.failureMessage() };
}

Outcome voiceFileInput (const juce::File& file)
{
    voice::AudioFileSource source;
    juce::String error;
    const bool taken = source.decode (file, 48000.0, error);
    return { taken, error };
}

Outcome scanOverview (const juce::File& file)
{
    const auto overview = pianoroll::deferred::computeFileOverview (file);
    return { overview.durationSeconds > 0.0, overview.problem };
}

Outcome triggerPad (const juce::File& file)
{
    return { voice::loadTriggerSampleFile (file.getFullPathName(), 48000.0).has_value(), {} };
}

Outcome takeRow (const juce::File& file)
{
    return { ! views::TakeDragRow::buildOverview (file).empty(), {} };
}
} // namespace

TEST (HostileAudioFiles, EveryReaderRefusesThemAndSaysWhyWhereItSpeaks)
{
    const juce::File data (GK_TEST_DATA_DIR "/instruments");
    test::TempFolder folder;
    const auto empty = folder / "empty.wav";
    ASSERT_TRUE (empty.create());
    struct File
    {
        juce::File file;
        const char* why; ///< what a reader that speaks says
    };
    const File files[] = {
        { data.getChildFile ("wav-4000-channels.wav"), "more than 64 channels" },
        { data.getChildFile ("wav-64ch-declared-4g.wav"), "header" }, // "shorter than its header says", or "its header claims more audio"
        { data.getChildFile ("rf64-declared-2e62.wav"), "header" }, // "shorter than its header says", or "its header claims more audio"
        { data.getChildFile ("mp3-istereo-oob.mp3"), "cannot be read" },
        { empty, "empty" },
    };
    struct Reader
    {
        const char* name;
        std::function<Outcome (const juce::File&)> read;
        bool speaks;
    };
    const Reader readers[] = {
        { "scan layer analysis", scanAnalysis, true },
        { "voice file input", voiceFileInput, true },
        { "Scan Audio overview", scanOverview, true },
        { "trigger pad sample", triggerPad, false },
        { "take row overview", takeRow, false },
    };
    for (const auto& reader : readers)
        for (const auto& f : files)
        {
            SCOPED_TRACE (juce::String (reader.name) + ": " + f.file.getFileName());
            ASSERT_TRUE (f.file.existsAsFile());
            const auto outcome = reader.read (f.file);
            EXPECT_FALSE (outcome.taken);
            if (reader.speaks)
                EXPECT_TRUE (outcome.said.contains (f.why)) << outcome.said;
        }
}
