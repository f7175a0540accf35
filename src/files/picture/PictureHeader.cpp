#include "files/picture/PictureHeader.h"

#include "files/picture/BmpPicture.h"

#include <algorithm>
#include <cstring>

namespace glimmerkey::files
{
namespace
{
std::uint32_t headerBigEndian32 (const std::uint8_t* p) noexcept
{
    return ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16) | ((std::uint32_t) p[2] << 8) | p[3];
}
int headerBigEndian16 (const std::uint8_t* p) noexcept { return (p[0] << 8) | p[1]; }
int headerLittleEndian16 (const std::uint8_t* p) noexcept { return p[0] | (p[1] << 8); }

void noteFrame (PictureHeader& h, std::int64_t w, std::int64_t ht) noexcept
{
    h.largestWidth = (int) std::min<std::int64_t> (INT32_MAX, std::max<std::int64_t> (h.largestWidth, w));
    h.largestHeight = (int) std::min<std::int64_t> (INT32_MAX, std::max<std::int64_t> (h.largestHeight, ht));
    h.largestPixels = std::max (h.largestPixels, w * ht);
}

PictureHeader scanPng (const std::uint8_t* d, std::size_t n) noexcept
{
    // libpng checks all eight signature bytes, then wants IHDR (13 bytes) as the first chunk.
    static const std::uint8_t signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    PictureHeader h;
    h.format = PictureFormat::png;
    if (n < 33 || std::memcmp (d, signature, sizeof (signature)) != 0 || headerBigEndian32 (d + 8) != 13
        || std::memcmp (d + 12, "IHDR", 4) != 0)
        return h;
    const auto w = headerBigEndian32 (d + 16), ht = headerBigEndian32 (d + 20);
    if (w == 0 || ht == 0 || w > 0x7fffffffu || ht > 0x7fffffffu)
        return h;
    h.width = (int) w;
    h.height = (int) ht;
    noteFrame (h, w, ht);
    h.frames = 1;
    h.valid = true;
    return h;
}

/** libjpeg's own walk: after SOI, bytes up to the next 0xFF are skipped, fill bytes (0xFF) are
    skipped, 0xFF 0x00 is skipped; SOI again, EOI, RSTn and TEM carry no length; every other
    marker has one. The first start of frame sizes the picture and a second one is an error to
    libjpeg; the scans' entropy-coded data runs to the next marker that is not RSTn. */
PictureHeader scanJpeg (const std::uint8_t* d, std::size_t n) noexcept
{
    PictureHeader h;
    h.format = PictureFormat::jpeg;
    if (n < 4 || d[0] != 0xff || d[1] != 0xd8)
        return h;
    std::size_t pos = 2;
    bool sawFrame = false, inScan = false;
    for (;;)
    {
        // The next marker, as libjpeg's next_marker finds it.
        int marker = -1;
        while (pos < n)
        {
            if (d[pos] != 0xff)
            {
                ++pos;
                continue;
            }
            while (pos < n && d[pos] == 0xff)
                ++pos;
            if (pos >= n)
                break;
            const int c = d[pos++];
            if (c == 0)
                continue; // a stuffed zero, part of skipped or entropy-coded data
            if (inScan && c >= 0xd0 && c <= 0xd7)
                continue; // restart markers inside a scan
            marker = c;
            break;
        }
        if (marker < 0)
        {
            // The data ends: libjpeg gives what it read when a scan had begun (the rest reads as
            // an end of image), and no picture before that.
            h.valid = sawFrame && h.frames > 0;
            return h;
        }
        inScan = false;
        if (marker == 0xd9)
        {
            h.valid = sawFrame && h.frames > 0;
            return h;
        }
        if (marker == 0xd8)
            return h; // a second SOI: libjpeg stops with an error
        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01)
            continue;
        if (pos + 2 > n)
            return h;
        const auto length = (std::size_t) headerBigEndian16 (d + pos);
        if (length < 2)
            return h;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame)
        {
            if (sawFrame || length < 8 || pos + 7 > n)
                return h;
            sawFrame = true;
            h.height = headerBigEndian16 (d + pos + 3);
            h.width = headerBigEndian16 (d + pos + 5);
            if (h.width == 0 || h.height == 0)
                return h; // libjpeg does not take the height from a DNL segment
            noteFrame (h, h.width, h.height);
        }
        else if (marker == 0xda)
        {
            if (! sawFrame)
                return h;
            ++h.frames;
            inScan = true;
        }
        if (pos + length > n)
        {
            // A segment cut short: libjpeg reads a scan's header whole or fails.
            h.valid = false;
            return h;
        }
        pos += length;
    }
}

/** Skips GIF data sub-blocks up to their terminator; false when the data ends first. */
bool skipGifSubBlocks (const std::uint8_t* d, std::size_t n, std::size_t& pos) noexcept
{
    while (pos < n)
    {
        const auto length = d[pos++];
        if (length == 0)
            return true;
        pos += length;
    }
    return false;
}

/** giflib's record walk: extensions, image descriptors (each with its own size, local colour
    table and LZW data) and the trailer. Anything else ends giflib's walk, and so this one. */
PictureHeader scanGif (const std::uint8_t* d, std::size_t n) noexcept
{
    PictureHeader h;
    h.format = PictureFormat::gif;
    if (n < 13 || std::memcmp (d, "GIF", 3) != 0)
        return h;
    h.width = headerLittleEndian16 (d + 6);
    h.height = headerLittleEndian16 (d + 8);
    noteFrame (h, h.width, h.height);
    std::size_t pos = 13;
    if ((d[10] & 0x80) != 0)
        pos += 3u * (2u << (d[10] & 7));
    while (pos < n)
    {
        const auto record = d[pos++];
        if (record == 0x21)
        {
            ++pos; // the label
            if (! skipGifSubBlocks (d, n, pos))
                break;
        }
        else if (record == 0x2c)
        {
            if (pos + 9 > n)
                break;
            const int w = headerLittleEndian16 (d + pos + 4), ht = headerLittleEndian16 (d + pos + 6);
            const auto flags = d[pos + 8];
            noteFrame (h, w, ht);
            ++h.frames;
            pos += 9;
            if ((flags & 0x80) != 0)
                pos += 3u * (2u << (flags & 7));
            ++pos; // the LZW code size
            if (! skipGifSubBlocks (d, n, pos))
                break;
        }
        else
            break; // the trailer, or a record giflib refuses
    }
    h.valid = h.width > 0 && h.height > 0 && h.frames > 0;
    return h;
}
} // namespace

PictureHeader scanPictureHeader (const std::uint8_t* data, std::size_t size) noexcept
{
    if (data == nullptr || size < 4)
        return {};
    if (data[0] == 0x89 && data[1] == 'P')
        return scanPng (data, size);
    if (data[0] == 0xff && data[1] == 0xd8)
        return scanJpeg (data, size);
    if (data[0] == 'G' && data[1] == 'I' && data[2] == 'F')
        return scanGif (data, size);
    if (data[0] == 'B' && data[1] == 'M')
        return scanBmpHeader (data, size);
    return {};
}
} // namespace glimmerkey::files
