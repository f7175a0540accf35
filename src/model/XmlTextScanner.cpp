/*
 * Walks XML text with one cursor, `p`, that moves forward and stops at the first form it cannot
 * follow. Start-tag reading and whole-element walking are each written once as a template: one
 * version stores elements and attributes in a tree, the other only checks and passes over them.
 * The element walk alternates between reading a start tag and asking what follows in the content,
 * counting depth until the root closes. Failure does not restore the cursor, so a caller that
 * wants to try another way must have kept its own start position. The UTF-8 check at the end
 * stands apart and shares no state with the cursor.
 */
#include "model/XmlTextScanner.h"

#include <cstdint>
#include <cstring>

namespace glimmerkey::model::xml
{
namespace
{
/** White space every reading of the library agrees on (ASCII space, tab to carriage return). */
bool isSpace (char c) noexcept
{
    return c == ' ' || (c >= 9 && c <= 13);
}

/** The library's identifier characters below 128 (letters, digits, '_', '-', ':', '.'); other
    characters end a name here. */
struct NameChars
{
    // Runs at compile time; entries 128 to 255 keep their initial false, so any byte of a
    // multi-byte character ends a name.
    constexpr NameChars()
    {
        for (int c = 0; c < 128; ++c)
            table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':'
                       || c == '.';
    }
    bool table[256] {};
};
constexpr NameChars nameChars;

bool isNameChar (char c) noexcept
{
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise be a negative
    // index.
    return nameChars.table[(unsigned char) c];
}

bool isHexDigit (char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/** Whether `text` starts with the ASCII `word`, letters compared without case. */
bool startsWithIgnoringCase (const char* text, const char* end, const char* word, int length) noexcept
{
    if (end - text < length)
        return false;
    for (int i = 0; i < length; ++i)
    {
        char c = text[i];
        // Only `text` is folded, so `word` must be given in lower case.
        if (c >= 'A' && c <= 'Z')
            c = (char) (c + 32);
        if (c != word[i])
            return false;
    }
    return true;
}
} // namespace

// Moves `p` just past the next terminator, or leaves it alone when there is none.
bool XmlTextScanner::skipPast (const char* terminator, int length) noexcept
{
    for (const char* q = p; end - q >= length; ++q)
    {
        // Jumps to the next possible first character. A failed comparison advances by one only, so
        // overlapping starts are found: in "--->" the match for "-->" begins at the second dash.
        q = static_cast<const char*> (std::memchr (q, terminator[0], (size_t) (end - q)));
        if (q == nullptr || end - q < length)
            return false;
        if (std::memcmp (q, terminator, (size_t) length) == 0)
        {
            p = q + length;
            return true;
        }
    }
    return false;
}

bool XmlTextScanner::skipSpaceAndMarkup() noexcept
{
    for (;;)
    {
        while (p != end && isSpace (*p))
            ++p;
        if (p == end)
            return false;
        if (*p != '<')
            return true;
        if (end - p >= 4 && p[1] == '!' && p[2] == '-' && p[3] == '-')
        {
            // The whole opening is passed before the search, so its own dashes cannot serve as the
            // close: "<!-->" is still an open comment.
            p += 4;
            if (! skipPast ("-->", 3))
                return false;
            continue;
        }
        if (end - p >= 2 && p[1] == '?')
        {
            p += 2;
            if (! skipPast ("?>", 2))
                return false;
            continue;
        }
        // Any other '<' is left for the caller to judge, including "<!" of a CDATA section or
        // DOCTYPE.
        return true;
    }
}

bool XmlTextScanner::skipProlog() noexcept
{
    // The library skips white space, comments and instructions (the "<?xml" header among them),
    // then reads a DOCTYPE, whose entities could change what the rest of the text means.
    static constexpr char doctype[] = "<!DOCTYPE";
    constexpr int doctypeLength = (int) sizeof (doctype) - 1;
    if (! skipSpace())
        return false;
    // The match is case-sensitive. A "<!doctype" gets through here but fails in startTag, since
    // '!' cannot begin a name.
    return ! (end - p >= doctypeLength && std::memcmp (p, doctype, (size_t) doctypeLength) == 0);
}

bool XmlTextScanner::skipEntity() noexcept
{
    // At '&'. Only the forms after which the library's reading stands just past the ';'.
    ++p;
    static constexpr struct
    {
        const char* text;
        int length;
    } named[] = { { "amp;", 4 }, { "quot;", 5 }, { "apos;", 5 }, { "lt;", 3 }, { "gt;", 3 } };
    for (const auto& entity : named)
    {
        // The ';' is part of each word, so "&ltx;" matches none of them and then fails for want of
        // a '#'.
        if (startsWithIgnoringCase (p, end, entity.text, entity.length))
        {
            p += entity.length;
            return true;
        }
    }

    if (p == end || *p != '#')
        return false;
    ++p;
    const bool hex = p != end && (*p == 'x' || *p == 'X');
    if (hex)
        ++p;
    // Limits the count of digits, leading zeros included; the value of the number is not examined.
    // "&#10;" has two decimal digits and passes, while a ninth hex digit fails.
    const int maxDigits = hex ? 8 : 12;
    int digits = 0;
    for (; p != end && (hex ? isHexDigit (*p) : (*p >= '0' && *p <= '9')); ++p)
        if (++digits > maxDigits)
            return false;
    if (digits == 0 || p == end || *p != ';')
        return false;
    ++p;
    return true;
}

// With `keep`, `tree` must not be null and the element is appended under `parent`; without it both
// are ignored. After a failure the tree may already hold the element and some of its attributes.
template <bool keep>
XmlTextScanner::Tag XmlTextScanner::startTag (XmlTextTree* tree, int parent, const char*& name, int& nameLength)
{
    if (p == end || *p != '<')
        return Tag::failed;
    ++p;
    name = p;
    while (p != end && isNameChar (*p))
        ++p;
    nameLength = (int) (p - name);
    if (nameLength == 0)
        return Tag::failed;
    // Must come before the attribute loop, because addAttribute attaches to the element added
    // last.
    if constexpr (keep)
        tree->addElement (name, nameLength, parent);

    for (;;)
    {
        // Success also means `p` is not at the end, which is what makes reading `*p` valid here
        // and after the later skipSpace calls. No space is required between attributes, so
        // a="1"b="2" is accepted.
        if (! skipSpace())
            return Tag::failed;
        const char c = *p;
        if (c == '/')
        {
            if (end - p < 2 || p[1] != '>')
                return Tag::failed;
            p += 2;
            return Tag::empty;
        }
        if (c == '>')
        {
            ++p;
            return Tag::open;
        }
        if (! isNameChar (c))
            return Tag::failed;

        const char* const attributeName = p;
        while (p != end && isNameChar (*p))
            ++p;
        const int attributeNameLength = (int) (p - attributeName);
        if (! skipSpace() || *p != '=')
            return Tag::failed;
        ++p;
        if (! skipSpace())
            return Tag::failed;
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            return Tag::failed;
        const char* const value = ++p;

        if constexpr (keep)
        {
            const auto* close = static_cast<const char*> (std::memchr (p, quote, (size_t) (end - p)));
            // Kept values are raw pointers into the text and nothing decodes them: "a&amp;b" would
            // be seen as seven characters instead of three. The search stops at the closing quote,
            // so a '&' later in the text does not matter. An unclosed value fails as well.
            if (close == nullptr || std::memchr (p, '&', (size_t) (close - p)) != nullptr)
                return Tag::failed;
            tree->addAttribute (attributeName, attributeNameLength, value, (int) (close - value));
            p = close + 1;
        }
        else
        {
            for (;;)
            {
                // Stops at each '&' so that skipEntity can vet it; the other kind of quote is
                // ordinary content.
                while (p != end && *p != quote && *p != '&')
                    ++p;
                if (p == end)
                    return Tag::failed;
                if (*p == quote)
                    break;
                if (! skipEntity())
                    return Tag::failed;
            }
            ++p;
        }
    }
}

void XmlTextScanner::peekName (const char*& name, int& nameLength) const noexcept
{
    // Works on a copy of the cursor, so the tag can still be read or skipped afterwards. That `p`
    // is at '<' is assumed, not checked.
    const char* q = p != end ? p + 1 : p;
    name = q;
    while (q != end && isNameChar (*q))
        ++q;
    nameLength = (int) (q - name);
}

XmlTextScanner::Tag XmlTextScanner::skipStartTag (const char*& name, int& nameLength) noexcept
{
    return startTag<false> (nullptr, -1, name, nameLength);
}

XmlTextScanner::Content XmlTextScanner::nextContent() noexcept
{
    if (! skipSpace() || *p != '<')
        return Content::failed; // the end of the text, or text content
    if (end - p >= 2 && p[1] == '/')
        return Content::endTag;
    if (end - p >= 2 && p[1] == '!')
        return Content::failed; // CDATA (a comment was skipped above)
    // Only the '<' has been seen; startTag rejects it if no name follows.
    return Content::startTag;
}

bool XmlTextScanner::skipEndTag() noexcept
{
    const auto* close = static_cast<const char*> (std::memchr (p, '>', (size_t) (end - p)));
    if (close == nullptr)
        return false;
    p = close + 1;
    return true;
}

// For "<a><b/></a>", a opens (depth 1, current 0), b is added with parent 0 and leaves the depth
// at 1, then "</a>" brings the depth to 0 and ends the walk. When this returns false, a kept tree
// is only partly filled.
template <bool keep>
bool XmlTextScanner::element (XmlTextTree* tree)
{
    if constexpr (keep)
        tree->clear();

    // The open elements: their depth, and in the kept tree the innermost one's index (each
    // element knows its parent, so no stack is needed however deep the text nests).
    int depth = 0;
    int current = -1;
    const char* name = nullptr;
    int nameLength = 0;
    for (;;)
    {
        const auto tag = startTag<keep> (tree, current, name, nameLength);
        if (tag == Tag::failed)
            return false;
        if (tag == Tag::open)
        {
            ++depth;
            // startTag has just appended this element, so it is the last one in the tree.
            if constexpr (keep)
                current = tree->size() - 1;
        }
        else if (depth == 0)
        {
            // A self-closing root is the whole element.
            return true;
        }

        // Takes any run of end tags, leaving when a child starts or the root closes.
        for (;;)
        {
            const auto next = nextContent();
            if (next == Content::failed)
                return false;
            if (next == Content::startTag)
                break;
            if (! skipEndTag())
                return false;
            // Tags are paired by depth alone; the name in the end tag plays no part in which
            // element closes.
            if constexpr (keep)
                current = tree->parentOf (current);
            if (--depth == 0)
                return true;
        }
    }
}

bool XmlTextScanner::readElement (XmlTextTree& tree)
{
    return element<true> (&tree);
}

bool XmlTextScanner::skipElement() noexcept
{
    return element<false> (nullptr);
}

//==============================================================================
bool isValidUtf8 (const char* begin, const char* end) noexcept
{
    // An empty range is valid, and a zero byte passes as ASCII.
    const auto* s = reinterpret_cast<const unsigned char*> (begin);
    const auto* const e = reinterpret_cast<const unsigned char*> (end);
    while (s != e)
    {
        // Runs of ASCII, eight bytes at a time.
        while (e - s >= 8)
        {
            std::uint64_t block;
            // Copied because `s` need not be aligned for a 64-bit read.
            std::memcpy (&block, s, sizeof block);
            if ((block & 0x8080808080808080ull) != 0)
                break;
            s += 8;
        }
        // The block loop may have consumed the last byte, and `*s` would then lie outside the
        // range.
        if (s == e)
            break;

        const unsigned char c = *s;
        if (c < 0x80)
        {
            ++s;
            continue;
        }

        int extra = 0;
        unsigned char low = 0x80, high = 0xbf; // the range of the first continuation byte
        // 0xC0 and 0xC1 could only begin overlong forms; they, stray continuation bytes and
        // anything above 0xF4 reach the final else.
        if (c >= 0xc2 && c <= 0xdf)
            extra = 1;
        else if (c >= 0xe0 && c <= 0xef)
        {
            extra = 2;
            // Only the first continuation byte needs a narrower range: after 0xE0 and 0xF0 to
            // exclude overlong forms, after 0xED surrogates, after 0xF4 values beyond U+10FFFF.
            if (c == 0xe0)
                low = 0xa0;
            else if (c == 0xed)
                high = 0x9f;
        }
        else if (c >= 0xf0 && c <= 0xf4)
        {
            extra = 3;
            if (c == 0xf0)
                low = 0x90;
            else if (c == 0xf4)
                high = 0x8f;
        }
        else
            return false;

        // The sequence takes extra + 1 bytes: E2 82 AC needs three, so with two left it is cut
        // short and fails before `s[2]` is read.
        if (e - s <= extra)
            return false;
        if (s[1] < low || s[1] > high)
            return false;
        for (int i = 2; i <= extra; ++i)
            if ((s[i] & 0xc0) != 0x80)
                return false;
        s += extra + 1;
    }
    return true;
}
} // namespace glimmerkey::model::xml
