// Audio files a user picks for the sampler or a wavetable whose headers lie: refused with a reason
// before anything is decoded, through both loaders.
#include "instruments/BuiltInSampler.h"
#include "platform/CheckedAudioReader.h"
#include "instruments/synth/WavetableFileReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace glimmerkey;
using platform::CheckedAudioReader;

namespace
{
/** A PCM WAV file written byte by byte: `declaredBytes` in the data chunk's header, `actualBytes`
    of samples after it. */
juce::File rawWav (const juce::File& file, int channels, int bits, juce::uint32 declaredBytes, juce::uint32 actualBytes)
{
    juce::MemoryOutputStream out;
    const auto blockAlign = channels * bits / 8;
    out.write ("RIFF", 4);
    out.writeInt ((int) (36 + actualBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort ((short) channels);
    out.writeInt (44100);
    out.writeInt (44100 * blockAlign);
    out.writeShort ((short) blockAlign);
    out.writeShort ((short) bits);
    out.write ("data", 4);
    out.writeInt ((int) declaredBytes);
    const std::vector<char> samples (actualBytes, 0x11);
    out.write (samples.data(), samples.size());
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}
} // namespace

TEST (CheckedAudioReader, HeadersThatLieAreRefusedBeforeDecoding)
{
    test::TempFolder folder;
    const juce::File data (GK_TEST_DATA_DIR "/instruments");
    struct Case
    {
        const char* name;
        juce::File file;
        CheckedAudioReader::Fault fault;
        const char* samplerError;   ///< empty: loads
        const char* wavetableError; ///< empty: loads
    };
    using Fault = CheckedAudioReader::Fault;
    const Case cases[] = {
        // 4,000 channels: the library's reader got no frame per pass and looped for ever.
        { "4000 channels", data.getChildFile ("wav-4000-channels.wav"), Fault::tooManyChannels, "more than 64 channels", "more than 64 channels" },
        { "65 channels", rawWav (folder / "65.wav", 65, 16, 65 * 2 * 4096, 65 * 2 * 4096), Fault::tooManyChannels, "more than 64 channels",
          "more than 64 channels" },
        { "64 channels", rawWav (folder / "64.wav", 64, 16, 64 * 2 * 4096, 64 * 2 * 4096), Fault::none, "", "" },
        // 44 bytes declaring 536 MB: a gigabyte was allocated for it.
        { "declared 536 MB", data.getChildFile ("wav-declared-length.wav"), Fault::declaredPastEnd, "shorter than its header says",
          "shorter than its header says" },
        { "declared past the file's end", rawWav (folder / "short.wav", 2, 24, 6 * 4096 + 60, 6 * 4096), Fault::declaredPastEnd,
          "shorter than its header says", "shorter than its header says" },
        { "declared what it holds", rawWav (folder / "exact.wav", 2, 24, 6 * 4096, 6 * 4096), Fault::none, "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.file.existsAsFile());
        const auto opened = CheckedAudioReader::open (c.file);
        EXPECT_EQ (opened.fault, c.fault);
        EXPECT_EQ (opened.reader == nullptr, c.fault != Fault::none);

        BuiltInSampler sampler;
        sampler.prepare (44100.0, 512);
        juce::String error;
        EXPECT_EQ (sampler.loadSample (c.file, &error), juce::String (c.samplerError).isEmpty());
        EXPECT_TRUE (error.contains (c.samplerError)) << error;

        const auto table = instruments::WavetableFileReader::read (c.file);
        EXPECT_TRUE (table.error.contains (c.wavetableError)) << table.error;
        EXPECT_EQ (table.samples.empty(), juce::String (c.wavetableError).isNotEmpty());
    }
}
