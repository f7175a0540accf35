// The walk of an AIFF file's chunks follows the library's AIFF reader (juce_AiffAudioFormat.cpp):
// the same chunk ends and the same length rules, so what is checked here is what it will read.
#include "platform/audiofile/AudioFileBytes.h"
#include "platform/audiofile/AudioHeaderChecks.h"

#include <algorithm>
#include <cstdint>

namespace glimmerkey::platform
{
AudioFileFault AudioHeaderChecks::aiff (AudioFileBytes& bytes)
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
    while (position < end && position + 8 <= size)
    {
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
        else if (AudioFileBytes::isTag (c, "INST") || AudioFileBytes::isTag (c, "cate"))
        {
            if (chunkEnd > size)
                return Fault::declaredPastEnd;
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
