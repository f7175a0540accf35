#pragma once

#include <cstddef>
#include <cstdint>

namespace glimmerkey::processor
{
/** A trace line built in a fixed buffer, so the audio thread can format text without allocating.
    Text that does not fit is cut off. */
class TraceLine
{
public:
    static constexpr std::size_t capacity = 232;

    TraceLine& operator<< (const char* text) noexcept;
    TraceLine& operator<< (char c) noexcept;
    TraceLine& operator<< (std::int64_t value) noexcept;
    TraceLine& operator<< (int value) noexcept { return *this << static_cast<std::int64_t> (value); }

    /** Appends a number with a fixed count of decimals (0..9), rounded half away from zero. */
    TraceLine& fixed (double value, int decimals) noexcept;

    const char* text() const noexcept { return buffer; }
    std::size_t length() const noexcept { return used; }

private:
    char buffer[capacity + 1] = {};
    std::size_t used = 0;
};
} // namespace glimmerkey::processor
