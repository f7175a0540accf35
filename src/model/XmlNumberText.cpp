#include "model/XmlNumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/CheckedNumbers.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::model::xml
{
namespace
{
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

/** The library's decimal powers, 1e-5 to 1e6, as the doubles it compares with. */
constexpr int lowestDecimalPower = -5;
constexpr double decimalPowers[] = { 1.0e-5, 1.0e-4, 1.0e-3, 1.0e-2, 1.0e-1, 1.0, 1.0e1, 1.0e2, 1.0e3, 1.0e4, 1.0e5, 1.0e6 };

/** The eight digits of `value` (below 10^8), zero-padded, as text in a word: the first digit in
    its lowest byte. Splits into halves, pairs and single digits lane by lane. */
std::uint64_t eightDigitsWord (std::uint32_t value) noexcept
{
    const std::uint64_t halves = (value / 10000) | ((std::uint64_t) (value % 10000) << 32);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007f0000007full; // / 100 in each half
    const std::uint64_t pairs = ((halves - 100 * hundreds) << 16) + hundreds;
    std::uint64_t tens = ((pairs * 103) >> 10) & 0x000f000f000f000full; // / 10 in each pair
    tens += (pairs - 10 * tens) << 8;
    return tens + 0x3030303030303030ull;
}

void storeWord (char* destination, std::uint64_t word) noexcept
{
    const auto bytes = juce::ByteOrder::swapIfBigEndian (word);
    std::memcpy (destination, &bytes, sizeof (bytes));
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
// (ties to even) to some number of places, as printf's "%.*f" does, then drops the trailing
// zeros of the fraction (one digit stays after the point). Between 1e-5 and 1e6 it asks for
// 15 - floor(log10 |value|) places: 16 significant digits. That is exact integer arithmetic:
// mantissa * 5^places fits in 128 bits, the power of two becomes a shift with rounding, and the
// result has 16 digits (a value rounding up to the next power of ten would have 17: the library's
// own conversion writes those).
char* writeFixed (double value, char* destination) noexcept
{
    const double magnitude = std::abs (value);
    jassert (magnitude > 1.0e-5 && magnitude < 1.0e6);

    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    const int biasedExponent = (int) ((bits >> 52) & 0x7ff);
    const std::uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52); // normal in this range
    const int exponent = biasedExponent - 1075;

    // floor (log10 |value|): from the power of two, one less than it or right, then a comparison
    // with the same decimal powers the library compares with.
    int powerOfTen = ((biasedExponent - 1023) * 1233) >> 12; // rounds down for negative exponents too
    powerOfTen += magnitude >= decimalPowers[(std::size_t) (powerOfTen + 1 - lowestDecimalPower)] ? 1 : 0;
    const int decimals = 15 - powerOfTen;

    // |value| * 10^decimals = mantissa * 5^decimals * 2^(exponent + decimals), rounded to an
    // integer with ties to even. In this range the product has at most 100 bits and between 13
    // and 59 of them are shifted out, so the halves of the product do with 64-bit shifts.
    const auto product = (unsigned __int128) mantissa * powersOfFive[(std::size_t) decimals];
    const auto high = (std::uint64_t) (product >> 64), low = (std::uint64_t) product;
    const int drop = -(exponent + decimals);
    constexpr std::uint64_t tenToThe8 = 100000000, tenToThe16 = tenToThe8 * tenToThe8;
    std::uint64_t scaled = 0;
    if (drop > 0 && drop < 64 && (high >> drop) == 0)
    {
        scaled = (high << (64 - drop)) | (low >> drop);
        const std::uint64_t remainder = low & ((1ull << drop) - 1), half = 1ull << (drop - 1);
        scaled += (remainder > half || (remainder == half && (scaled & 1) != 0)) ? 1 : 0;
    }
    if (scaled < tenToThe16 / 10 || scaled >= tenToThe16) // not in this range; the library's own exact form
    {
        jassertfalse;
        char* const end = std::to_chars (destination, destination + NumberText::maxLength, value, std::chars_format::fixed, decimals).ptr;
        return trimFractionZeros (destination, end);
    }

    // The sixteen digits as text in two words, kept in registers until they are stored whole.
    const auto digits = scaled;
    const auto first = eightDigitsWord ((std::uint32_t) (digits / tenToThe8));
    const auto last = eightDigitsWord ((std::uint32_t) (digits % tenToThe8));
    // Trailing zeros of the fraction go, one digit staying after the point; the first digit is
    // not a zero.
    constexpr std::uint64_t zeroDigits = 0x3030303030303030ull;
    const int trailingZeros = (last ^ zeroDigits) != 0 ? __builtin_clzll (last ^ zeroDigits) / 8 : 8 + __builtin_clzll (first ^ zeroDigits) / 8;
    const int places = std::max (1, decimals - trailingZeros);

    char* out = destination;
    *out = '-';
    out += std::signbit (value) ? 1 : 0;
    if (powerOfTen < 0) // "0.", up to four zeros, the digits
    {
        const int leadingZeros = -powerOfTen - 1;
        storeWord (out, 0x3030303030302e30ull); // "0.000000"
        storeWord (out + 2 + leadingZeros, first);
        storeWord (out + 10 + leadingZeros, last);
        return out + 2 + places;
    }

    // One to six whole digits, the point, the rest: the point goes in between the first word's
    // bytes, and what it pushes out moves on into the next word.
    const int wholeDigits = powerOfTen + 1;
    const int wholeBits = 8 * wholeDigits;
    const std::uint64_t wholeMask = (1ull << wholeBits) - 1;
    storeWord (out, (first & wholeMask) | ((std::uint64_t) '.' << wholeBits) | ((first & ~wholeMask) << 8));
    storeWord (out + 8, (first >> 56) | (last << 8));
    out[16] = (char) (last >> 56);
    return out + wholeDigits + 1 + places;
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
    return platform::CheckedNumbers::doubleValue (text); // the library's reading, its exponent checked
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
        return writeFixed (value, destination);
    }

    if (! std::isfinite (value))
        return copyWord (std::isnan (value) ? (std::signbit (value) ? "-nan" : "nan") : (value < 0.0 ? "-inf" : "inf"), destination);
    if (value == 0.0) // the scientific form of zero, shortened
    {
        const bool negative = std::signbit (value);
        std::memcpy (destination, negative ? "-0.0" : "0.0", 4);
        return destination + (negative ? 4 : 3);
    }
    return writeScientific (value, destination);
}
} // namespace glimmerkey::model::xml
