#include "model/XmlNumberText.h"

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
    length = (int) (std::to_chars (text, text + sizeof (text), value).ptr - text);
}

NumberText::NumberText (double value) noexcept
{
    if (! std::isfinite (value))
    {
        const char* word = std::isnan (value) ? (std::signbit (value) ? "-nan" : "nan") : (value < 0.0 ? "-inf" : "inf");
        length = (int) std::strlen (word);
        std::memcpy (text, word, (size_t) length);
        return;
    }

    if (value == 0.0) // the scientific form of zero, shortened
    {
        const char* word = std::signbit (value) ? "-0.0" : "0.0";
        length = (int) std::strlen (word);
        std::memcpy (text, word, (size_t) length);
        return;
    }

    const double magnitude = std::abs (value);
    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
    {
        writeScientific (value);
        trimZeros();
        return;
    }
    if (const int whole = (int) value; (double) whole == value)
    {
        length = (int) (std::to_chars (text, text + sizeof (text), whole).ptr - text);
        text[length++] = '.';
        text[length++] = '0';
        return;
    }
    writeFixed (value, decimalPlacesFor (magnitude));
    trimFractionZeros();
}

// The library's stream conversion prints the decimal expansion of the double correctly rounded
// (ties to even) to `decimals` places, as printf's "%.*f" does. For the values written in fixed
// form (below 1e6, at most 20 places) that is exact integer arithmetic: mantissa * 5^places fits
// in 128 bits, and the power of two becomes a shift with rounding.
void NumberText::writeFixed (double value, int decimals) noexcept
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

    std::uint64_t powerOfFive = 1;
    for (int i = 0; i < decimals; ++i)
        powerOfFive *= 5;

    // |value| * 10^decimals = mantissa * 5^decimals * 2^(exponent + decimals)
    using Wide = unsigned __int128;
    Wide scaled = (Wide) mantissa * powerOfFive;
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

    // The scaled value is below 1e26: two 64-bit halves in base 10^19 keep the divisions cheap.
    constexpr std::uint64_t tenToThe19 = 10000000000000000000ull;
    std::uint64_t low = (std::uint64_t) scaled, high = 0;
    if ((scaled >> 64) != 0)
    {
        high = (std::uint64_t) (scaled / tenToThe19);
        low = (std::uint64_t) (scaled % tenToThe19);
    }

    // Most significant first; the low half is padded to 19 digits when a high half leads it.
    char digits[48];
    int count = 0;
    if (high != 0)
    {
        count = (int) (std::to_chars (digits, digits + sizeof (digits), high).ptr - digits);
        char lowDigits[20];
        const int lowCount = (int) (std::to_chars (lowDigits, lowDigits + sizeof (lowDigits), low).ptr - lowDigits);
        std::memset (digits + count, '0', (size_t) (19 - lowCount));
        std::memcpy (digits + count + 19 - lowCount, lowDigits, (size_t) lowCount);
        count += 19;
    }
    else
    {
        count = (int) (std::to_chars (digits, digits + sizeof (digits), low).ptr - digits);
    }

    length = 0;
    if (std::signbit (value))
        text[length++] = '-';
    if (count <= decimals) // "0." and leading zeros of the fraction
    {
        text[length++] = '0';
        text[length++] = '.';
        std::memset (text + length, '0', (size_t) (decimals - count));
        length += decimals - count;
        std::memcpy (text + length, digits, (size_t) count);
        length += count;
        return;
    }
    const int whole = count - decimals;
    std::memcpy (text + length, digits, (size_t) whole);
    length += whole;
    text[length++] = '.';
    std::memcpy (text + length, digits + whole, (size_t) decimals);
    length += decimals;
}

void NumberText::writeScientific (double value) noexcept
{
    length = (int) (std::to_chars (text, text + sizeof (text), value, std::chars_format::scientific, 15).ptr - text);
}

// What the shortening below does to a fixed form (it always has a point): trailing zeros of the
// fraction go, one digit stays after the point.
void NumberText::trimFractionZeros() noexcept
{
    while (length > 2 && text[length - 1] == '0' && text[length - 2] != '.')
        --length;
}

// The library's shortening of a number's text: trailing zeros of the fraction go (one zero is
// kept after the point), the exponent loses its '+' and leading zeros, and an exponent of zero
// goes entirely. Kept step for step so the bytes match.
void NumberText::trimZeros() noexcept
{
    char* const start = text;
    char* const end = text + length;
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
        return;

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
    length = (int) (out - start);
}
} // namespace glimmerkey::model::xml
