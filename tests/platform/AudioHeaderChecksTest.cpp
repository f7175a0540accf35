// Audio files whose headers lie or whose data the library's decoders mishandle: the guarded reader
// refuses them before the library reads them, keeps the files it can read, and holds a compressed
// file's declared length to what its bytes can carry.
#include "platform/CheckedAudioReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <vector>

using namespace glimmerkey;
using platform::CheckedAudioReader;
using Fault = CheckedAudioReader::Fault;

namespace
{
struct Chunk
{
    const char* tag;
    juce::MemoryBlock body;
    /** The length the chunk's header declares: the body's own when negative. */
    juce::int64 declared = -1;
};

juce::MemoryBlock bytesOf (std::initializer_list<int> values)
{
    juce::MemoryOutputStream out;
    for (const int v : values)
        out.writeByte ((char) v);
    return out.getMemoryBlock();
}

juce::MemoryBlock wavFormat (int channels, int bits, int format = 1)
{
    juce::MemoryOutputStream out;
    out.writeShort ((short) format);
    out.writeShort ((short) channels);
    out.writeInt (44100);
    out.writeInt (44100 * channels * bits / 8);
    out.writeShort ((short) (channels * bits / 8));
    out.writeShort ((short) bits);
    return out.getMemoryBlock();
}

/** An extensible format chunk of PCM samples with the given speaker mask. */
juce::MemoryBlock extensiblePcm (int channels, int bits, int mask)
{
    juce::MemoryOutputStream out;
    out << wavFormat (channels, bits, 0xfffe);
    out.writeShort (22);
    out.writeShort ((short) bits);
    out.writeInt (mask);
    out.writeInt (1);
    out.writeShort (0);
    out.writeShort (0x0010);
    out << bytesOf ({ 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 });
    return out.getMemoryBlock();
}

juce::MemoryBlock zeros (size_t n)
{
    juce::MemoryBlock block (n, true);
    return block;
}

/** A RIFF WAVE file of these chunks, each padded to an even length. */
juce::File riffWave (const juce::File& file, const std::vector<Chunk>& chunks)
{
    juce::MemoryOutputStream body;
    body.write ("WAVE", 4);
    for (const auto& c : chunks)
    {
        body.write (c.tag, 4);
        body.writeInt ((int) (juce::uint32) (c.declared >= 0 ? c.declared : (juce::int64) c.body.getSize()));
        body << c.body;
        if (c.body.getSize() % 2 != 0)
            body.writeByte (0);
    }
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt ((int) body.getDataSize());
    out << body.getMemoryBlock();
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

juce::MemoryBlock labelList (juce::uint32 labelLength)
{
    juce::MemoryOutputStream out;
    out.write ("adtl", 4);
    out.write ("labl", 4);
    out.writeInt ((int) labelLength);
    out.writeInt (1);
    out.write ("name", 4);
    return out.getMemoryBlock();
}

/** An AIFF file: COMM then SSND holding `dataBytes` zero bytes, declaring `frames`. */
juce::File aiff (const juce::File& file, int channels, int bits, int frames, int dataBytes)
{
    juce::MemoryOutputStream body;
    body.write ("AIFF", 4);
    body.write ("COMM", 4);
    body.writeIntBigEndian (18);
    body.writeShortBigEndian ((short) channels);
    body.writeIntBigEndian (frames);
    body.writeShortBigEndian ((short) bits);
    body << bytesOf ({ 0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0 }); // 44100 as an 80-bit float
    body.write ("SSND", 4);
    body.writeIntBigEndian (8 + dataBytes);
    body.writeIntBigEndian (0);
    body.writeIntBigEndian (0);
    body << zeros ((size_t) dataBytes);
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    out.writeIntBigEndian ((int) body.getDataSize());
    out << body.getMemoryBlock();
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

/** MPEG-1 Layer III frames at 128 kbit/s and 44.1 kHz without CRC, each 417 bytes of silence (all
    of their side information zero); `modeByte` is the header's last byte: 0xc4 mono, 0x64 joint
    stereo with mid/side, 0x54 joint stereo with intensity stereo. */
juce::File mp3Frames (const juce::File& file, int count, int modeByte)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < count; ++i)
    {
        out << bytesOf ({ 0xff, 0xfb, 0x90, modeByte });
        out << zeros (413);
    }
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}
} // namespace

TEST (CheckedAudioReader, RefusesBeforeDecodingWhatTheLibraryMishandles)
{
    test::TempFolder folder;
    const juce::File data (GK_TEST_DATA_DIR "/instruments");
    struct Case
    {
        const char* name;
        juce::File file;
        Fault fault;
    };
    const Case cases[] = {
        // The library's reader loops for ever on a frame larger than its buffer.
        { "4,000 channels", data.getChildFile ("wav-4000-channels.wav"), Fault::tooManyChannels },
        // An extensible header of 174 channels cut after 24 bytes: the library loads a channel
        // type outside its enumeration while it makes the reader.
        { "extensible, 174 channels, cut", data.getChildFile ("wav-extensible-174ch-cut.wav"), Fault::declaredPastEnd },
        { "extensible, 174 channels", riffWave (folder / "ext174.wav", { { "fmt ", extensiblePcm (174, 16, 0) }, { "data", zeros (348) } }),
          Fault::tooManyChannels },
        // 17 GB asked for by a trigger pad.
        { "64 channels declaring 4 GB", data.getChildFile ("wav-64ch-declared-4g.wav"), Fault::declaredPastEnd },
        // The overview read "every frame" of it for ever.
        { "RF64 declaring 2^62 bytes", data.getChildFile ("rf64-declared-2e62.wav"), Fault::declaredPastEnd },
        // The library's MP3 decoder writes past a 576-float array while it makes the reader.
        { "MP3 with intensity stereo (14 bytes)", data.getChildFile ("mp3-istereo-oob.mp3"), Fault::unsupportedEncoding },
        { "MP3 with intensity stereo (whole frames)", mp3Frames (folder / "is.mp3", 20, 0x54), Fault::unsupportedEncoding },
        { "MP3, mono", mp3Frames (folder / "mono.mp3", 20, 0xc4), Fault::none },
        { "MP3, joint stereo with mid/side only", mp3Frames (folder / "ms.mp3", 20, 0x64), Fault::none },
        { "no bytes at all", [&] { auto f = folder / "empty.wav"; f.create(); return f; }(), Fault::empty },
        { "12-bit samples (the library reads none of them)", riffWave (folder / "12bit.wav", { { "fmt ", wavFormat (2, 12) }, { "data", zeros (600) } }),
          Fault::unsupportedEncoding },
        { "64-bit float samples", riffWave (folder / "double.wav", { { "fmt ", wavFormat (1, 64, 3) }, { "data", zeros (800) } }),
          Fault::unsupportedEncoding },
        // The library allocates a metadata chunk's declared length before reading it.
        { "bext chunk declaring 4 GB", riffWave (folder / "bext.wav", { { "fmt ", wavFormat (1, 16) }, { "bext", zeros (16), 0xfffffff0 }, { "data", zeros (64) } }),
          Fault::declaredPastEnd },
        // A cue label whose length runs past its list: the library reads the rest of the file for
        // every such label.
        { "label longer than its list", riffWave (folder / "labl.wav", { { "fmt ", wavFormat (1, 16) }, { "data", zeros (64) }, { "LIST", labelList (0xffffffff) } }),
          Fault::declaredPastEnd },
        { "label that fits its list", riffWave (folder / "labl-ok.wav", { { "fmt ", wavFormat (1, 16) }, { "data", zeros (64) }, { "LIST", labelList (8) } }),
          Fault::none },
        { "extensible, 5.1", riffWave (folder / "ext6.wav", { { "fmt ", extensiblePcm (6, 16, 0x3f) }, { "data", zeros (1200) } }), Fault::none },
        { "extensible, 64 channels", riffWave (folder / "ext64.wav", { { "fmt ", extensiblePcm (64, 16, 0) }, { "data", zeros (12800) } }), Fault::none },
        // The library divides by a frame of zero bytes.
        { "AIFF of 0-bit samples", aiff (folder / "zero.aiff", 2, 0, 100, 400), Fault::unsupportedEncoding },
        { "AIFF declaring more frames than its sound holds", aiff (folder / "short.aiff", 2, 16, 1000, 400), Fault::declaredPastEnd },
        { "AIFF, 65 channels", aiff (folder / "wide.aiff", 65, 16, 10, 1300), Fault::tooManyChannels },
        { "AIFF, stereo 24-bit", aiff (folder / "fine.aiff", 2, 24, 100, 600), Fault::none },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.file.existsAsFile());
        const auto opened = CheckedAudioReader::open (c.file);
        EXPECT_EQ (opened.fault, c.fault);
        ASSERT_EQ (opened.reader == nullptr, c.fault != Fault::none);
        if (opened.reader != nullptr)
        {
            juce::AudioBuffer<float> buffer ((int) opened.reader->numChannels, 512);
            EXPECT_TRUE (opened.reader->read (&buffer, 0, 512, 0, true, true));
        }
        else
        {
            EXPECT_TRUE (CheckedAudioReader::describe (opened.fault).isNotEmpty());
        }
    }
}

TEST (CheckedAudioReader, HoldsACompressedFilesDeclaredLengthToWhatItsBytesCanCarry)
{
    test::TempFolder folder;
    const auto file = folder / "tone.flac";
    {
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (file.createOutputStream().release(), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> tone (1, 44100);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples()));
    }
    {
        const auto opened = CheckedAudioReader::open (file);
        ASSERT_NE (opened.reader, nullptr);
        EXPECT_EQ (opened.reader->lengthInSamples, 44100) << "a true length is kept";
    }

    // The stream information's 36-bit total (bytes 21 to 25 of the file) raised to 2^36 - 1.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    auto* b = static_cast<juce::uint8*> (bytes.getData());
    ASSERT_EQ (juce::String::fromUTF8 ((const char*) b, 4), "fLaC");
    b[21] |= 0x0f;
    for (int i = 22; i < 26; ++i)
        b[i] = 0xff;
    const auto lying = folder / "lying.flac";
    lying.replaceWithData (bytes.getData(), bytes.getSize());

    const auto opened = CheckedAudioReader::open (lying);
    ASSERT_NE (opened.reader, nullptr);
    EXPECT_LE (opened.reader->lengthInSamples, lying.getSize() * 4096);
    EXPECT_GE (opened.reader->lengthInSamples, 44100);
    juce::AudioBuffer<float> buffer (1, 4096);
    EXPECT_TRUE (opened.reader->read (&buffer, 0, 4096, 0, true, false));
    EXPECT_GT (buffer.getMagnitude (0, 4096), 0.1f) << "the audio still reads";
}
