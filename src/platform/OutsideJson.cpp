#include "platform/OutsideJson.h"

#include "platform/CheckedNumbers.h"
#include "platform/OutsideNameCount.h"
#include "platform/Utf8Text.h"

#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace glimmerkey::platform
{
namespace
{
bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isAsciiSpace (char c) noexcept
{
    return c == ' ' || (c >= 9 && c <= 13);
}

/** Whether the digits [begin, end) make an integer past the int64 the library gathers them in. */
bool overflowsInt64 (const char* begin, const char* end) noexcept
{
    while (begin != end && *begin == '0')
        ++begin;
    static constexpr char limit[] = "9223372036854775807";
    const auto length = end - begin;
    if (length != (std::ptrdiff_t) sizeof (limit) - 1)
        return length > (std::ptrdiff_t) sizeof (limit) - 1;
    return std::memcmp (begin, limit, sizeof (limit) - 1) > 0;
}

/** Where the library's decimal reading (CharacterFunctions::readDoubleValue) stops on a number
    that starts with a digit at `p`: digits with one point among them, then an exponent when a
    digit follows its 'e' and sign. */
const char* endOfLibraryDecimal (const char* p, const char* end) noexcept
{
    bool point = false;
    for (; p != end && (isDigit (*p) || (*p == '.' && ! point)); ++p)
        point = point || *p == '.';
    if (p != end && (*p == 'e' || *p == 'E'))
    {
        const char* q = p + 1;
        if (q != end && (*q == '+' || *q == '-'))
            ++q;
        if (q != end && isDigit (*q))
        {
            while (q != end && isDigit (*q))
                ++q;
            p = q;
        }
    }
    return p;
}

/** The same value as text the library reads without overflow: a decimal form (so it takes its
    double path), at most 17 significant digits and a three-digit exponent. */
std::string safeNumberText (const char* begin, const char* end)
{
    // The library's reading takes one point only: read the digits it would see.
    std::string digits (begin, end);
    double value = 0.0;
    CheckedNumbers::readDecimal (digits.data(), digits.data() + digits.size(), value);
    if (std::isinf (value))
        return "1e999"; // the library reads any exponent past the range as an infinity
    char text[64];
    const auto written = std::to_chars (text, text + sizeof text, value, std::chars_format::scientific);
    std::string result (text, written.ptr);
    if (result.find_first_of (".e") == std::string::npos)
        result += ".0";
    return result;
}
juce::String containerLimitText (int maxContainers)
{
    return "more than " + juce::String (maxContainers) + " objects and arrays";
}
} // namespace

bool OutsideJson::isContainerLimit (const juce::Result& result, int maxContainers)
{
    return result.failed() && result.getErrorMessage() == containerLimitText (maxContainers);
}

juce::Result OutsideJson::makeSafe (const juce::String& text, juce::String& safe, int maxContainers)
{
    const char* const begin = text.toRawUTF8();
    const char* const end = begin + text.getNumBytesAsUTF8();
    std::string rewritten;
    const char* copiedUpTo = begin;
    int depth = 0, containers = 0;
    std::bitset<maxNesting + 1> objectAt; // whether the container open at each depth is an object
    std::array<std::int64_t, maxNesting + 1> namesAt {}; // the names of the object open at each depth
    OutsideNameCount names ("object", "names");
    char lastVisible = 0;                 // the last character outside a string and white space

    for (const char* p = begin; p != end;)
    {
        const char c = *p;
        if (! isAsciiSpace (c) && c != '"' && c != '\'')
            lastVisible = c;
        if (c == '"' || c == '\'')
        {
            // A string, as the library reads it: a backslash takes the character after it.
            // The library refuses a property without a name, but asserts first (an empty identifier).
            const bool namePlace = depth > 0 && objectAt[(size_t) depth] && (lastVisible == '{' || lastVisible == ',');
            if (namePlace && c == '"' && p + 1 != end && p[1] == '"')
                return juce::Result::fail ("a property without a name");
            lastVisible = c;
            const char* const nameStart = p + 1;
            for (++p; p != end && *p != c; ++p)
                if (*p == '\\' && p + 1 != end)
                    ++p;
            // The library looks each name up among its object's names and pools it: both are
            // held to what it can do in good time.
            if (namePlace
                && ((++namesAt[(size_t) depth] > OutsideNameCount::maxPerContainer && ! names.addContainer (namesAt[(size_t) depth]))
                    || ! names.addName (std::string_view (nameStart, (size_t) (p - nameStart)))))
                return juce::Result::fail (names.problem());
            if (p != end)
                ++p;
            continue;
        }
        if (c == '[' || c == '{')
        {
            if (++depth > maxNesting)
                return juce::Result::fail ("nested more than " + juce::String (maxNesting) + " levels deep");
            if (++containers > maxContainers)
                return juce::Result::fail (containerLimitText (maxContainers));
            objectAt[(size_t) depth] = c == '{';
            namesAt[(size_t) depth] = 0;
            ++p;
            continue;
        }
        if (c == ']' || c == '}')
        {
            if (depth > 0 && objectAt[(size_t) depth] && ! names.addContainer (namesAt[(size_t) depth]))
                return juce::Result::fail (names.problem());
            depth = juce::jmax (0, depth - 1);
            ++p;
            continue;
        }
        if (c == '-')
        {
            // The library skips white space after a minus and takes the next character as a digit.
            const char* q = p + 1;
            while (q != end && isAsciiSpace (*q))
                ++q;
            if (q == end || ! isDigit (*q))
                return juce::Result::fail ("a minus sign without a number");
            p = q;
            continue;
        }
        if (isDigit (c))
        {
            const char* digitsEnd = p;
            while (digitsEnd != end && isDigit (*digitsEnd))
                ++digitsEnd;
            const bool decimal = digitsEnd != end && (*digitsEnd == '.' || *digitsEnd == 'e' || *digitsEnd == 'E');
            const char* const numberEnd = decimal ? endOfLibraryDecimal (p, end) : digitsEnd;
            const bool risky = overflowsInt64 (p, digitsEnd)
                               || (decimal && CheckedNumbers::overflowsLibraryExponent (juce::String::fromUTF8 (p, (int) (numberEnd - p))));
            if (risky)
            {
                rewritten.append (copiedUpTo, p);
                rewritten += safeNumberText (p, numberEnd);
                copiedUpTo = numberEnd;
            }
            p = numberEnd;
            continue;
        }
        ++p;
    }

    if (copiedUpTo == begin)
    {
        safe = text;
    }
    else
    {
        rewritten.append (copiedUpTo, end);
        safe = juce::String::fromUTF8 (rewritten.data(), (int) rewritten.size());
    }
    return juce::Result::ok();
}

juce::Result OutsideJson::parse (const juce::String& text, juce::var& result, int maxContainers, juce::String* refusal)
{
    juce::String safe;
    const auto checked = makeSafe (text, safe, maxContainers);
    if (checked.failed())
    {
        if (refusal != nullptr)
            *refusal = checked.getErrorMessage();
        return checked;
    }
    return juce::JSON::parse (safe, result);
}

juce::Result OutsideJson::parseFile (const juce::File& file, juce::int64 maxBytes, juce::var& result, int maxContainers, juce::String* refusal)
{
    if (file.getSize() > maxBytes)
        return juce::Result::fail ("file too large");
    return parse (Utf8Text::loadFile (file, maxBytes), result, maxContainers, refusal);
}
} // namespace glimmerkey::platform
