/*
 * Serves small reads at any position of a file from one buffered window, and decodes the integers
 * and names of chunk headers. read insists on the whole range and hands over to readPadded, which
 * calls fill when the window lacks some of the bytes. A file that did not open keeps a size of
 * zero, so both reads refuse every position.
 */
#include "platform/audiofile/AudioFileBytes.h"

#include <algorithm>
#include <cstring>

namespace glimmerkey::platform
{
AudioFileBytes::AudioFileBytes (const juce::File& file)
{
    auto in = std::make_unique<juce::FileInputStream> (file);
    if (! in->openedOk())
        return;
    fileSize = in->getTotalLength();
    stream = std::move (in);
}

bool AudioFileBytes::fill (std::int64_t position)
{
    if (stream == nullptr || ! stream->setPosition (position))
        return false;
    // The window starts at the byte asked for, so a walk forward through small headers is mostly
    // served without another disk read.
    windowStart = position;
    windowLength = std::max (0, stream->read (window.data(), windowBytes));
    return true;
}

bool AudioFileBytes::read (std::int64_t position, void* destination, int count)
{
    // The count is taken from the size, not added to the position, so a huge position cannot
    // overflow. In a file of 10 bytes, 4 bytes can start at 6 at the latest.
    if (position < 0 || count < 0 || count > windowBytes || position > fileSize - count)
        return false;
    return readPadded (position, destination, count);
}

bool AudioFileBytes::readPadded (std::int64_t position, void* destination, int count)
{
    if (position < 0 || position >= fileSize || count < 0 || count > windowBytes)
        return false;
    const bool inWindow = windowStart >= 0 && position >= windowStart && position + count <= windowStart + windowLength;
    if (! inWindow && ! fill (position))
        return false;
    const auto offset = (int) (position - windowStart);
    // With 100 bytes in the file, 8 bytes from 96 give 4 copied and 4 zeros.
    const int available = std::clamp (windowLength - offset, 0, count);
    auto* out = static_cast<std::uint8_t*> (destination);
    std::memcpy (out, window.data() + offset, (size_t) available);
    std::memset (out + available, 0, (size_t) (count - available));
    return true;
}

std::uint32_t AudioFileBytes::littleEndian32 (const std::uint8_t* p) noexcept
{
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would run
    // into the sign bit.
    return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16) | ((std::uint32_t) p[3] << 24);
}

std::uint16_t AudioFileBytes::littleEndian16 (const std::uint8_t* p) noexcept
{
    return (std::uint16_t) (p[0] | (p[1] << 8));
}

std::uint32_t AudioFileBytes::bigEndian32 (const std::uint8_t* p) noexcept
{
    return ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16) | ((std::uint32_t) p[2] << 8) | (std::uint32_t) p[3];
}

std::uint16_t AudioFileBytes::bigEndian16 (const std::uint8_t* p) noexcept
{
    return (std::uint16_t) ((p[0] << 8) | p[1]);
}

std::int64_t AudioFileBytes::littleEndian64 (const std::uint8_t* p) noexcept
{
    return (std::int64_t) ((std::uint64_t) littleEndian32 (p) | ((std::uint64_t) littleEndian32 (p + 4) << 32));
}

bool AudioFileBytes::isTag (const std::uint8_t* p, const char* tag) noexcept
{
    return std::memcmp (p, tag, 4) == 0;
}
} // namespace glimmerkey::platform
