// Audio files whose headers lie or whose data the library's decoders mishandle: the guarded reader
// refuses them before the library reads them, keeps the files it can read, and holds a compressed
// file's declared length to what its bytes can carry.
#include "platform/CheckedAudioReader.h"
#include "support/OutsideFileBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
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

/** The chunks, each padded to an even length, their lengths little-endian (WAV) or big-endian (AIFF). */
void appendChunks (juce::MemoryOutputStream& body, const std::vector<Chunk>& chunks, bool bigEndian)
{
    for (const auto& c : chunks)
    {
        body.write (c.tag, 4);
        const auto length = (int) (juce::uint32) (c.declared >= 0 ? c.declared : (juce::int64) c.body.getSize());
        bigEndian ? body.writeIntBigEndian (length) : body.writeInt (length);
        body << c.body;
        if (c.body.getSize() % 2 != 0)
            body.writeByte (0);
    }
}

/** A RIFF WAVE file of these chunks. */
juce::File riffWave (const juce::File& file, const std::vector<Chunk>& chunks)
{
    juce::MemoryOutputStream body;
    body.write ("WAVE", 4);
    appendChunks (body, chunks, false);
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

namespace
{
/** A mono 16-bit AIFF file whose 400 frames rise by one step each, then the given chunks. */
juce::File aiffWithChunks (const juce::File& file, const std::vector<Chunk>& chunks)
{
    juce::MemoryOutputStream body;
    body.write ("AIFF", 4);
    body.write ("COMM", 4);
    body.writeIntBigEndian (18);
    body.writeShortBigEndian (1);
    body.writeIntBigEndian (400);
    body.writeShortBigEndian (16);
    body << bytesOf ({ 0x40, 0x0b, 0xfa, 0, 0, 0, 0, 0, 0, 0 }); // 8000 as an 80-bit float
    appendChunks (body, chunks, true);
    body.write ("SSND", 4);
    body.writeIntBigEndian (8 + 800);
    body.writeIntBigEndian (0);
    body.writeIntBigEndian (0);
    for (int i = 0; i < 400; ++i)
        body.writeShortBigEndian ((short) (i * 64));
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    out.writeIntBigEndian ((int) body.getDataSize());
    out << body.getMemoryBlock();
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

/** A MARK chunk's body: the count, then `markers` markers of a four-letter name each. */
juce::MemoryBlock markers (int count, int markers)
{
    juce::MemoryOutputStream out;
    out.writeShortBigEndian ((short) count);
    for (int i = 0; i < markers; ++i)
    {
        out.writeShortBigEndian ((short) (i + 1));
        out.writeIntBigEndian (i);
        out.writeByte (4);
        out.write ("mark", 4);
        out.writeByte (0); // the name and its count byte make an odd length: one byte pads them
    }
    return out.getMemoryBlock();
}

/** A COMT chunk's body: the count, then `comments` comments of `textLength` letters each. */
juce::MemoryBlock comments (int count, int comments, int textLength = 6)
{
    juce::MemoryOutputStream out;
    out.writeShortBigEndian ((short) count);
    for (int i = 0; i < comments; ++i)
    {
        out.writeIntBigEndian (i);
        out.writeShortBigEndian (0);
        out.writeShortBigEndian ((short) textLength);
        out << juce::String::repeatedString ("c", textLength + (textLength & 1));
    }
    return out.getMemoryBlock();
}

/** 400 mono 16-bit frames rising by one step each. */
juce::MemoryBlock rampSamples()
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < 400; ++i)
        out.writeShort ((short) (i * 64));
    return out.getMemoryBlock();
}
} // namespace

// The library's WAV and AIFF readers make text entries of every marker, label and comment, which
// nothing here reads: a 1 KB AIFF of ten marker and comment chunks each counting 65,535 entries in
// two bytes took 13.8 s (more chunks, past 30 s), and WAV cue and label chunks of a few megabytes
// 15 s and 635 MB. Counts that run past their chunk are refused; the rest is never shown to the
// library, and the sound reads as before.
TEST (CheckedAudioReader, MarkersLabelsAndCommentsAreCheckedAndNeverParsed)
{
    test::TempFolder folder;
    std::vector<Chunk> tenPairs;
    for (int i = 0; i < 10; ++i)
    {
        tenPairs.push_back ({ "MARK", bytesOf ({ 0xff, 0xff }) });
        tenPairs.push_back ({ "COMT", bytesOf ({ 0xff, 0xff }) });
    }
    std::vector<Chunk> manyChunks { { "fmt ", wavFormat (1, 16) }, { "data", rampSamples() } };
    for (int i = 0; i < 5000; ++i)
        manyChunks.push_back ({ "JUNK", zeros (2) });
    struct Case
    {
        const char* name;
        juce::File file;
        Fault fault;
    };
    const Case cases[] = {
        { "ten marker and comment chunks counting 65,535 in two bytes", aiffWithChunks (folder / "pairs.aiff", tenPairs), Fault::damagedMarkers },
        { "markers past their chunk", aiffWithChunks (folder / "marks.aiff", { { "MARK", markers (3, 2) } }), Fault::damagedMarkers },
        { "a comment past its chunk", aiffWithChunks (folder / "comment.aiff", { { "COMT", bytesOf ({ 0, 1, 0, 0, 0, 0, 0, 0, 0, 40, 'a', 'b' }) } }),
          Fault::damagedMarkers },
        { "a marker chunk past the file", aiffWithChunks (folder / "far.aiff", { { "MARK", markers (1, 1), 1 << 20 } }), Fault::declaredPastEnd },
        { "20,000 markers and comments that fit", aiffWithChunks (folder / "fit.aiff", { { "MARK", markers (20000, 20000) }, { "COMT", comments (20000, 20000) } }),
          Fault::none },
        { "an empty marker chunk", aiffWithChunks (folder / "empty.aiff", { { "MARK", {} }, { "INST", zeros (20) } }), Fault::none },
        { "a cue chunk of 2 MB", riffWave (folder / "cue.wav", { { "fmt ", wavFormat (1, 16) }, { "cue ", test::outside::cuePoints (87000) }, { "data", rampSamples() } }),
          Fault::none },
        { "100,000 labels", riffWave (folder / "labels.wav", { { "fmt ", wavFormat (1, 16) }, { "data", rampSamples() }, { "LIST", test::outside::labelList (100000) } }),
          Fault::none },
        { "5,000 chunks", riffWave (folder / "chunks.wav", manyChunks), Fault::tooManyChunks },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto opened = CheckedAudioReader::open (c.file);
        EXPECT_EQ (opened.fault, c.fault);
        ASSERT_EQ (opened.reader == nullptr, c.fault != Fault::none);
        if (opened.reader == nullptr)
        {
            EXPECT_TRUE (CheckedAudioReader::describe (opened.fault).isNotEmpty());
            continue;
        }
        EXPECT_EQ (opened.reader->metadataValues.size(), 0) << "no marker, label or comment reached the library's dictionary";
        ASSERT_EQ (opened.reader->lengthInSamples, 400);
        juce::AudioBuffer<float> buffer (1, 400);
        ASSERT_TRUE (opened.reader->read (&buffer, 0, 400, 0, true, false));
        EXPECT_FLOAT_EQ (buffer.getSample (0, 399), 399.0f * 64.0f / 32768.0f) << "the sound reads as it is";
    }
}

namespace
{
/** A FLAC file of one second of a tone at 44.1 kHz on each channel, as the library writes one. */
juce::MemoryBlock flacTone (int channels = 1)
{
    juce::MemoryBlock out;
    {
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            flac.createWriterFor (new juce::MemoryOutputStream (out, false), 44100.0, (unsigned int) channels, 16, {}, 0));
        juce::AudioBuffer<float> tone (channels, 44100);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < tone.getNumSamples(); ++i)
                tone.setSample (c, i, 0.5f * std::sin ((float) i * (0.05f + 0.01f * (float) c)));
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }
    return out;
}

/** Where a FLAC file's frames begin: past "fLaC" and its metadata blocks. */
size_t firstFrameOf (const juce::MemoryBlock& bytes)
{
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    size_t at = 4;
    for (bool last = false; ! last && at + 4 <= bytes.getSize();)
    {
        last = (b[at] & 0x80) != 0;
        at += 4 + (((size_t) b[at + 1] << 16) | ((size_t) b[at + 2] << 8) | b[at + 3]);
    }
    return at;
}

/** The metadata of `info` and the frames of `frames`. */
juce::MemoryBlock spliced (const juce::MemoryBlock& info, const juce::MemoryBlock& frames)
{
    juce::MemoryOutputStream out;
    out.write (info.getData(), firstFrameOf (info));
    const auto from = firstFrameOf (frames);
    out.write (static_cast<const char*> (frames.getData()) + from, frames.getSize() - from);
    return out.getMemoryBlock();
}

/** The bytes with the stream information's 36-bit total (bytes 21 to 25 after the "fLaC" at
    `at`) set to `total`. */
juce::MemoryBlock withDeclaredTotal (juce::MemoryBlock bytes, std::uint64_t total, size_t at = 0)
{
    auto* b = static_cast<juce::uint8*> (bytes.getData()) + at;
    b[21] = (juce::uint8) ((b[21] & 0xf0) | ((total >> 32) & 0x0f));
    for (int i = 0; i < 4; ++i)
        b[22 + i] = (juce::uint8) (total >> (24 - 8 * i));
    return bytes;
}

juce::File written (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}
} // namespace

// A FLAC file's declared length was believed up to 4,096 frames a byte (a 200 KB file showed a
// 28-hour overview, the voice input took 535 MB for it), and one that declares none was decoded
// whole while its reader was made. Its length is where its last frame ends.
TEST (CheckedAudioReader, AFlacFilesLengthIsWhereItsLastFrameEnds)
{
    test::TempFolder folder;
    const auto tone = flacTone();
    ASSERT_EQ (juce::String::fromUTF8 (static_cast<const char*> (tone.getData()), 4), "fLaC");
    juce::MemoryOutputStream tagged;
    tagged << bytesOf ({ 'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20 }) << zeros (20) << withDeclaredTotal (tone, 1000);
    // The stream information alone, declaring 2^36 samples, then no frame at all.
    juce::MemoryOutputStream noFrames;
    noFrames.write (tone.getData(), 42);
    noFrames << zeros (200000);
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        Fault fault;
    };
    const Case cases[] = {
        { "a true length", tone, Fault::none },
        { "2^36 declared", withDeclaredTotal (tone, (1ull << 36) - 1), Fault::none },
        { "none declared", withDeclaredTotal (tone, 0), Fault::none },
        { "fewer declared", withDeclaredTotal (tone, 1000), Fault::none },
        { "fewer declared, after an ID3 tag", tagged.getMemoryBlock(), Fault::none },
        { "2^36 declared and no frame", withDeclaredTotal (noFrames.getMemoryBlock(), (1ull << 36) - 1), Fault::noAudio },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto opened = CheckedAudioReader::open (written (folder / "tone.flac", c.bytes));
        EXPECT_EQ (opened.fault, c.fault);
        if (c.fault != Fault::none)
        {
            EXPECT_EQ (opened.reader, nullptr);
            EXPECT_EQ (CheckedAudioReader::describe (c.fault), "the file holds no audio");
            continue;
        }
        ASSERT_NE (opened.reader, nullptr);
        EXPECT_EQ (opened.reader->lengthInSamples, 44100);
        juce::AudioBuffer<float> buffer (1, 1000);
        EXPECT_TRUE (opened.reader->read (&buffer, 0, 1000, 43100, true, false));
        EXPECT_GT (buffer.getMagnitude (0, 1000), 0.1f) << "the last frames still read";
    }
}

// The library's FLAC reader copied as many channels from each frame as the stream information
// names, through pointers the decoder gives for the frame's own channels only (fuzzing found a
// frame of fewer channels read through a stray pointer). A frame of other channels or another
// sample size than the stream's is silence; the others read as the library's reader reads them,
// from the start and from anywhere.
TEST (CheckedAudioReader, AFlacFilesFramesReadAsTheLibraryReadsThemAndStrayFramesAreSilent)
{
    test::TempFolder folder;
    const auto readAll = [] (juce::AudioFormatReader& reader, juce::int64 start, int count) {
        juce::AudioBuffer<float> buffer ((int) reader.numChannels, count);
        EXPECT_TRUE (reader.read (&buffer, 0, count, start, true, true));
        return buffer;
    };
    for (const int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        const auto file = written (folder / "tone.flac", flacTone (channels));
        const auto opened = CheckedAudioReader::open (file);
        ASSERT_NE (opened.reader, nullptr);
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatReader> library (flac.createReaderFor (file.createInputStream().release(), true));
        ASSERT_NE (library, nullptr);
        EXPECT_EQ (opened.reader->numChannels, library->numChannels);
        EXPECT_EQ (opened.reader->bitsPerSample, library->bitsPerSample);
        EXPECT_EQ (opened.reader->sampleRate, library->sampleRate);
        for (const auto& [start, count] : { std::pair<juce::int64, int> { 0, 44100 }, { 30001, 5000 }, { 100, 9000 }, { 44000, 100 } })
        {
            SCOPED_TRACE (start);
            const auto ours = readAll (*opened.reader, start, count), theirs = readAll (*library, start, count);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < count; i += 7)
                    ASSERT_EQ (ours.getSample (c, i), theirs.getSample (c, i)) << "channel " << c << ", frame " << start + i;
        }
    }
    // Frames of two channels under a stream of one, and of one under a stream of two.
    for (const auto& [name, bytes] : { std::pair<const char*, juce::MemoryBlock> { "stereo frames, mono stream", spliced (flacTone (1), flacTone (2)) },
                                       { "mono frames, stereo stream", spliced (flacTone (2), flacTone (1)) } })
    {
        SCOPED_TRACE (name);
        const auto opened = CheckedAudioReader::open (written (folder / "stray.flac", bytes));
        ASSERT_NE (opened.reader, nullptr);
        EXPECT_EQ (opened.reader->lengthInSamples, 44100);
        const auto read = readAll (*opened.reader, 0, 44100);
        for (int c = 0; c < read.getNumChannels(); ++c)
            EXPECT_EQ (read.getMagnitude (c, 0, 44100), 0.0f);
    }
}

// A float WAV can hold NaNs, infinities and numbers near the float range: they came out of the
// sampler's render and the export unchanged.
TEST (CheckedAudioReader, FloatSamplesComeOutFiniteAndBounded)
{
    test::TempFolder folder;
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> stored { std::numeric_limits<float>::quiet_NaN(), inf, -inf, 3.0e38f, -1.0e38f, 0.5f, -2.0f };
    const std::vector<float> expected { 0.0f, 64.0f, -64.0f, 64.0f, -64.0f, 0.5f, -2.0f };
    juce::MemoryOutputStream body;
    for (const float f : stored)
        body.writeFloat (f);
    const auto file = riffWave (folder / "nan.wav", { { "fmt ", wavFormat (1, 32, 3) }, { "data", body.getMemoryBlock() } });
    const auto opened = CheckedAudioReader::open (file);
    ASSERT_NE (opened.reader, nullptr);
    juce::AudioBuffer<float> buffer (1, (int) stored.size());
    ASSERT_TRUE (opened.reader->read (&buffer, 0, (int) stored.size(), 0, true, false));
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ (buffer.getSample (0, (int) i), expected[i]) << i;
}
