#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace glimmerkey::model
{
/** SHA-256 over data handed in pieces. Uses the processor's SHA instructions when it has them
    (several times faster on the many-megabyte notes document), portable code otherwise. */
class Sha256
{
public:
    /** `allowShaInstructions` false always takes the portable code (so tests cover both). */
    explicit Sha256 (bool allowShaInstructions = true) noexcept;

    void update (const void* data, std::size_t numBytes) noexcept;

    /** The digest of everything handed in; the object is spent afterwards. */
    std::array<std::uint8_t, 32> finish() noexcept;

private:
    void compress (const std::uint8_t* blocks, std::size_t numBlocks) noexcept;

    std::uint32_t state[8];
    std::uint8_t pending[64];
    std::size_t pendingBytes = 0;
    std::uint64_t totalBytes = 0;
    bool useShaInstructions;
};
} // namespace glimmerkey::model
