/*
 * Formats text and numbers into a fixed buffer. All output passes through the text and character
 * operators, which stop at capacity and then write the terminating zero, so the buffer stays a
 * valid C string. Numbers are built from these pieces, so a full line can end midway through one.
 */
#include "processor/engine/TraceLine.h"

#include <cmath>

namespace glimmerkey::processor
{
TraceLine& TraceLine::operator<< (const char* text) noexcept
{
    if (text == nullptr)
        return *this;
    while (*text != 0 && used < capacity)
        buffer[used++] = *text++;
    buffer[used] = 0;
    return *this;
}

TraceLine& TraceLine::operator<< (char c) noexcept
{
    if (used < capacity)
        buffer[used++] = c;
    buffer[used] = 0;
    return *this;
}

TraceLine& TraceLine::operator<< (std::int64_t value) noexcept
{
    // A 64-bit magnitude has at most 20 digits; they come out lowest first and are appended in
    // reverse.
    char digits[24];
    int count = 0;
    // Work on the magnitude as unsigned so the smallest 64-bit value needs no special case.
    auto magnitude = value < 0 ? std::uint64_t (0) - static_cast<std::uint64_t> (value)
                               : static_cast<std::uint64_t> (value);
    do
    {
        digits[count++] = static_cast<char> ('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    if (value < 0)
        *this << '-';
    while (count > 0)
        *this << digits[--count];
    return *this;
}

TraceLine& TraceLine::fixed (double value, int decimals) noexcept
{
    if (! std::isfinite (value))
        return *this << (std::isnan (value) ? "nan" : (value < 0 ? "-inf" : "inf"));

    decimals = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;

    const bool negative = value < 0;
    // Beats and seconds stay far below this; larger values are clipped rather than overflowed.
    const double magnitude = std::fmin (std::fabs (value), 1.0e9);
    // The clip keeps this product within 1.0e18, which fits the 64-bit result of llround.
    const auto scaled = static_cast<std::uint64_t> (std::llround (magnitude * static_cast<double> (scale)));
    const auto whole = scaled / scale;
    auto fraction = scaled % scale;

    // A value that rounds to zero loses its sign: -0.00001 with 4 decimals gives 0.0000.
    if (negative && scaled != 0)
        *this << '-';
    *this << static_cast<std::int64_t> (whole);
    if (decimals > 0)
    {
        char digits[10];
        // Filling from the back keeps leading zeros: 1.05 with 3 decimals leaves fraction 50 and
        // prints 1.050.
        for (int i = decimals - 1; i >= 0; --i)
        {
            digits[i] = static_cast<char> ('0' + fraction % 10);
            fraction /= 10;
        }
        *this << '.';
        for (int i = 0; i < decimals; ++i)
            *this << digits[i];
    }
    return *this;
}
} // namespace glimmerkey::processor
