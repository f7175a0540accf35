#include "model/XmlTextElement.h"

#include "model/XmlInput.h"
#include "model/XmlNumberText.h"
#include "platform/Utf8Text.h"

#include <charconv>
#include <cstdint>

#include <juce_core/juce_core.h>

namespace glimmerkey::model::xml
{
namespace
{
juce::String toString (const XmlTextAttribute& a)
{
    return platform::Utf8Text::toString (a.value, (std::size_t) a.valueLength);
}

bool isAsciiLetter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/** The eight characters at p, in text order from the lowest byte. */
std::uint64_t eightCharacters (const char* p) noexcept
{
    return juce::ByteOrder::littleEndianInt64 (p);
}

/** Whether all eight bytes are ASCII digits: each high nibble is 3 and adding 6 carries none of
    them into 4 (that is, each low nibble is at most 9). */
bool areEightDigits (std::uint64_t v) noexcept
{
    return ((v & 0xF0F0F0F0F0F0F0F0) | (((v + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) == 0x3333333333333333;
}

/** The number eight ASCII digits spell (the first, in the lowest byte, the most significant):
    neighbouring digits are joined into pairs, pairs into fours and fours into the eight, with a
    multiplication each. */
std::uint32_t eightDigitsValue (std::uint64_t v) noexcept
{
    constexpr std::uint64_t mask = 0x000000FF000000FF;
    constexpr std::uint64_t mul1 = 100 + (1000000ULL << 32);
    constexpr std::uint64_t mul2 = 1 + (10000ULL << 32);
    v -= 0x3030303030303030;
    v = (v * 10) + (v >> 8);
    return (std::uint32_t) (((v & mask) * mul1 + ((v >> 16) & mask) * mul2) >> 32);
}
} // namespace

bool XmlTextElement::hasTagNameIgnoringCase (const XmlName& name) const noexcept
{
    if (tagLength != name.length)
    {
        // Only a tag with characters outside ASCII can match a name of another length, through
        // the library's case folding.
        for (int i = 0; i < tagLength; ++i)
            if ((unsigned char) tag[i] >= 0x80)
                return XmlInput::hasTagNameIgnoringCase (tag, name.text);
        return false;
    }
    for (int i = 0; i < tagLength; ++i)
    {
        const char a = tag[i], b = name.text[i];
        if ((unsigned char) a >= 0x80)
            return XmlInput::hasTagNameIgnoringCase (tag, name.text);
        if (a != b && ! (isAsciiLetter (a) && (a ^ 0x20) == b))
            return false;
    }
    return true;
}

int XmlTextElement::findTagIgnoringCase (std::initializer_list<const XmlName*> names) const noexcept
{
    // Every child of a note is matched against several names: an ASCII tag, checked for that
    // once, can only match a name of its own length.
    bool ascii = true;
    for (int i = 0; i < tagLength && ascii; ++i)
        ascii = (unsigned char) tag[i] < 0x80;
    int index = 0;
    for (const auto* name : names)
    {
        if (ascii ? name->length == tagLength && hasTagNameIgnoringCase (*name) : hasTagNameIgnoringCase (*name))
            return index;
        ++index;
    }
    return -1;
}

const XmlTextAttribute& XmlTextElement::getAttribute (int index) const noexcept
{
    return tree->attributes[(size_t) (firstAttribute + index)];
}

const XmlTextAttribute* XmlTextElement::findAttribute (const XmlName& name) const noexcept
{
    const auto* a = tree->attributes.data() + firstAttribute;
    for (const auto* end = a + numAttributes; a != end; ++a)
        if (a->hasName (name))
            return a;
    return nullptr;
}

int XmlTextElement::getIntAttribute (const XmlName& name, int defaultValue) const
{
    const auto* a = findAttribute (name);
    return a != nullptr ? intValue (*a) : defaultValue;
}

bool XmlTextElement::getBoolAttribute (const XmlName& name, bool defaultValue) const
{
    const auto* a = findAttribute (name);
    return a != nullptr ? boolValue (*a) : defaultValue;
}

int XmlTextElement::intValue (const XmlTextAttribute& a)
{
    // String::getIntValue is atoi: white space, a sign, then digits up to the first other
    // character, read as a long (held at its limits) and cut to an int. A value that starts with
    // a visible ASCII character and has at most 18 digits is read here; anything else (white
    // space to skip, more digits) is left to the library.
    const char* p = a.value;
    const char* const end = p + a.valueLength;
    if (p == end)
        return 0;
    if (! (*p > ' ' && *p < 0x7f))
        return toString (a).getIntValue();

    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    const char* const digits = p;
    std::int64_t v = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
    {
        if (p - digits == 18)
            return toString (a).getIntValue();
        v = v * 10 + (*p - '0');
    }
    return (int) (negative ? -v : v);
}

bool XmlTextElement::boolValue (const XmlTextAttribute& a)
{
    const char c = a.valueLength > 0 ? a.value[0] : 0;
    if (a.valueLength > 0 && ! (c > ' ' && c < 0x7f))
    {
        const auto text = toString (a);
        const auto first = *text.getCharPointer().findEndOfWhitespace();
        return first == '1' || first == 't' || first == 'y' || first == 'T' || first == 'Y';
    }
    return c == '1' || c == 't' || c == 'y' || c == 'T' || c == 'Y';
}

double XmlTextElement::realValue (const XmlTextAttribute& a)
{
    // The fast case of readNumberText: a plain decimal ("-12.375") of at most 18 significant
    // digits reads as the correctly rounded value of its text, which from_chars gives. When its
    // digits make an integer of at most 2^53 and there are at most 22 after the point, that value
    // is the digits divided by a power of ten, both exact as doubles, and the one division is
    // correctly rounded.
    static constexpr double powersOfTen[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    const char* const start = a.value;
    const char* const end = start + a.valueLength;
    const char* p = start;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;

    int significantDigits = 0;
    std::uint64_t digits = 0;
    const char* const integerStart = p;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
    {
        if (significantDigits > 0 || *p != '0')
            ++significantDigits;
        digits = digits * 10 + (std::uint64_t) (*p - '0');
        if (significantDigits > 18)
            return readNumberText (toString (a));
    }
    if (p == integerStart || p == end || *p != '.')
        return readNumberText (toString (a));

    const char* const fractionStart = ++p;
    // The writers' fractions run to a dozen digits and more: eight at a time while they last.
    for (; end - p >= 8 && significantDigits <= 10; p += 8)
    {
        const auto chunk = eightCharacters (p);
        if (! areEightDigits (chunk))
            break;
        significantDigits += 8;
        digits = digits * 100000000 + eightDigitsValue (chunk);
    }
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
    {
        ++significantDigits;
        digits = digits * 10 + (std::uint64_t) (*p - '0');
        if (significantDigits > 18)
            return readNumberText (toString (a));
    }
    if (p == fractionStart || p != end)
        return readNumberText (toString (a));

    const auto fractionDigits = p - fractionStart;
    if (digits <= (std::uint64_t (1) << 53) && fractionDigits < (std::ptrdiff_t) std::size (powersOfTen))
    {
        const double value = (double) digits / powersOfTen[fractionDigits];
        return negative ? -value : value;
    }

    double value = 0.0;
    const auto [stop, error] = std::from_chars (start, end, value);
    if (error == std::errc() && stop == end)
        return value;
    return readNumberText (toString (a));
}

//==============================================================================
void XmlTextTree::clear() noexcept
{
    elements.clear();
    attributes.clear();
}

int XmlTextTree::addElement (const char* tag, int tagLength, int parent)
{
    // Filled in place, as the attributes are (see addAttribute).
    const int index = (int) elements.size();
    auto& e = elements.emplace_back();
    e.tree = this;
    e.tag = tag;
    e.tagLength = tagLength;
    e.firstAttribute = (int) attributes.size();
    e.parent = parent;
    if (parent >= 0)
    {
        auto& p = elements[(size_t) parent];
        if (p.lastChild >= 0)
            elements[(size_t) p.lastChild].nextSibling = index;
        else
            p.firstChild = index;
        p.lastChild = index;
    }
    return index;
}
} // namespace glimmerkey::model::xml
