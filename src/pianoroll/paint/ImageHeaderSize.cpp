/*
 * Reads width and height straight from the leading bytes of a PNG, GIF or JPEG. The signature
 * selects the layout; each branch checks the length before reading, and JPEG needs a walk from
 * segment to segment until a frame header turns up.
 */
#include "pianoroll/paint/ImageHeaderSize.h"

namespace glimmerkey::pianoroll
{
namespace
{
int bigEndian16 (const juce::uint8* p) noexcept { return (p[0] << 8) | p[1]; }
int littleEndian16 (const juce::uint8* p) noexcept { return p[0] | (p[1] << 8); }
std::int64_t bigEndian32 (const juce::uint8* p) noexcept
{
    // The top byte is widened first, so 0x80000000 stays 2147483648 and does not turn negative.
    return ((std::int64_t) p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
} // namespace

std::optional<juce::Point<int>> imageHeaderSize (const juce::MemoryBlock& bytes)
{
    const auto* d = static_cast<const juce::uint8*> (bytes.getData());
    const size_t n = bytes.getSize();
    if (n >= 24 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
    {
        const auto w = bigEndian32 (d + 16), h = bigEndian32 (d + 20);
        // Sizes beyond the int range are capped, so they still read as huge.
        return juce::Point<int> ((int) juce::jmin<std::int64_t> (w, INT32_MAX), (int) juce::jmin<std::int64_t> (h, INT32_MAX));
    }
    if (n >= 10 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F')
        return juce::Point<int> (littleEndian16 (d + 6), littleEndian16 (d + 8));
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8)
    {
        size_t i = 2;
        while (i + 9 < n)
        {
            if (d[i] != 0xFF)
                return std::nullopt;
            const int marker = d[i + 1];
            if (marker == 0xFF)
            {
                // Extra 0xFF bytes may pad a marker; step over one at a time.
                ++i;
                continue;
            }
            const int length = bigEndian16 (d + i + 2);
            // Start-of-frame markers (not DHT 0xC4, JPG 0xC8, DAC 0xCC) carry height, then width.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
                return juce::Point<int> (bigEndian16 (d + i + 7), bigEndian16 (d + i + 5));
            if (length < 2)
                return std::nullopt;
            // The length includes its own two bytes but not the marker: 16 advances 18.
            i += 2 + (size_t) length;
        }
    }
    return std::nullopt;
}
} // namespace glimmerkey::pianoroll
