// The walk of an AIFF file's chunks follows the library's AIFF reader (juce_AiffAudioFormat.cpp):
// the same chunk ends and the same length rules, so what is checked here is what it will read.
#include "platform/audiofile/AudioFileBytes.h"
#include "platform/audiofile/AudioHeaderChecks.h"

#include <algorithm>
#include <cstdint>

namespace glimmerkey::platform
{
namespace
{
/** Whether the entries a MARK or COMT chunk counts lie inside its `length` bytes from `body`: the
    library reads as many as the count says, whatever the length, and makes text entries of each. */
bool aiffEntriesFit (AudioFileBytes& bytes, std::int64_t body, std::uint32_t length, bool comments)
{
    std::uint8_t count[2];
    if (length < 2 || ! bytes.read (body, count, 2))
        return length == 0;
    const std::int64_t end = body + (std::int64_t) length;
    std::int64_t at = body + 2;
    for (int i = AudioFileBytes::bigEndian16 (count); --i >= 0;)
    {
        if (comments)
        {
            // A time stamp, a marker id, then a text of a 16-bit count padded to an even length.
            std::uint8_t head[8];
            if (! bytes.read (at, head, 8))
                return false;
            const auto textLength = AudioFileBytes::bigEndian16 (head + 6);
            at += 8 + textLength + (textLength & 1);
        }
        else
        {
            // An id, a position, then a Pascal string padded so that it and its count byte are even.
            std::uint8_t head[7];
            if (! bytes.read (at, head, 7))
                return false;
            const auto textLength = head[6];
            at += 7 + textLength + ((textLength & 1) == 0 ? 1 : 0);
        }
        if (at > end)
            return false;
    }
    return true;
}

/** Chunks the library's AIFF reader makes metadata of. */
bool isAiffMetadata (const std::uint8_t* tag) noexcept
{
    for (const char* name : { "MARK", "COMT", "INST", "basc", "cate" })
        if (AudioFileBytes::isTag (tag, name))
            return true;
    return false;
}
} // namespace

AudioFileFault AudioHeaderChecks::aiff (AudioFileBytes& bytes, AudioStreamPatches* hidden)
{
    using Fault = AudioFileFault;
    std::uint8_t h[12];
    if (! bytes.read (0, h, 12) || ! AudioFileBytes::isTag (h, "FORM")
        || ! (AudioFileBytes::isTag (h + 8, "AIFF") || AudioFileBytes::isTag (h + 8, "AIFC")))
        return Fault::notAudio;

    const auto size = bytes.size();
    const std::int64_t end = 8 + (std::int64_t) (std::int32_t) AudioFileBytes::bigEndian32 (h + 4);
    std::int64_t position = 12;
    std::int64_t frames = 0, bytesPerFrame = 0, dataStart = -1;
    bool sawFormat = false;
    for (int chunks = 0; position < end && position + 8 <= size; ++chunks)
    {
        if (chunks >= maxChunks)
            return Fault::tooManyChunks;
        std::uint8_t c[8];
        bytes.read (position, c, 8);
        const auto length = AudioFileBytes::bigEndian32 (c + 4);
        const std::int64_t body = position + 8;
        const std::int64_t chunkEnd = body + (std::int64_t) length;
        if (AudioFileBytes::isTag (c, "COMM"))
        {
            std::uint8_t f[8];
            if (! bytes.read (body, f, 8))
                return Fault::declaredPastEnd;
            // The library reads both as signed shorts into unsigned ints.
            const auto channels = (unsigned int) (std::int16_t) AudioFileBytes::bigEndian16 (f);
            const auto bits = (unsigned int) (std::int16_t) AudioFileBytes::bigEndian16 (f + 6);
            if (channels == 0)
                return Fault::notAudio;
            if (channels > maxChannels)
                return Fault::tooManyChannels;
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
                return Fault::unsupportedEncoding;
            frames = (std::int32_t) AudioFileBytes::bigEndian32 (f + 2);
            bytesPerFrame = (std::int64_t) (channels * bits / 8);
            sawFormat = true;
        }
        else if (AudioFileBytes::isTag (c, "SSND"))
        {
            std::uint8_t o[4];
            if (chunkEnd > size || ! bytes.read (body, o, 4))
                return Fault::declaredPastEnd;
            dataStart = body + 8 + (std::int64_t) (std::int32_t) AudioFileBytes::bigEndian32 (o);
            frames = bytesPerFrame > 0 ? std::min (frames, (std::int64_t) length / bytesPerFrame) : 0;
        }
        else if (isAiffMetadata (c))
        {
            if (chunkEnd > size)
                return Fault::declaredPastEnd;
            const bool comments = AudioFileBytes::isTag (c, "COMT");
            if ((comments || AudioFileBytes::isTag (c, "MARK")) && ! aiffEntriesFit (bytes, body, length, comments))
                return Fault::damagedMarkers;
            // Empty ones too: the library would read a MARK chunk's count from the next chunk.
            if (hidden != nullptr)
                hidden->push_back (hideChunk (position));
        }
        position = chunkEnd + (chunkEnd & 1);
    }
    if (! sawFormat || dataStart < 0)
        return Fault::notAudio;
    // A COMM chunk after the sound data sets a length the data never bounded.
    if (frames < 0 || frames > (size - std::min (dataStart, size)) / std::max<std::int64_t> (1, bytesPerFrame))
        return Fault::declaredPastEnd;
    return Fault::none;
}
} // namespace glimmerkey::platform
