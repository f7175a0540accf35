// Every place that opens an audio file a user gives the program - a trigger pad's sample, the voice
// panel's file input, its take row, Scan Audio's overview and a scan layer's analysis - refuses the
// files that froze, looped or exhausted memory in the library's readers, and says why where it
// speaks to the user.
#include "pianoroll/scan/ScanJobResults.h"
#include "platform/CheckedAudioReader.h"
#include "spectral/SpectralAnalyzer.h"
#include "support/OutsideFileBytes.h"
#include "support/TempFolder.h"
#include "views/voice/TakeDragRow.h"
#include "voice/recorder/AudioFileSource.h"
#include "voice/triggers/TriggerSample.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>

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

Outcome scanOverviewOutcome (const juce::File& file)
{
    const auto overview = pianoroll::deferred::computeFileOverview (file);
    return { overview.durationSeconds > 0.0, overview.problem };
}

Outcome triggerPadOutcome (const juce::File& file)
{
    return { voice::loadTriggerSampleFile (file.getFullPathName(), 48000.0).has_value(), {} };
}

Outcome takeRowOutcome (const juce::File& file)
{
    return { ! views::TakeDragRow::buildOverview (file).empty(), {} };
}

/** A 1 KB AIFF of 400 silent frames after ten marker and comment chunks that each count 65,535
    entries in two bytes: the library's reader took 13.8 s over it. */
juce::File aiffOfCountingChunks (const juce::File& file)
{
    juce::MemoryOutputStream body;
    body.write ("AIFFCOMM", 8);
    body.writeIntBigEndian (18);
    body.writeShortBigEndian (1);
    body.writeIntBigEndian (400);
    body.writeShortBigEndian (16);
    body.write ("\x40\x0b\xfa\0\0\0\0\0\0\0", 10); // 8000 as an 80-bit float
    for (int i = 0; i < 20; ++i)
    {
        body.write (i % 2 == 0 ? "MARK" : "COMT", 4);
        body.writeIntBigEndian (2);
        body.writeShortBigEndian ((short) 0xffff);
    }
    body.write ("SSND", 4);
    body.writeIntBigEndian (808);
    body << juce::MemoryBlock (808, true);
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    out.writeIntBigEndian ((int) body.getDataSize());
    out << body.getMemoryBlock();
    return test::outside::written (file, out.getMemoryBlock());
}

/** A FLAC stream's information declaring 2^36 samples and then 200 KB of no frame at all. */
juce::File flacOfNoFrames (const juce::File& file)
{
    juce::MemoryOutputStream out;
    out.write ("fLaC\x80\0\0\x22", 8);
    out.write ("\x10\0\x10\0\0\0\0\0\0\0", 10);           // blocks of 4096, frame sizes unknown
    out.write ("\x01\xf4\x00\xff\xff\xff\xff\xff", 8);        // 8000 Hz, mono, 16-bit, 2^36 - 1 samples
    out << juce::MemoryBlock (16 + 200000, true);                   // no MD5, then zeros
    return test::outside::written (file, out.getMemoryBlock());
}

/** A WAV of 4,000 mono 16-bit frames with a cue chunk of 87,000 points and a label list of
    100,000 labels (4 MB of markers the library turned into a million dictionary texts). */
juce::File wavOfManyMarkers (const juce::File& file)
{
    juce::MemoryOutputStream samples;
    for (int i = 0; i < 4000; ++i)
        samples.writeShort ((short) (8000 * std::sin (i * 0.05)));
    using namespace test::outside;
    return written (file, riffWave ({ { "fmt ", pcmFormat (1, 8000, 16) }, { "cue ", cuePoints (87000) }, { "LIST", labelList (100000) },
                                      { "data", samples.getMemoryBlock() } }));
}
} // namespace

TEST (HostileAudioFiles, EveryReaderRefusesThemAndSaysWhyWhereItSpeaks)
{
    const juce::File data (GK_TEST_DATA_DIR "/instruments");
    test::TempFolder folder;
    const auto empty = folder / "empty.wav";
    ASSERT_TRUE (empty.create());
    const auto counting = aiffOfCountingChunks (folder / "counting.aiff");
    const auto noFrames = flacOfNoFrames (folder / "no-frames.flac");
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
        { counting, "markers or comments" },
        { noFrames, "no audio" },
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
        { "Scan Audio overview", scanOverviewOutcome, true },
        { "trigger pad sample", triggerPadOutcome, false },
        { "take row overview", takeRowOutcome, false },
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

// A FLAC's last frame says it ends 2^30 frames in (86 bytes), an MP3's Xing tag 2^31 - 1 frames
// (1 MB of 65 s): each length was believed as far as a bound of 4,096 or 48 frames a byte let it,
// 44 s and 1,135 s. They are held to what the file's frames can hold.
TEST (HostileAudioFiles, DeclaredLengthsAreHeldToWhatTheFramesCanHold)
{
    const juce::File data (GK_TEST_DATA_DIR "/instruments");
    test::TempFolder folder;
    const auto mp3 = test::outside::written (folder / "xing.mp3", test::outside::mp3WithXingFrames (2500, 0x7fffffff));
    struct Case
    {
        juce::File file;
        double mostSeconds;
    };
    const Case cases[] = {
        // 44 bytes of frames after the stream information: four frames at most, of 4,096 at 8 kHz.
        { data.getChildFile ("flac-last-frame-number-lies.flac"), 4.0 * 4096 / 8000.0 },
        { mp3, 2500.0 * 1152 / 44100.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        const auto overview = pianoroll::deferred::computeFileOverview (c.file);
        EXPECT_TRUE (overview.problem.isEmpty()) << overview.problem;
        EXPECT_GT (overview.durationSeconds, 0.0);
        EXPECT_LE (overview.durationSeconds, c.mostSeconds + 0.01);
        auto opened = platform::CheckedAudioReader::open (c.file);
        ASSERT_NE (opened.reader, nullptr);
        EXPECT_LE ((double) opened.reader->lengthInSamples / opened.reader->sampleRate, c.mostSeconds + 0.01);
        EXPECT_TRUE (voiceFileInput (c.file).taken);
    }
}

// Markers and labels nothing here reads no longer reach the library's reader: a file of 4 MB of
// them reads as quickly as one without.
TEST (HostileAudioFiles, EveryReaderTakesAFileOfManyMarkers)
{
    test::TempFolder folder;
    const auto file = wavOfManyMarkers (folder / "markers.wav");
    for (const auto& [name, read] : { std::pair<const char*, std::function<Outcome (const juce::File&)>> { "voice file input", voiceFileInput },
                                      { "Scan Audio overview", scanOverviewOutcome },
                                      { "trigger pad sample", triggerPadOutcome },
                                      { "take row overview", takeRowOutcome } })
    {
        SCOPED_TRACE (name);
        const auto outcome = read (file);
        EXPECT_TRUE (outcome.taken) << outcome.said;
    }
}
