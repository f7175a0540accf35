/*
 * Walks a cursor, p, over XML text up to end and steps past whole pieces of markup without copying
 * or allocating. Names come back as a pointer into the text and a length, so they live no longer
 * than the text does. The prolog is passed first, after which tags can be taken singly or an
 * element skipped with all its content. Each step starts where the last one left p, and a step
 * that fails may leave p part way through the markup, so a failure ends the walk.
 */
#include "model/XmlSpanFinder.h"

#include <cstring>

namespace glimmerkey::model::xml
{
namespace
{
bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/** Characters that end a name (or cannot be in one). */
bool endsName (char c) noexcept
{
    return isSpace (c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'' || c == '!' || c == '?' || c == '&';
}

bool startsWith (const char* p, const char* end, const char* word, int length) noexcept
{
    // The length test comes first so that memcmp never reads beyond end.
    return end - p >= length && std::memcmp (p, word, (size_t) length) == 0;
}
} // namespace

bool XmlSpanFinder::skipPast (const char* terminator, int length) noexcept
{
    for (const char* q = p; end - q >= length; ++q)
    {
        // Jumps to the next possible first character; after a mismatch the search resumes one
        // character on, so "--->" still matches "-->" at its second dash. p moves only on a match.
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

bool XmlSpanFinder::skipSpace() noexcept
{
    while (p != end && isSpace (*p))
        ++p;
    // True promises that p is before end, which is why callers read *p straight after it.
    return p != end;
}

bool XmlSpanFinder::skipSpaceAndComments() noexcept
{
    for (;;)
    {
        if (! skipSpace())
            return false;
        if (! startsWith (p, end, "<!--", 4))
            return true;
        // Stepping over the opener first keeps its own dashes from counting towards "-->".
        p += 4;
        if (! skipPast ("-->", 3))
            return false;
    }
}

bool XmlSpanFinder::skipProlog() noexcept
{
    if (startsWith (p, end, "\xef\xbb\xbf", 3))
        p += 3;
    for (;;)
    {
        if (! skipSpaceAndComments())
            return false;
        if (! startsWith (p, end, "<?", 2))
            return ! startsWith (p, end, "<!", 2); // a DOCTYPE: not followed here
        p += 2;
        if (! skipPast ("?>", 2))
            return false;
    }
}

bool XmlSpanFinder::skipName (const char*& name, int& nameLength) noexcept
{
    name = p;
    while (p != end && ! endsName (*p))
        ++p;
    nameLength = (int) (p - name);
    // An empty name is a failure, as when "<" is followed directly by a space or "=".
    return nameLength > 0;
}

XmlSpanFinder::Tag XmlSpanFinder::skipStartTag (const char*& name, int& nameLength) noexcept
{
    if (p == end || *p != '<')
        return Tag::failed;
    ++p;
    if (! skipName (name, nameLength))
        return Tag::failed;
    for (;;)
    {
        if (! skipSpace())
            return Tag::failed;
        if (*p == '>')
        {
            ++p;
            return Tag::open;
        }
        if (*p == '/')
        {
            if (end - p < 2 || p[1] != '>')
                return Tag::failed;
            p += 2;
            return Tag::empty;
        }
        const char* attributeName = nullptr;
        int attributeNameLength = 0;
        if (! skipName (attributeName, attributeNameLength) || ! skipSpace() || *p != '=')
            return Tag::failed;
        ++p;
        if (! skipSpace() || (*p != '"' && *p != '\''))
            return Tag::failed;
        // The value runs to the next quote of the same kind, so '>', '/' or the other quote inside
        // it ends nothing.
        const char quote = *p++;
        const auto* close = static_cast<const char*> (std::memchr (p, quote, (size_t) (end - p)));
        if (close == nullptr)
            return Tag::failed;
        p = close + 1;
    }
}

bool XmlSpanFinder::skipEndTag (const char*& name, int& nameLength) noexcept
{
    if (! atEndTag())
        return false;
    p += 2;
    if (! skipName (name, nameLength))
        return false;
    if (! skipSpace() || *p != '>')
        return false;
    ++p;
    return true;
}

// Counts open elements in a loop, so deep nesting uses no stack. For "<a><b/></a>" depth goes to
// 1, stays there at "<b/>", and returns to 0 at "</a>", where p is just past the element. End tag
// names are not compared with their start tags.
bool XmlSpanFinder::skipElement() noexcept
{
    // Only the ends matter here, so a tag is passed over by its quotes and its '>' alone.
    if (p == end || *p != '<')
        return false;
    for (int depth = 0;;)
    {
        // Comments, CDATA and processing instructions are passed whole, since a '<' or '>' inside
        // them must not change depth.
        if (startsWith (p, end, "<!--", 4))
        {
            p += 4;
            if (! skipPast ("-->", 3))
                return false;
        }
        else if (startsWith (p, end, "<![CDATA[", 9))
        {
            p += 9;
            if (! skipPast ("]]>", 3))
                return false;
        }
        else if (startsWith (p, end, "<?", 2))
        {
            p += 2;
            if (! skipPast ("?>", 2))
                return false;
        }
        else if (atEndTag())
        {
            const auto* close = static_cast<const char*> (std::memchr (p, '>', (size_t) (end - p)));
            if (close == nullptr)
                return false;
            p = close + 1;
            // An end tag met before any start tag takes depth to -1 and fails.
            if (--depth <= 0)
                return depth == 0;
        }
        else
        {
            const char* q = p + 1;
            for (; q != end && *q != '>'; ++q)
            {
                // Jumps to the closing quote, so a '>' within a value does not end the tag.
                if (*q == '"' || *q == '\'')
                {
                    q = static_cast<const char*> (std::memchr (q + 1, *q, (size_t) (end - q - 1)));
                    if (q == nullptr)
                        return false;
                }
                else if (*q == '<')
                {
                    return false;
                }
            }
            if (q == end)
                return false;
            // In <a b="/"> the character before '>' is the quote, so a slash in a quoted value
            // does not make the tag self-closing.
            const bool selfClosing = q[-1] == '/';
            p = q + 1;
            if (! selfClosing)
                ++depth;
            else if (depth == 0)
                return true;
        }
        if (depth == 0)
            return false; // markup that is not an element where one was to start
        // Text between tags is passed over unread, leaving p on a '<' for the next round.
        const auto* next = static_cast<const char*> (std::memchr (p, '<', (size_t) (end - p)));
        if (next == nullptr)
            return false;
        p = next;
    }
}
} // namespace glimmerkey::model::xml
