#pragma once

#include "model/XmlTextElement.h"

namespace glimmerkey::model::xml
{
/** A cursor over XML text that moves exactly as juce::XmlDocument's parser does over the plain
    forms of XML: elements, attributes in quotes, white space, comments and processing
    instructions between them, end tags. On anything else (text content, CDATA, a DOCTYPE, a
    value with an entity it does not know, an unclosed construct, the end of the text) it stops
    and reports failure, so the caller can give the text to the library instead. It never reads
    outside [begin, end) and never allocates except for the elements it is asked to keep.

    It reads bytes: what it accepts matches the library's reading only for valid UTF-8, which
    the caller checks (isValidUtf8) over the part of the text it relies on, and `end` must be
    where the library's text ends (its first zero byte). */
class XmlTextScanner
{
public:
    XmlTextScanner (const char* begin, const char* textEnd) noexcept : p (begin), end (textEnd) {}

    const char* position() const noexcept { return p; }

    /** Skips white space, comments and processing instructions as the library does between
        tokens; false when the text ends (or a comment or instruction never closes). */
    bool skipSpace() noexcept
    {
        if (p != end && *p > ' ' && *p != '<')
            return true; // the usual case: nothing to skip
        return skipSpaceAndMarkup();
    }

    /** Skips what may come before the root element; false on a DOCTYPE (not followed here). */
    bool skipProlog() noexcept;

    enum class Tag
    {
        open,  ///< a start tag: its content follows
        empty, ///< a self-closing tag ("/>")
        failed
    };

    /** At '<': passes over a start tag whose attribute values may hold the entities the library
        itself writes ("&amp;", "&#10;"...). Its name is returned through `name`/`nameLength`. */
    Tag skipStartTag (const char*& name, int& nameLength) noexcept;

    /** At '<': the name of the tag that starts here (empty when there is none). */
    void peekName (const char*& name, int& nameLength) const noexcept;

    /** At '<': reads one whole element with everything inside it into `tree` (cleared first).
        Attribute values may not hold entities. False when the text leaves the plain form. */
    bool readElement (XmlTextTree& tree);

    /** At '<': passes over one whole element with everything inside it. */
    bool skipElement() noexcept;

    enum class Content
    {
        startTag, ///< '<' of a child element
        endTag,   ///< "</"
        failed    ///< text, CDATA or the end of the text
    };

    /** Moves to the next child element or end tag in the content of an open element. */
    Content nextContent() noexcept;

    /** At "</": passes over the end tag as the library does (up to the next '>', whatever the
        name); false when no '>' follows. */
    bool skipEndTag() noexcept;

private:
    template <bool keep>
    Tag startTag (XmlTextTree* tree, int parent, const char*& name, int& nameLength);
    template <bool keep>
    bool element (XmlTextTree* tree);

    bool skipSpaceAndMarkup() noexcept;
    bool skipPast (const char* terminator, int length) noexcept;
    bool skipEntity() noexcept;

    const char* p;
    const char* end;
};

/** Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF):
    the text the library's String holds is then the same bytes. */
bool isValidUtf8 (const char* begin, const char* end) noexcept;
} // namespace glimmerkey::model::xml
