#include "model/XmlNestingDepth.h"

#include <array>
#include <cstring>

namespace glimmerkey::model::xml
{
namespace
{
/** A replay of juce::XmlDocument's parse that keeps only the nesting depth. Each member mirrors
    the library function of the same name, reading the same characters in the same order, so it
    reaches the same depths; where the library recurses (an element's children) it counts.

    The text is the UTF-8 of a juce::String, whose multi-byte characters are always complete, so
    ASCII bytes are read as characters and other characters are decoded as the library does.
    `end` stands for the library's terminating zero. */
class ParseReplay
{
public:
    ParseReplay (const char* begin, const char* textEnd) noexcept : p (begin), end (textEnd)
    {
        // The library asks the C library (and so the current locale) about every character; asking
        // once per ASCII character up front gives the same answers without a call per byte.
        for (int c = 0; c < 128; ++c)
            asciiWhitespace[(size_t) c] = juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) c);
    }

    int run()
    {
        // XmlDocument::parseDocumentElement
        if (p == end || ! parseHeader() || ! parseDTD())
            return 0;
        readNextElement();
        return unbounded ? unboundedElementDepth : deepest;
    }

private:
    enum class Start
    {
        none,   ///< no element: the library's readNextElement gives null
        closed, ///< an element without children read (self-closing, or its start tag given up on)
        open    ///< a start tag ended by '>': its children follow
    };

    enum class Step
    {
        next,    ///< the children loop goes on
        descend, ///< a child element opened
        leave    ///< the children loop ends
    };

    //==============================================================================
    char at (const char* q) const noexcept { return q < end ? *q : 0; }

    /** The character at `q` as CharPointer_UTF8 reads it (0 at the end). */
    juce::juce_wchar peek (const char* q) const noexcept
    {
        const char* r = q;
        return decode (r);
    }

    /** Reads the character at `q` and moves past it, as CharPointer_UTF8::getAndAdvance does. */
    juce::juce_wchar decode (const char*& q) const noexcept
    {
        if (q >= end)
            return 0;
        const auto lead = (unsigned char) *q++;
        if (lead < 0x80)
            return (juce::juce_wchar) lead;
        juce::uint32 n = lead, mask = 0x7f, bit = 0x40;
        int extra = 0;
        while ((n & bit) != 0 && bit > 0x8)
        {
            mask >>= 1;
            ++extra;
            bit >>= 1;
        }
        n &= mask;
        for (int i = 0; i < extra && q < end && (*q & 0xc0) == 0x80; ++i)
            n = (n << 6) | ((unsigned char) *q++ & 0x3f);
        return (juce::juce_wchar) n;
    }

    void advance() noexcept { decode (p); }

    /** CharacterFunctions::isWhitespace of the character at `q` (before the end). */
    bool isWhitespaceAt (const char* q) const noexcept
    {
        const auto byte = (unsigned char) *q;
        return byte < 0x80 ? asciiWhitespace[byte] : juce::CharacterFunctions::isWhitespace (peek (q));
    }

    /** The start of the character before `q`, as CharPointer_UTF8's operator-- finds it. */
    static const char* previous (const char* q) noexcept
    {
        int count = 0;
        while ((*--q & 0xc0) == 0x80 && ++count < 4)
        {
        }
        return q;
    }

    const char* find (const char* from, const char* word, size_t length) const noexcept
    {
        for (const char* q = from; (size_t) (end - q) >= length; ++q)
        {
            q = static_cast<const char*> (std::memchr (q, word[0], (size_t) (end - q)));
            if (q == nullptr || (size_t) (end - q) < length)
                return nullptr;
            if (std::memcmp (q, word, length) == 0)
                return q;
        }
        return nullptr;
    }

    bool startsWith (const char* q, const char* word, size_t length) const noexcept
    {
        return (size_t) (end - q) >= length && std::memcmp (q, word, length) == 0;
    }

    /** CharPointer::compareIgnoreCaseUpTo (…, word, length) == 0; on a match, `after` is past it. */
    bool startsWithIgnoringCase (const char* q, const char* word, int length, const char*& after) const noexcept
    {
        for (int i = 0; i < length; ++i)
            if (juce::CharacterFunctions::compareIgnoreCase (decode (q), (juce::juce_wchar) word[i]) != 0)
                return false;
        after = q;
        return true;
    }

    static bool isIdentifierChar (juce::juce_wchar c) noexcept
    {
        // XmlDocument's identifier characters: a table below 160, letters and digits above.
        if (c < 160)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':'
                   || c == '.';
        return juce::CharacterFunctions::isLetterOrDigit (c);
    }

    const char* findEndOfToken (const char* q) const noexcept
    {
        for (const char* r = q; isIdentifierChar (decode (r));)
            q = r;
        return q;
    }

    juce::juce_wchar readNextChar() noexcept
    {
        if (p >= end)
        {
            outOfData = true;
            return 0;
        }
        return decode (p);
    }

    //==============================================================================
    void skipNextWhiteSpace() noexcept
    {
        for (;;)
        {
            while (p < end && isWhitespaceAt (p))
                advance();
            if (p >= end)
            {
                outOfData = true;
                return;
            }
            if (*p != '<')
                return;
            if (at (p + 1) == '!' && at (p + 2) == '-' && at (p + 3) == '-')
            {
                const char* close = find (p + 4, "-->", 3);
                if (close == nullptr)
                {
                    p += 4;
                    outOfData = true;
                    return;
                }
                p = close + 3;
                continue;
            }
            if (at (p + 1) == '?')
            {
                const char* close = find (p + 2, "?>", 2);
                if (close == nullptr)
                {
                    p += 2;
                    outOfData = true;
                    return;
                }
                p = close + 2;
                continue;
            }
            return;
        }
    }

    bool parseHeader() noexcept
    {
        skipNextWhiteSpace();
        if (startsWith (p, "<?xml", 5))
        {
            const char* headerEnd = find (p, "?>", 2);
            if (headerEnd == nullptr)
                return false;
            p = headerEnd + 2;
            skipNextWhiteSpace();
        }
        return true;
    }

    bool parseDTD() noexcept
    {
        if (! startsWith (p, "<!DOCTYPE", 9))
            return true;
        p += 9;
        const char* const dtdStart = p;
        for (int n = 1; n > 0;)
        {
            const auto c = readNextChar();
            if (outOfData)
                return false;
            if (c == '<')
                ++n;
            else if (c == '>')
                --n;
        }

        // The library expands the entities a DOCTYPE declares into text it parses again, entities
        // inside them included: no bound on the nesting a reference to one gives.
        const char* const dtdEnd = p - 1;
        const char* after = nullptr;
        for (const char* q = dtdStart; q < dtdEnd; ++q)
            if (*q == '<' && startsWithIgnoringCase (q, "<!entity", 8, after))
                declaresEntities = true;
        return true;
    }

    /** XmlDocument::readEntity; `nameBegin`/`nameEnd` are set when it gives back the text of an
        entity it does not know (the library then gives that name itself). */
    void readEntity (const char*& nameBegin, const char*& nameEnd) noexcept
    {
        nameBegin = nameEnd = nullptr;
        ++p; // the '&'
        static constexpr struct
        {
            const char* text;
            int length;
        } named[] = { { "amp;", 4 }, { "quot;", 5 }, { "apos;", 5 }, { "lt;", 3 }, { "gt;", 3 } };
        for (const auto& entity : named)
        {
            const char* after = nullptr;
            if (startsWithIgnoringCase (p, entity.text, entity.length, after))
            {
                p = after;
                return;
            }
        }

        if (at (p) == '#')
        {
            ++p;
            if (at (p) == 'x' || at (p) == 'X')
            {
                ++p;
                for (int digits = 0; at (p) != ';'; ++p)
                {
                    if (juce::CharacterFunctions::getHexDigitValue (peek (p)) < 0 || ++digits > 8)
                        break;
                }
                if (p >= end)
                    unbounded = true; // the library steps past its text's terminating zero here
                advance();
            }
            else if (at (p) >= '0' && at (p) <= '9')
            {
                for (int digits = 0;; advance())
                {
                    const char c = at (p);
                    if (p >= end)
                        return;
                    if (c == ';' || ++digits > 12)
                        break;
                }
                advance();
            }
            return;
        }

        const auto* semicolon = static_cast<const char*> (std::memchr (p, ';', (size_t) (end - p)));
        if (semicolon == nullptr)
        {
            outOfData = true;
            return;
        }
        if (declaresEntities)
            unbounded = true; // the library looks the name up in the DOCTYPE and expands it
        nameBegin = p;
        nameEnd = semicolon;
        p = semicolon + 1;
    }

    void readQuotedString() noexcept
    {
        const auto quote = readNextChar();
        while (! outOfData)
        {
            const char* const before = p;
            const auto c = readNextChar();
            if (c == quote)
                break;
            p = c == 0 ? previous (p) : before; // the library steps back a character, also from its end

            if (c == '&')
            {
                const char* nameBegin = nullptr;
                const char* nameEnd = nullptr;
                readEntity (nameBegin, nameEnd);
                continue;
            }

            for (;;)
            {
                const auto character = peek (p);
                if (character == quote)
                {
                    advance();
                    return;
                }
                if (character == '&')
                    break;
                if (character == 0)
                {
                    outOfData = true;
                    break;
                }
                advance();
            }
        }
    }

    /** XmlDocument::readNextElement up to where it would read the element's children. */
    Start readStartTag() noexcept
    {
        skipNextWhiteSpace();
        if (outOfData || *p != '<')
            return Start::none;

        ++p;
        const char* endOfToken = findEndOfToken (p);
        if (endOfToken == p)
        {
            skipNextWhiteSpace();
            endOfToken = findEndOfToken (p);
            if (endOfToken == p)
                return Start::none;
        }
        reach (depth + 1);
        p = endOfToken;

        for (;;)
        {
            skipNextWhiteSpace();
            const auto c = peek (p);
            if (c == '/' && at (p + 1) == '>')
            {
                p += 2;
                return Start::closed;
            }
            if (c == '>')
            {
                ++p;
                return Start::open;
            }
            if (! isIdentifierChar (c))
                return Start::closed; // an illegal character, or the end

            p = findEndOfToken (p);
            skipNextWhiteSpace();
            if (readNextChar() != '=')
                return Start::closed; // "expected '='"
            skipNextWhiteSpace();
            if (at (p) != '"' && at (p) != '\'')
                return Start::closed;
            readQuotedString();
        }
    }

    /** The text of an unknown entity in element content: when it starts with '<', the library
        parses it as elements, children of the element being read. */
    void parseEntityText (const char* nameBegin, const char* nameEnd)
    {
        if (nameEnd - nameBegin < 2 || *nameBegin != '<')
            return;
        if (insideEntityText)
        {
            // Unreachable: the text of an entity holds no ';', so no entity inside it has a name.
            unbounded = true;
            return;
        }
        const char* const oldP = p;
        const char* const oldEnd = end;
        const bool oldOutOfData = outOfData;
        p = nameBegin;
        end = nameEnd;
        outOfData = false;
        insideEntityText = true;
        while (readNextElement())
        {
        }
        insideEntityText = false;
        p = oldP;
        end = oldEnd;
        outOfData = oldOutOfData;
    }

    /** One turn of XmlDocument::readChildElements' loop. */
    Step childStep()
    {
        const char* const preWhitespace = p;
        skipNextWhiteSpace();
        if (outOfData)
            return Step::leave;

        if (*p == '<')
        {
            if (at (p + 1) == '/')
            {
                if (const auto* close = static_cast<const char*> (std::memchr (p, '>', (size_t) (end - p))))
                    p = close + 1;
                return Step::leave;
            }
            if (at (p + 1) == '!' && startsWith (p + 2, "[CDATA[", 7))
            {
                p += 9;
                if (const char* close = find (p, "]]>", 3))
                    p = close + 3;
                else
                {
                    p = end;
                    outOfData = true;
                }
                return Step::next;
            }
            switch (readStartTag())
            {
                case Start::none: return Step::leave;
                case Start::closed: return Step::next;
                case Start::open: return Step::descend;
            }
        }

        // Text, up to the next tag; comments inside it are skipped.
        p = preWhitespace;
        for (;;)
        {
            if (p >= end)
            {
                outOfData = true;
                return Step::leave;
            }
            const char c = *p;
            if (c == '<')
            {
                if (at (p + 1) == '!' && at (p + 2) == '-' && at (p + 3) == '-')
                {
                    p += 4;
                    const char* close = find (p, "-->", 3);
                    if (close == nullptr)
                    {
                        outOfData = true;
                        return Step::leave;
                    }
                    p = close + 3;
                    continue;
                }
                if (p == preWhitespace)
                {
                    // Markup the loop's first skip passes over but this one stops at (an
                    // instruction before text): the library goes round this loop for ever.
                    unbounded = true;
                    return Step::leave;
                }
                return Step::next;
            }
            if (c == '&')
            {
                const char* nameBegin = nullptr;
                const char* nameEnd = nullptr;
                readEntity (nameBegin, nameEnd);
                if (nameBegin != nullptr)
                    parseEntityText (nameBegin, nameEnd);
                continue;
            }
            while (p < end && *p != '<' && *p != '&')
                ++p;
        }
    }

    /** XmlDocument::readNextElement (true), its recursion through the children unrolled into a
        depth count. Whether it gives an element. */
    bool readNextElement()
    {
        const int base = depth;
        const auto start = readStartTag();
        if (start != Start::open)
            return start == Start::closed;

        ++depth;
        while (depth > base)
        {
            switch (childStep())
            {
                case Step::leave: --depth; break;   // the element is complete: its parent goes on
                case Step::descend: ++depth; break; // reach() counted it in readStartTag
                case Step::next: break;
            }
        }
        return true;
    }

    void reach (int level) noexcept { deepest = juce::jmax (deepest, level); }

    const char* p;
    const char* end;
    bool outOfData = false;
    bool unbounded = false;
    bool declaresEntities = false;
    bool insideEntityText = false;
    int depth = 0;
    int deepest = 0;
    std::array<bool, 128> asciiWhitespace {};
};
} // namespace

int maximumElementDepth (const juce::String& text)
{
    const char* const begin = text.toRawUTF8();
    return maximumElementDepth (begin, begin + std::strlen (begin));
}

int maximumElementDepth (const char* begin, const char* end)
{
    return ParseReplay (begin, end).run();
}
} // namespace glimmerkey::model::xml
