// Follows the frames of an MPEG audio file as the library's MP3 decoder finds them
// (juce_MP3AudioFormat.cpp: the ID3 skip, the search for the next header within 32 KB, the VBR
// tag that moves the stream by its own size, each frame's size from its header), so every frame
// that decoder would decode is looked at here first.
#include "platform/audiofile/AudioFileBytes.h"
#include "platform/audiofile/AudioHeaderChecks.h"

#include <algorithm>
#include <cstdint>

namespace glimmerkey::platform
{
namespace
{
using Fault = AudioFileFault;

/** How far the library looks for the next frame header. */
constexpr std::int64_t searchSpan = 32768;

int layerOf (std::uint32_t header) noexcept
{
    return (int) (4 - ((header >> 17) & 3));
}

bool isValidHeader (std::uint32_t header, int lockedLayer) noexcept
{
    const int layer = layerOf (header);
    return (header & 0xffe00000) == 0xffe00000 && layer != 4 && (lockedLayer <= 0 || layer == lockedLayer)
           && ((header >> 12) & 15) != 15 && ((header >> 10) & 3) != 3 && (header & 3) != 2;
}

/** The bytes a frame takes after its four header bytes, as the library computes it. */
int frameBodySize (std::uint32_t header) noexcept
{
    static constexpr int kbits[2][3][16] = {
        { { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 },
          { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 },
          { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 } },
        { { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 },
          { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 },
          { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 } }
    };
    static constexpr int frequencies[] = { 44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000 };
    const bool mpeg25 = (header & (1u << 20)) == 0;
    const int lsf = mpeg25 ? 1 : ((header & (1u << 19)) != 0 ? 0 : 1);
    const int rate = frequencies[(int) ((header >> 10) & 3) + (mpeg25 ? 6 : lsf * 3)];
    const int bitrate = (int) ((header >> 12) & 15);
    const int padding = (int) ((header >> 9) & 1);
    switch (layerOf (header))
    {
        case 1: return ((kbits[lsf][0][bitrate] * 12000) / rate + padding) * 4 - 4;
        case 2: return (kbits[lsf][1][bitrate] * 144000) / rate + (padding - 4);
        default: return (kbits[lsf][2][bitrate] * 144000) / (rate << lsf) + (padding - 4);
    }
}

/** Where the library finds the next header at or after `from` (-1: none within its search). */
std::int64_t nextHeader (AudioFileBytes& bytes, std::int64_t from, int lockedLayer, std::uint32_t& header)
{
    const auto last = std::min (bytes.size() - 4, from + searchSpan - 3);
    for (auto at = from; at <= last; ++at)
    {
        std::uint8_t b[4];
        if (! bytes.read (at, b, 4))
            return -1;
        header = AudioFileBytes::bigEndian32 (b);
        if (isValidHeader (header, lockedLayer))
            return at;
    }
    return -1;
}

/** The size of a Xing or Info tag frame the library skips at `at` (0: none there), as its VBR tag
    reader computes it. */
std::int64_t vbrTagSkip (AudioFileBytes& bytes, std::int64_t at)
{
    std::uint8_t d[194];
    if (! bytes.readPadded (at, d, (int) sizeof (d)) || ((d[1] >> 1) & 3) != 1)
        return 0;
    const int type = (d[1] >> 3) & 1;
    const int mode = (d[3] >> 6) & 3;
    const int offset = type != 0 ? (mode != 3 ? 36 : 21) : (mode != 3 ? 21 : 13);
    const std::uint8_t* tag = d + offset;
    const bool isTag = (tag[0] == 'X' && tag[1] == 'i' && tag[2] == 'n' && tag[3] == 'g')
                       || (tag[0] == 'I' && tag[1] == 'n' && tag[2] == 'f' && tag[3] == 'o');
    if (! isTag)
        return 0;
    static constexpr short bitRates[3][16] = { { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1 },
                                               { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1 },
                                               { 0, 8, 16, 24, 32, 40, 48, 56, 64, -1, -1, -1, -1, -1, -1, -1 } };
    static constexpr int sampleRates[3][4] = { { 22050, 24000, 16000, -1 }, { 44100, 48000, 32000, -1 }, { 11025, 12000, 8000, -1 } };
    const int bitrate = bitRates[type][(d[2] >> 4) & 15];
    const int rate = (d[1] >> 4) == 0xe ? sampleRates[2][(d[2] >> 2) & 3] : sampleRates[type][(d[2] >> 2) & 3];
    return std::max<std::int64_t> (1, (std::int64_t) ((type + 1) * 72000 * bitrate) / rate);
}

std::int64_t afterId3 (AudioFileBytes& bytes)
{
    std::uint8_t t[10];
    if (! bytes.read (0, t, 10) || t[0] != 'I' || t[1] != 'D' || t[2] != '3' || t[4] == 0xff || ((t[6] | t[7] | t[8] | t[9]) & 0x80) != 0)
        return 0;
    return 10 + (((std::int64_t) t[6] << 21) | ((std::int64_t) t[7] << 14) | ((std::int64_t) t[8] << 7) | (std::int64_t) t[9]);
}
} // namespace

AudioFileFault AudioHeaderChecks::mp3 (AudioFileBytes& bytes, std::int64_t* frames)
{
    std::int64_t counted = 0;
    if (frames != nullptr)
        *frames = 0;
    std::int64_t position = afterId3 (bytes);
    int lockedLayer = 0;
    bool first = true, resynced = false, sawFrame = false;
    while (position < bytes.size())
    {
        std::uint32_t header = 0;
        const auto found = nextHeader (bytes, position, lockedLayer, header);
        if (first || resynced)
        {
            resynced = false;
            if (const auto skip = vbrTagSkip (bytes, position); skip > 0)
            {
                position += skip;
                continue;
            }
        }
        if (found < 0)
            break;
        resynced = found > position;
        position = found;
        if (((header >> 12) & 15) == 0)
            return Fault::unsupportedEncoding; // free format
        const bool jointStereo = ((header >> 6) & 3) == 1;
        if (layerOf (header) == 3 && jointStereo && ((header >> 4) & 1) != 0)
            return Fault::unsupportedEncoding; // intensity stereo
        lockedLayer = layerOf (header);
        first = false;
        sawFrame = true;
        ++counted;
        position += 4 + frameBodySize (header);
    }
    if (frames != nullptr)
        *frames = counted;
    return sawFrame ? Fault::none : Fault::notAudio;
}
} // namespace glimmerkey::platform
