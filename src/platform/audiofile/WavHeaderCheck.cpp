// The walk of a WAV file's chunks follows the library's WAV reader (juce_WavAudioFormat.cpp): the
// same start and end of the walk, the same chunk ends, the same chunks parsed.
#include "platform/audiofile/AudioFileBytes.h"
#include "platform/audiofile/AudioHeaderChecks.h"

#include <cstdint>

namespace glimmerkey::platform
{
namespace
{
using Fault = AudioFileFault;

/** Sample sizes the library's WAV and AIFF readers convert; any other size reads nothing. */
bool isReadableSampleSize (unsigned int bits) noexcept
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

Fault checkFormatChunk (AudioFileBytes& bytes, std::int64_t body, std::uint32_t length)
{
    std::uint8_t f[16];
    if (length < 16 || ! bytes.read (body, f, 16))
        return Fault::notAudio;
    const auto format = AudioFileBytes::littleEndian16 (f);
    const auto channels = AudioFileBytes::littleEndian16 (f + 2);
    const auto bits = AudioFileBytes::littleEndian16 (f + 14);
    if (channels == 0)
        return Fault::notAudio;
    if (channels > AudioHeaderChecks::maxChannels)
        return Fault::tooManyChannels;
    // Ogg Vorbis inside a WAV file is handed to another decoder by the library: not worth its risk.
    if (format >= 0x674f && format <= 0x6771)
        return Fault::unsupportedEncoding;
    if (format != 1 && format != 3 && format != 0xfffe)
        return Fault::unsupportedEncoding;
    if (! isReadableSampleSize (bits) || (format == 3 && bits != 32))
        return Fault::unsupportedEncoding;
    if (format == 0xfffe && length < 40)
        return Fault::notAudio;
    return Fault::none;
}

/** The sub-chunks of a LIST "adtl" chunk: the library steps by each one's declared length and
    reads its text by it, so one that runs past the list would read the rest of the file again and
    again. */
Fault checkLabelList (AudioFileBytes& bytes, std::int64_t position, std::int64_t listEnd)
{
    while (position < listEnd)
    {
        std::uint8_t h[8];
        if (! bytes.read (position, h, 8))
            return Fault::declaredPastEnd;
        const auto length = AudioFileBytes::littleEndian32 (h + 4);
        const auto end = position + 8 + (std::int64_t) length + (length & 1);
        const bool text = AudioFileBytes::isTag (h, "labl") || AudioFileBytes::isTag (h, "note");
        const bool region = AudioFileBytes::isTag (h, "ltxt");
        if (end > listEnd + 1 || (text && length < 4) || (region && length < 20))
            return Fault::declaredPastEnd;
        position = end;
    }
    return Fault::none;
}

/** Chunks the library reads whole into memory of their declared size or walks inside. */
bool isParsedChunk (const std::uint8_t* tag) noexcept
{
    for (const char* name : { "bext", "smpl", "inst", "INST", "cue ", "axml", "iXML", "LIST", "acid", "Trkn" })
        if (AudioFileBytes::isTag (tag, name))
            return true;
    return false;
}
} // namespace

AudioFileFault AudioHeaderChecks::wav (AudioFileBytes& bytes, AudioStreamPatches* hidden)
{
    std::uint8_t h[12];
    if (! bytes.read (0, h, 12) || ! AudioFileBytes::isTag (h + 8, "WAVE"))
        return Fault::notAudio;
    const bool rf64 = AudioFileBytes::isTag (h, "RF64");
    if (! rf64 && ! AudioFileBytes::isTag (h, "RIFF"))
        return Fault::notAudio;

    const auto size = bytes.size();
    std::int64_t position = 12;
    std::uint64_t end = (std::uint64_t) AudioFileBytes::littleEndian32 (h + 4) + 8;
    std::int64_t rf64DataLength = 0;
    if (rf64)
    {
        std::uint8_t ds[24];
        if (! bytes.read (12, ds, 24) || ! AudioFileBytes::isTag (ds, "ds64"))
            return Fault::notAudio;
        const auto length = AudioFileBytes::littleEndian32 (ds + 4);
        if (length < 28)
            return Fault::notAudio;
        end = (std::uint64_t) AudioFileBytes::littleEndian64 (ds + 8) + 8;
        rf64DataLength = AudioFileBytes::littleEndian64 (ds + 16);
        position = 20 + (std::int64_t) length + (length & 1);
    }

    bool sawFormat = false, sawData = false;
    for (int chunks = 0; (std::uint64_t) position < end && position + 8 <= size; ++chunks)
    {
        if (chunks >= maxChunks)
            return Fault::tooManyChunks;
        std::uint8_t c[8];
        bytes.read (position, c, 8);
        const auto length = AudioFileBytes::littleEndian32 (c + 4);
        const std::int64_t body = position + 8;
        std::int64_t next = body + (std::int64_t) length + (length & 1);
        if (AudioFileBytes::isTag (c, "fmt "))
        {
            if (body + (std::int64_t) length > size)
                return Fault::declaredPastEnd;
            if (const auto fault = checkFormatChunk (bytes, body, length); fault != Fault::none)
                return fault;
            sawFormat = true;
        }
        else if (AudioFileBytes::isTag (c, "data"))
        {
            const std::int64_t declared = rf64 && rf64DataLength > 0 ? rf64DataLength : (std::int64_t) length;
            if (rf64 && rf64DataLength < 0)
                return Fault::notAudio;
            if (declared > size - body)
                return Fault::declaredPastEnd;
            if (rf64 && rf64DataLength > 0)
                next = body + rf64DataLength + (rf64DataLength & 1);
            sawData = true;
        }
        else if (isParsedChunk (c))
        {
            if (body + (std::int64_t) length > size)
                return Fault::declaredPastEnd;
            std::uint8_t listType[4] {};
            if (AudioFileBytes::isTag (c, "LIST") && length >= 4 && bytes.read (body, listType, 4)
                && AudioFileBytes::isTag (listType, "adtl"))
                if (const auto fault = checkLabelList (bytes, body + 4, body + (std::int64_t) length); fault != Fault::none)
                    return fault;
            // A chunk of no bytes the library does not know ends its walk: an empty one stays.
            if (hidden != nullptr && length > 0)
                hidden->push_back (hideChunk (position));
        }
        else if (next <= body)
        {
            break;
        }
        position = next;
    }
    return sawFormat && sawData ? Fault::none : Fault::notAudio;
}
} // namespace glimmerkey::platform
