// Windows bitmaps: JUCE 7 reads PNG, JPEG and GIF only, so the pixels come from SDL's bitmap
// loader (SDL is linked for the game controllers already). The header scan is ours: the guarded
// reader needs the size before anything is decoded, and it refuses what we do not show (RLE, a
// JPEG or PNG inside, rows that do not fit in the bytes) before SDL sees the file.
#include "files/picture/BmpPicture.h"

#include <SDL.h>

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
    if (! readBmpLayout (data, size).valid || size > (std::size_t) std::numeric_limits<int>::max())
        return {};
    SDL_Surface* loaded = SDL_LoadBMP_RW (SDL_RWFromConstMem (data, (int) size), 1);
    if (loaded == nullptr)
        return {};
    // One known layout to copy from: 32-bit words 0xAARRGGBB, as JUCE's ARGB pixels hold them.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat (loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface (loaded);
    if (argb == nullptr)
        return {};
    juce::Image image;
    if (argb->w > 0 && argb->h > 0 && SDL_LockSurface (argb) == 0)
    {
        image = juce::Image (juce::Image::ARGB, argb->w, argb->h, false);
        const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < argb->h; ++y)
        {
            const auto* in = reinterpret_cast<const std::uint32_t*> (static_cast<const std::uint8_t*> (argb->pixels) + (std::size_t) y * (std::size_t) argb->pitch);
            auto* line = reinterpret_cast<juce::PixelARGB*> (out.getLinePointer (y));
            for (int x = 0; x < argb->w; ++x)
            {
                const std::uint32_t v = in[x];
                juce::PixelARGB p ((juce::uint8) (v >> 24), (juce::uint8) (v >> 16), (juce::uint8) (v >> 8), (juce::uint8) v);
                p.premultiply();
                line[x] = p;
            }
        }
        SDL_UnlockSurface (argb);
    }
    SDL_FreeSurface (argb);
    return image;
}
} // namespace glimmerkey::files
