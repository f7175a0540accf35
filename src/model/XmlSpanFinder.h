#pragma once

namespace glimmerkey::model::xml
{
/** Finds where elements begin and end in XML text without reading them, so that a big document
    can be parsed element by element. It follows tags, quoted values, comments, CDATA sections and
    instructions only as far as needed to find the ends; it checks nothing else. Whatever it
    finds must be parsed before anything is taken from it, and the parse (which is strict) catches
    any text it misjudged. Any construct it does not expect makes it stop with failure. */
class XmlSpanFinder
{
public:
    XmlSpanFinder (const char* begin, const char* end) noexcept : p (begin), end (end) {}

    const char* position() const noexcept { return p; }
    bool atEnd() const noexcept { return p == end; }

    /** Passes over white space and comments; false when the text ends (or a comment does not). */
    bool skipSpaceAndComments() noexcept;

    /** Passes over white space, comments and instructions before the root element; false at the
        end of the text or on a DOCTYPE. */
    bool skipProlog() noexcept;

    /** At "</" (an end tag follows). */
    bool atEndTag() const noexcept { return end - p >= 2 && p[0] == '<' && p[1] == '/'; }

    enum class Tag
    {
        open,  ///< a start tag: its content follows
        empty, ///< a self-closing tag
        failed
    };

    /** At '<': passes over a start tag; its name is given through `name` and `nameLength`. */
    Tag skipStartTag (const char*& name, int& nameLength) noexcept;

    /** At '<': passes over one element and everything inside it. */
    bool skipElement() noexcept;

    /** At "</": passes over an end tag; its name is given as for a start tag. */
    bool skipEndTag (const char*& name, int& nameLength) noexcept;

private:
    bool skipPast (const char* terminator, int length) noexcept;
    bool skipName (const char*& name, int& nameLength) noexcept;
    bool skipSpace() noexcept;

    const char* p;
    const char* end;
};
} // namespace glimmerkey::model::xml
