#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>

namespace glimmerkey::platform
{
/** Random reads of a file's bytes through one window of 64 KB, for the header checks that walk a
    file's chunks or frames before the library's decoders see it. */
class AudioFileBytes
{
public:
    explicit AudioFileBytes (const juce::File& file);

    bool opened() const noexcept { return stream != nullptr; }
    std::int64_t size() const noexcept { return fileSize; }

    /** Copies `count` bytes from `position`; false (and nothing copied) unless all of them lie in
        the file. */
    bool read (std::int64_t position, void* destination, int count);

    /** As read, but the part past the end of the file is zeros; false only when nothing lies in
        the file. */
    bool readPadded (std::int64_t position, void* destination, int count);

    static std::uint32_t littleEndian32 (const std::uint8_t* p) noexcept;
    static std::uint16_t littleEndian16 (const std::uint8_t* p) noexcept;
    static std::uint32_t bigEndian32 (const std::uint8_t* p) noexcept;
    static std::uint16_t bigEndian16 (const std::uint8_t* p) noexcept;
    static std::int64_t littleEndian64 (const std::uint8_t* p) noexcept;
    /** Whether the four bytes at p are the chunk name. */
    static bool isTag (const std::uint8_t* p, const char* tag) noexcept;

private:
    static constexpr int windowBytes = 65536;

    bool fill (std::int64_t position);

    std::unique_ptr<juce::FileInputStream> stream;
    std::int64_t fileSize = 0;
    std::int64_t windowStart = -1;
    int windowLength = 0;
    std::array<std::uint8_t, windowBytes> window {};
};
} // namespace glimmerkey::platform
