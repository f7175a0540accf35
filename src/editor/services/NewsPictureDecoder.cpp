#include "editor/services/NewsPictureDecoder.h"

#include "editor/services/NewsItems.h"

namespace glimmerkey::editor
{
namespace
{
constexpr int maxPictureSide = 4096;

int bigEndian16 (const juce::uint8* p) { return (p[0] << 8) | p[1]; }

bool pngSize (const juce::uint8* d, size_t n, int& w, int& h)
{
    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    if (n < 24 || std::memcmp (d, signature, sizeof (signature)) != 0 || std::memcmp (d + 12, "IHDR", 4) != 0)
        return false;
    const auto w32 = juce::ByteOrder::bigEndianInt (d + 16);
    const auto h32 = juce::ByteOrder::bigEndianInt (d + 20);
    w = (int) juce::jmin<juce::uint32> (w32, 0x7fffffff);
    h = (int) juce::jmin<juce::uint32> (h32, 0x7fffffff);
    return true;
}

bool gifSize (const juce::uint8* d, size_t n, int& w, int& h)
{
    if (n < 10 || (std::memcmp (d, "GIF87a", 6) != 0 && std::memcmp (d, "GIF89a", 6) != 0))
        return false;
    w = d[6] | (d[7] << 8);
    h = d[8] | (d[9] << 8);
    return true;
}

/** Walks the JPEG markers up to the first start-of-frame, which holds the size. */
bool jpegSize (const juce::uint8* d, size_t n, int& w, int& h)
{
    if (n < 4 || d[0] != 0xff || d[1] != 0xd8)
        return false;
    size_t pos = 2;
    while (pos + 4 <= n)
    {
        if (d[pos] != 0xff)
            return false;
        const auto marker = d[pos + 1];
        if (marker == 0xff)
        {
            ++pos; // fill byte
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
        {
            pos += 2; // markers without a length
            continue;
        }
        const auto length = (size_t) bigEndian16 (d + pos + 2);
        if (length < 2)
            return false;
        const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame)
        {
            if (length < 7 || pos + 9 > n)
                return false;
            h = bigEndian16 (d + pos + 5);
            w = bigEndian16 (d + pos + 7);
            return true;
        }
        pos += 2 + length;
    }
    return false;
}
} // namespace

bool readPictureHeaderSize (const juce::uint8* data, size_t size, int& width, int& height)
{
    return data != nullptr && (pngSize (data, size, width, height) || jpegSize (data, size, width, height) || gifSize (data, size, width, height));
}

juce::Image decodeNewsPicture (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || (juce::int64) size > NewsLimits::maxPictureBytes)
        return {};
    int width = 0, height = 0;
    if (! readPictureHeaderSize (static_cast<const juce::uint8*> (data), size, width, height))
        return {};
    if (width <= 0 || height <= 0 || width > maxPictureSide || height > maxPictureSide)
        return {};
    auto image = juce::ImageFileFormat::loadFrom (data, size);
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return {};
    return image;
}
} // namespace glimmerkey::editor
