/*
 * Turns bytes of uncertain encoding into strings, testing for well-formed UTF-8 first and
 * converting only when that fails. Validation and repair share characterLength, so they agree on
 * what is well formed. Text in memory has its bad bytes replaced, while file data is taken as
 * UTF-16 after a UTF-16 byte-order mark and as Windows-1252 when it is not valid UTF-8. The
 * conversions to a string stop at the first zero byte or unit.
 */
#include "platform/Utf8Text.h"

#include "platform/RegularFile.h"

#include <cstdint>
#include <cstring>

namespace glimmerkey::platform
{
namespace
{
/** What a byte starts: how many continuation bytes follow it, and the range the first of them
    must lie in (narrower after E0, ED, F0 and F4, which keeps out over-long forms, surrogates and
    values past U+10FFFF). `extra` is -1 for a byte that starts nothing. */
struct Lead
{
    int extra;
    unsigned char low, high;
};

Lead leadOf (unsigned char c) noexcept
{
    if (c < 0x80)
        return { 0, 0, 0 };
    // C0 and C1 are left out because they could only begin over-long forms of ASCII.
    if (c >= 0xc2 && c <= 0xdf)
        return { 1, 0x80, 0xbf };
    // For example, ED A0 80 would spell the surrogate U+D800; the upper limit of 9F after ED
    // rejects it.
    if (c >= 0xe0 && c <= 0xef)
        return { 2, (unsigned char) (c == 0xe0 ? 0xa0 : 0x80), (unsigned char) (c == 0xed ? 0x9f : 0xbf) };
    if (c >= 0xf0 && c <= 0xf4)
        return { 3, (unsigned char) (c == 0xf0 ? 0x90 : 0x80), (unsigned char) (c == 0xf4 ? 0x8f : 0xbf) };
    return { -1, 0, 0 };
}

/** How many bytes of a well-formed character start at `s` (0 when none does). */
int characterLength (const unsigned char* s, const unsigned char* e) noexcept
{
    // The first byte is read unchecked, so `s` must be before `e`.
    const auto lead = leadOf (*s);
    if (lead.extra <= 0)
        return lead.extra + 1; // ASCII: 1; no lead: 0
    // The length test comes first so that a character cut off by the end is never read past it: E2
    // 82 at the end leaves 2 bytes where 3 are needed and gives 0.
    if (e - s <= lead.extra || s[1] < lead.low || s[1] > lead.high)
        return 0;
    // Only the first continuation byte, checked above, has a narrowed range; the others may be
    // anything from 80 to BF.
    for (int i = 2; i <= lead.extra; ++i)
        if ((s[i] & 0xc0) != 0x80)
            return 0;
    return lead.extra + 1;
}

// Splits the value into groups of six bits from the low end, with the rest in the lead byte:
// U+20AC becomes E2 82 AC. Surrogates and values past U+10FFFF are not checked for, so callers
// must keep them out.
void appendCodePoint (std::string& out, std::uint32_t c)
{
    if (c < 0x80)
        out += (char) c;
    else if (c < 0x800)
    {
        out += (char) (0xc0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        out += (char) (0xe0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3f));
        out += (char) (0x80 | ((c >> 6) & 0x3f));
        out += (char) (0x80 | (c & 0x3f));
    }
}

constexpr std::uint32_t replacementCharacter = 0xfffd;

// Expects text already validated or repaired; nothing here checks it.
juce::String stringOf (const char* begin, const char* end)
{
    return begin == end ? juce::String() : juce::String (juce::CharPointer_UTF8 (begin), juce::CharPointer_UTF8 (end));
}

juce::String stringOf (const std::string& text)
{
    return stringOf (text.data(), text.data() + text.size());
}

/** UTF-16 units (after their byte-order mark) as UTF-8, up to a zero unit. */
std::string fromUtf16 (const unsigned char* data, std::size_t size, bool bigEndian)
{
    // Unit i lies in bytes 2i and 2i + 1: the bytes 20 AC are U+20AC in big-endian order, and AC
    // 20 are the same unit in little-endian order.
    const auto unitAt = [data, bigEndian] (std::size_t i) -> std::uint32_t {
        const std::uint32_t a = data[2 * i], b = data[2 * i + 1];
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    // The division drops an odd byte at the end.
    const std::size_t units = size / 2;
    std::string out;
    out.reserve (units);
    for (std::size_t i = 0; i < units; ++i)
    {
        const auto unit = unitAt (i);
        if (unit == 0)
            break;
        if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < units)
        {
            const auto next = unitAt (i + 1);
            if (next >= 0xdc00 && next <= 0xdfff)
            {
                // Each half carries ten bits: D83D DE00 gives 10000 + F400 + 200 = U+1F600, in
                // hex. The extra step of `i` passes over the low half.
                appendCodePoint (out, 0x10000 + ((unit - 0xd800) << 10) + (next - 0xdc00));
                ++i;
                continue;
            }
        }
        // A surrogate without its partner becomes one replacement character, and the unit after it
        // is still read on its own.
        appendCodePoint (out, unit >= 0xd800 && unit <= 0xdfff ? replacementCharacter : unit);
    }
    return out;
}
} // namespace

bool Utf8Text::isValid (const char* begin, const char* end) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*> (begin);
    const auto* const e = reinterpret_cast<const unsigned char*> (end);
    while (s != e)
    {
        // Runs of ASCII, eight bytes at a time.
        while (e - s >= 8)
        {
            // Copied rather than read through a cast pointer, as `s` may not be aligned for a
            // 64-bit read.
            std::uint64_t block;
            std::memcpy (&block, s, sizeof block);
            // A set top bit in one of the eight bytes means something other than ASCII; the code
            // below then takes one character before blocks are tried again.
            if ((block & 0x8080808080808080ull) != 0)
                break;
            s += 8;
        }
        // The block loop may have used up the text, and characterLength must not be called at its
        // end.
        if (s == e)
            break;
        const int length = characterLength (s, e);
        if (length == 0)
            return false;
        s += length;
    }
    return true;
}

void Utf8Text::appendRepaired (std::string& out, const char* begin, const char* end)
{
    const auto* s = reinterpret_cast<const unsigned char*> (begin);
    const auto* const e = reinterpret_cast<const unsigned char*> (end);
    // Only a first estimate: a single bad byte grows into the three bytes of the replacement
    // character.
    out.reserve (out.size() + (std::size_t) (e - s));
    while (s != e)
    {
        if (const int length = characterLength (s, e); length > 0)
        {
            out.append (reinterpret_cast<const char*> (s), (std::size_t) length);
            s += length;
            continue;
        }

        // The lead and as many fitting continuation bytes as follow it become one replacement.
        const auto lead = leadOf (*s);
        // At least one byte is taken, so the loop always moves on. In E2 82 41 the first two bytes
        // become one replacement and 41 is kept as "A".
        int taken = 1;
        if (lead.extra > 0 && e - s > 1 && s[1] >= lead.low && s[1] <= lead.high)
            for (taken = 2; taken <= lead.extra && s + taken != e && (s[taken] & 0xc0) == 0x80;)
                ++taken;
        appendCodePoint (out, replacementCharacter);
        s += taken;
    }
}

juce::String Utf8Text::toString (const char* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    const auto* zero = static_cast<const char*> (std::memchr (data, 0, size));
    const char* const end = zero != nullptr ? zero : data + size;
    if (isValid (data, end))
        return stringOf (data, end);
    std::string repaired;
    appendRepaired (repaired, data, end);
    return stringOf (repaired);
}

juce::String Utf8Text::fromCString (const char* text, std::size_t maxBytes)
{
    // strnlen looks at no more than `maxBytes` bytes, so a full buffer needs no terminating zero.
    return text != nullptr ? toString (text, strnlen (text, maxBytes)) : juce::String();
}

juce::String Utf8Text::fromFileData (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (bytes == nullptr || size == 0)
        return {};
    // The order of the mark's two bytes tells the byte order: FE first means big-endian.
    if (size >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
        return stringOf (fromUtf16 (bytes + 2, size - 2, bytes[0] == 0xfe));

    // The UTF-8 mark is skipped so that it does not become the text's first character; a file
    // holding nothing else gives an empty string.
    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }
    const auto* text = reinterpret_cast<const char*> (bytes);
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, size));
    const char* const end = zero != nullptr ? zero : text + size;
    if (isValid (text, end))
        return stringOf (text, end);

    // The whole text is converted, one character for each byte: E9 becomes U+00E9, written as C3
    // A9.
    std::string converted;
    converted.reserve ((std::size_t) (end - text) * 2);
    for (const char* p = text; p != end; ++p)
        appendCodePoint (converted, (std::uint32_t) juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage ((juce::uint8) *p));
    return stringOf (converted);
}

juce::String Utf8Text::loadFile (const juce::File& file, juce::int64 maxBytes)
{
    // A pipe among a folder's files would wait for a writer when opened, a device never end.
    if (! file.existsAsFile() || ! isRegularFile (file) || file.getSize() > maxBytes)
        return {};
    juce::MemoryBlock data;
    // The size is checked again on the data read, as the file may have grown since the check
    // above.
    if (! file.loadFileAsData (data) || (juce::int64) data.getSize() > maxBytes)
        return {};
    return fromFileData (data.getData(), data.getSize());
}
} // namespace glimmerkey::platform
