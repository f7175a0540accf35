#include "model/XmlNumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <juce_core/juce_core.h>

namespace glimmerkey::model::xml
{
namespace
{
/** Decimal places the library gives a non-integral double between 1e-5 and 1e6: enough for
    about 17 significant digits, trimmed afterwards. */
int decimalPlacesFor (double magnitude) noexcept
{
    if (magnitude < 1.0)
    {
        if (magnitude >= 1.0e-3)
        {
            if (magnitude >= 1.0e-1) return 16;
            if (magnitude >= 1.0e-2) return 17;
            return 18;
        }
        if (magnitude >= 1.0e-4) return 19;
        return 20;
    }
    if (magnitude < 1.0e3)
    {
        if (magnitude < 1.0e1) return 15;
        if (magnitude < 1.0e2) return 14;
        return 13;
    }
    if (magnitude < 1.0e4) return 12;
    if (magnitude < 1.0e5) return 11;
    return 10;
}

constexpr auto powersOfFive = []
{
    std::array<std::uint64_t, 21> powers {};
    std::uint64_t power = 1;
    for (auto& p : powers)
    {
        p = power;
        power *= 5;
    }
    return powers;
}();

constexpr auto powersOfTen = []
{
    std::array<std::uint64_t, 20> powers {};
    std::uint64_t power = 1;
    for (auto& p : powers)
    {
        p = power;
        power *= 10;
    }
    return powers;
}();

constexpr char digitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

/** The four digits of `value` (below 10000), zero-padded. */
void writeFourDigits (std::uint32_t value, char* out) noexcept
{
    std::memcpy (out, digitPairs + 2 * (value / 100), 2);
    std::memcpy (out + 2, digitPairs + 2 * (value % 100), 2);
}

/** The eight digits of `value` (below 10^8), zero-padded. */
void writeEightDigits (std::uint32_t value, char* out) noexcept
{
    writeFourDigits (value / 10000, out);
    writeFourDigits (value % 10000, out + 4);
}

/** The twenty digits of `value`, zero-padded. */
void writeTwentyDigits (std::uint64_t value, char* out) noexcept
{
    constexpr std::uint64_t tenToThe8 = 100000000, tenToThe16 = tenToThe8 * tenToThe8;
    const auto rest = value % tenToThe16;
    writeFourDigits ((std::uint32_t) (value / tenToThe16), out);
    writeEightDigits ((std::uint32_t) (rest / tenToThe8), out + 4);
    writeEightDigits ((std::uint32_t) (rest % tenToThe8), out + 12);
}

/** Decimal digits of `value` (0 for 0). */
int digitCount (std::uint64_t value) noexcept
{
    const int bits = value == 0 ? 0 : 64 - __builtin_clzll (value);
    const int estimate = (bits * 1233) >> 12; // bits * log10(2), rounded down
    return estimate + (value >= powersOfTen[(std::size_t) estimate] ? 1 : 0);
}

char* copyWord (const char* word, char* destination) noexcept
{
    const auto length = std::strlen (word);
    std::memcpy (destination, word, length);
    return destination + length;
}

// What the library's shortening does to a fixed form (it always has a point): trailing zeros
// of the fraction go, one digit stays after the point.
char* trimFractionZeros (char* start, char* end) noexcept
{
    while (end - start > 2 && end[-1] == '0' && end[-2] != '.')
        --end;
    return end;
}

// The library's stream conversion prints the decimal expansion of the double correctly rounded
// (ties to even) to `decimals` places, as printf's "%.*f" does; then the trailing zeros of the
// fraction go, one digit staying after the point. For the values written in fixed form (below
// 1e6, with the places decimalPlacesFor gives) that is exact integer arithmetic:
// mantissa * 5^places fits in 128 bits, the power of two becomes a shift with rounding, and the
// result has at most 17 digits.
char* writeFixed (double value, int decimals, char* destination) noexcept
{
    jassert (std::abs (value) < 1.0e6 && decimals >= 1 && decimals <= 20);

    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    const int biasedExponent = (int) ((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((1ull << 52) - 1);
    int exponent = -1074;
    if (biasedExponent != 0)
    {
        mantissa |= 1ull << 52;
        exponent = biasedExponent - 1075;
    }

    // |value| * 10^decimals = mantissa * 5^decimals * 2^(exponent + decimals)
    using Wide = unsigned __int128;
    Wide scaled = (Wide) mantissa * powersOfFive[(std::size_t) decimals];
    const int shift = exponent + decimals;
    if (shift >= 0)
    {
        scaled <<= shift;
    }
    else if (shift <= -128)
    {
        scaled = 0; // far below half a unit of the last place
    }
    else
    {
        const int drop = -shift;
        const Wide remainder = scaled & ((((Wide) 1) << drop) - 1);
        const Wide half = ((Wide) 1) << (drop - 1);
        scaled >>= drop;
        if (remainder > half || (remainder == half && (scaled & 1) != 0))
            ++scaled;
    }

    if ((scaled >> 64) != 0) // not for the places decimalPlacesFor gives; the library's own exact form
    {
        jassertfalse;
        char* const end = std::to_chars (destination, destination + NumberText::maxLength, value, std::chars_format::fixed, decimals).ptr;
        return trimFractionZeros (destination, end);
    }

    std::uint64_t digits = (std::uint64_t) scaled;
    int places = decimals;
    while (places > 8 && digits % 100000000 == 0)
    {
        digits /= 100000000;
        places -= 8;
    }
    while (places > 2 && digits % 100 == 0)
    {
        digits /= 100;
        places -= 2;
    }
    if (places > 1 && digits % 10 == 0)
    {
        digits /= 10;
        --places;
    }

    // The digits end at padded + 24, behind four more leading zeros (the "0" of "0.00001"); the
    // bytes after them let the fixed-size copies below read on.
    char padded[48] = { '0', '0', '0', '0' };
    writeTwentyDigits (digits, padded + 4);
    const int wholeDigits = std::max (1, digitCount (digits) - places); // at most 7: below 1e6, rounded up
    const char* const point = padded + 24 - places;

    char* out = destination;
    if (std::signbit (value))
        *out++ = '-';
    std::memcpy (out, point - wholeDigits, 8);
    out += wholeDigits;
    *out++ = '.';
    std::memcpy (out, point, 20);
    return out + places;
}


// The library's shortening of a number's text: trailing zeros of the fraction go (one zero is
// kept after the point), the exponent loses its '+' and leading zeros, and an exponent of zero
// goes entirely. Kept step for step so the bytes match.
char* trimZeros (char* const start, char* const end) noexcept
{
    char* trimStart = end;
    char* trimEnd = trimStart;
    char* exponentTrimStart = end;
    char* exponentTrimEnd = exponentTrimStart;
    char currentChar = '\0';

    for (char* c = end - 1; c > start; --c)
    {
        currentChar = *c;

        if (currentChar == '0' && c + 1 == trimStart)
        {
            --trimStart;
        }
        else if (currentChar == '.')
        {
            if (trimStart == c + 1 && trimStart != end && *trimStart == '0')
                ++trimStart;
            break;
        }
        else if (currentChar == 'e' || currentChar == 'E')
        {
            char* next = c + 1;
            if (next != end)
            {
                if (*next == '-')
                    ++next;
                exponentTrimStart = next;
                if (next != end && *next == '+')
                    ++next;
                exponentTrimEnd = next;
            }
            while (next != end && *next++ == '0')
                exponentTrimEnd = next;
            if (exponentTrimEnd == end)
                exponentTrimStart = c;
            trimStart = c;
            trimEnd = trimStart;
        }
    }

    if (! ((trimStart != trimEnd && currentChar == '.') || exponentTrimStart != exponentTrimEnd))
        return end;

    // Keep [start, a) + [b, c) + [d, end).
    char* a = trimStart;
    char* b = trimEnd;
    char* c = end;
    char* d = end;
    if (trimStart == trimEnd)
    {
        a = exponentTrimStart;
        b = exponentTrimEnd;
    }
    else if (exponentTrimStart != exponentTrimEnd)
    {
        if (trimEnd == exponentTrimStart)
        {
            b = exponentTrimEnd;
        }
        else
        {
            c = exponentTrimStart;
            d = exponentTrimEnd;
        }
    }

    char* out = a;
    for (char* p = b; p < c; ++p)
        *out++ = *p;
    for (char* p = d; p < end; ++p)
        *out++ = *p;
    return out;
}

/** The library's scientific form with 15 places after the point, shortened. */
char* writeScientific (double value, char* destination) noexcept
{
    char* const end = std::to_chars (destination, destination + NumberText::maxLength, value, std::chars_format::scientific, 15).ptr;
    return trimZeros (destination, end);
}
} // namespace

double readNumberText (const juce::String& text)
{
    // The library copies at most 18 significant digits (counted from the first non-zero digit
    // before the point, or from the point) and hands them to strtod. A plain decimal within that
    // many digits therefore reads as the correctly rounded value of the whole text, which is
    // what from_chars gives; everything else takes the library's path.
    const char* const start = text.toRawUTF8();
    const char* p = start;
    if (*p == '-')
        ++p;

    int significantDigits = 0;
    const char* const integerStart = p;
    bool seenNonZero = false;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (seenNonZero || *p != '0')
        {
            seenNonZero = true;
            ++significantDigits;
        }
    // Digits, a point and digits: the library reads a sign with only zeros and no point ("-0")
    // as +0, so texts without a point are left to it.
    bool plain = p != integerStart && *p == '.';
    if (plain)
    {
        const char* const fractionStart = ++p;
        for (; *p >= '0' && *p <= '9'; ++p)
            ++significantDigits;
        plain = p != fractionStart;
    }

    if (plain && *p == 0 && significantDigits <= 18)
    {
        double value = 0.0;
        const auto [end, error] = std::from_chars (start, p, value);
        if (error == std::errc() && end == p)
            return value;
    }
    return text.getDoubleValue();
}

NumberText::NumberText (int value) noexcept
{
    length = (int) (write (value, text) - text);
}

NumberText::NumberText (double value) noexcept
{
    length = (int) (write (value, text) - text);
}

char* NumberText::write (int value, char* destination) noexcept
{
    return std::to_chars (destination, destination + maxLength, value).ptr;
}

char* NumberText::write (double value, char* destination) noexcept
{
    const double magnitude = std::abs (value);
    // The usual case first: a finite value in the fixed-form range (not zero).
    if (magnitude < 1.0e6 && magnitude > 1.0e-5)
    {
        if (const int whole = (int) value; (double) whole == value)
        {
            char* const end = std::to_chars (destination, destination + maxLength, whole).ptr;
            end[0] = '.';
            end[1] = '0';
            return end + 2;
        }
        return writeFixed (value, decimalPlacesFor (magnitude), destination);
    }

    if (! std::isfinite (value))
        return copyWord (std::isnan (value) ? (std::signbit (value) ? "-nan" : "nan") : (value < 0.0 ? "-inf" : "inf"), destination);
    if (value == 0.0) // the scientific form of zero, shortened
        return copyWord (std::signbit (value) ? "-0.0" : "0.0", destination);
    return writeScientific (value, destination);
}
} // namespace glimmerkey::model::xml
