#include "model/XmlNumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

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

    const double magnitude = std::abs (value);
    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
    {
        writeScientific (value);
        trimZeros();
        return;
    }
    if ((double) (int) value == value)
    {
        writeFixed (value, 1);
        return;
    }
    writeFixed (value, decimalPlacesFor (magnitude));
    trimZeros();
}

// std::to_chars with a precision gives the correctly rounded digits that printf's "%.*f" and
// "%.*e" give, which is what the library's stream conversion produces.
void NumberText::writeFixed (double value, int decimals) noexcept
{
    length = (int) (std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed, decimals).ptr - text);
}

void NumberText::writeScientific (double value) noexcept
{
    length = (int) (std::to_chars (text, text + sizeof (text), value, std::chars_format::scientific, 15).ptr - text);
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
