// Our own BMP reader: JUCE 7 reads PNG, JPEG and GIF only, and no Debian library on the build
// machine decodes bitmaps. Every offset is checked against the buffer before it is read.
#include "files/picture/BmpPicture.h"

#include <algorithm>
#include <array>
#include <limits>

namespace glimmerkey::files
{
namespace
{
constexpr std::uint32_t bmpRgb = 0, bmpBitfields = 3, bmpAlphaBitfields = 6;

std::uint32_t bmpU32 (const std::uint8_t* p) noexcept
{
    return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16) | ((std::uint32_t) p[3] << 24);
}
std::uint32_t bmpU16 (const std::uint8_t* p) noexcept { return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8); }

/** Everything the decoder needs, read once from the headers. */
struct BmpLayout
{
    bool valid = false;
    int width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t masks[4] {}; ///< red, green, blue, alpha (alpha 0: opaque)
    std::size_t pixelOffset = 0, rowBytes = 0;
    std::size_t paletteOffset = 0, paletteEntries = 0, paletteStride = 4;
};

BmpLayout readBmpLayout (const std::uint8_t* d, std::size_t n) noexcept
{
    BmpLayout l;
    if (d == nullptr || n < 26 || d[0] != 'B' || d[1] != 'M')
        return l;
    const std::uint32_t infoSize = bmpU32 (d + 14);
    const std::size_t infoEnd = 14 + (std::size_t) infoSize;
    std::int64_t width = 0, height = 0;
    std::uint32_t compression = bmpRgb, coloursUsed = 0;
    if (infoSize == 12)
    {
        // The old OS/2 core header: 16-bit sizes, three-byte palette entries.
        width = bmpU16 (d + 18);
        height = bmpU16 (d + 20);
        l.bits = (int) bmpU16 (d + 24);
        l.paletteStride = 3;
    }
    else if (infoSize >= 40 && infoSize <= 1024 && n >= infoEnd)
    {
        width = (std::int32_t) bmpU32 (d + 18);
        height = (std::int32_t) bmpU32 (d + 22);
        l.bits = (int) bmpU16 (d + 28);
        compression = bmpU32 (d + 30);
        coloursUsed = bmpU32 (d + 46);
    }
    else
        return l;
    if (n < infoEnd || bmpU16 (d + (infoSize == 12 ? 22 : 26)) != 1)
        return l;

    l.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width > std::numeric_limits<std::int32_t>::max() || height > std::numeric_limits<std::int32_t>::max())
        return l;
    l.width = (int) width;
    l.height = (int) height;

    std::size_t afterHeader = infoEnd;
    if (compression == bmpBitfields || compression == bmpAlphaBitfields)
    {
        if (l.bits != 16 && l.bits != 32)
            return l;
        // A 40-byte header keeps its masks after it; the later headers hold them inside.
        const int maskCount = compression == bmpAlphaBitfields ? 4 : 3;
        const std::size_t maskAt = 54;
        if (infoSize == 40)
            afterHeader += (std::size_t) maskCount * 4;
        else if (infoSize < 40 + (std::uint32_t) maskCount * 4)
            return l;
        if (n < maskAt + (std::size_t) maskCount * 4)
            return l;
        for (int i = 0; i < maskCount; ++i)
            l.masks[i] = bmpU32 (d + maskAt + (std::size_t) i * 4);
        if (compression == bmpBitfields && infoSize >= 56)
            l.masks[3] = bmpU32 (d + maskAt + 12);
        if (l.masks[0] == 0 || l.masks[1] == 0 || l.masks[2] == 0)
            return l;
    }
    else if (compression != bmpRgb)
        return l; // RLE, or a JPEG or PNG inside
    else if (l.bits == 16)
    {
        l.masks[0] = 0x7c00;
        l.masks[1] = 0x03e0;
        l.masks[2] = 0x001f;
    }
    else if (l.bits == 32)
    {
        l.masks[0] = 0x00ff0000;
        l.masks[1] = 0x0000ff00;
        l.masks[2] = 0x000000ff;
    }
    if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 && l.bits != 32)
        return l;

    if (l.bits <= 8)
    {
        const std::size_t most = (std::size_t) 1 << l.bits;
        l.paletteEntries = coloursUsed == 0 ? most : std::min<std::size_t> (coloursUsed, most);
        l.paletteOffset = afterHeader;
        if (l.paletteOffset + l.paletteEntries * l.paletteStride > n)
            return l;
    }

    l.pixelOffset = bmpU32 (d + 10);
    const std::uint64_t rowBits = (std::uint64_t) l.width * (std::uint64_t) l.bits;
    l.rowBytes = (std::size_t) (((rowBits + 31) / 32) * 4);
    const std::uint64_t pixelBytes = (std::uint64_t) l.rowBytes * (std::uint64_t) l.height;
    if (l.pixelOffset < afterHeader || l.pixelOffset > n || pixelBytes > (std::uint64_t) (n - l.pixelOffset))
        return l;
    l.valid = true;
    return l;
}

/** A channel picked out by `mask` and scaled to 0..255. */
std::uint8_t bmpChannel (std::uint32_t value, std::uint32_t mask) noexcept
{
    if (mask == 0)
        return 255;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const std::uint64_t top = mask >> shift;
    const std::uint64_t v = (value & mask) >> shift;
    return (std::uint8_t) ((v * 255u + top / 2u) / top);
}
} // namespace

PictureHeader scanBmpHeader (const std::uint8_t* data, std::size_t size) noexcept
{
    PictureHeader h;
    h.format = PictureFormat::bmp;
    const auto l = readBmpLayout (data, size);
    if (! l.valid)
        return h;
    h.width = h.largestWidth = l.width;
    h.height = h.largestHeight = l.height;
    h.largestPixels = (std::int64_t) l.width * (std::int64_t) l.height;
    h.frames = 1;
    h.valid = true;
    return h;
}

juce::Image decodeBmpPicture (const std::uint8_t* data, std::size_t size)
{
    const auto l = readBmpLayout (data, size);
    if (! l.valid)
        return {};
    std::array<juce::PixelARGB, 256> palette {};
    for (std::size_t i = 0; i < l.paletteEntries; ++i)
    {
        const auto* p = data + l.paletteOffset + i * l.paletteStride;
        palette[i] = juce::PixelARGB (255, p[2], p[1], p[0]);
    }
    const bool withAlpha = l.masks[3] != 0;

    juce::Image image (juce::Image::ARGB, l.width, l.height, false);
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    for (int row = 0; row < l.height; ++row)
    {
        const auto* in = data + l.pixelOffset + (std::size_t) row * l.rowBytes;
        const int y = l.topDown ? row : l.height - 1 - row;
        auto* line = reinterpret_cast<juce::PixelARGB*> (out.getLinePointer (y));
        for (int x = 0; x < l.width; ++x)
        {
            juce::PixelARGB p;
            if (l.bits <= 8)
            {
                const std::size_t bit = (std::size_t) x * (std::size_t) l.bits;
                const int index = (in[bit / 8] >> (8 - l.bits - (int) (bit % 8))) & ((1 << l.bits) - 1);
                // An index past a short palette is black, as other readers show it.
                p = (std::size_t) index < l.paletteEntries ? palette[(size_t) index] : juce::PixelARGB (255, 0, 0, 0);
            }
            else if (l.bits == 24)
                p = juce::PixelARGB (255, in[x * 3 + 2], in[x * 3 + 1], in[x * 3]);
            else
            {
                const std::uint32_t v = l.bits == 16 ? bmpU16 (in + x * 2) : bmpU32 (in + x * 4);
                p = juce::PixelARGB (withAlpha ? bmpChannel (v, l.masks[3]) : (std::uint8_t) 255, bmpChannel (v, l.masks[0]),
                                     bmpChannel (v, l.masks[1]), bmpChannel (v, l.masks[2]));
                p.premultiply();
            }
            line[x] = p;
        }
    }
    return image;
}
} // namespace glimmerkey::files
