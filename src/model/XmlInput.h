#pragma once

#include <juce_core/juce_core.h>
#include <pugixml.hpp>

#include <cstddef>
#include <memory>

namespace glimmerkey::model::xml
{
class XmlTextTree;

/** How deep elements of an outside document may nest (a root alone is 1). Our own documents
    nest fewer than ten levels; the readers and the library's element trees (whose destruction
    recurses once per level) stay well inside a host thread's stack at 256. */
constexpr int maxElementNesting = 256;

/** An outside XML document (a saved state, a sketch file), parsed with pugixml: it parses in place
    without recursion and never expands entities a DOCTYPE declares. The library's own parser is
    not given outside text, as it recurses once per level, reads past the end of its text on a
    lone UTF-8 lead byte or a character reference cut off by the end, and never ends on some
    processing instructions.

    The text ends at its first zero byte; bytes that are not well-formed UTF-8 are replaced with
    U+FFFD first. A document that is not well-formed, has no element, or nests deeper than
    maxElementNesting is refused. Comments, processing instructions and the DOCTYPE are passed
    over; attribute values keep their white space and line ends as the library keeps them. */
class XmlInput
{
public:
    XmlInput (const char* text, std::size_t size);
    XmlInput (const XmlInput&) = delete;
    XmlInput& operator= (const XmlInput&) = delete;

    /** Whether the document was taken. */
    bool isValid() const noexcept { return valid; }

    /** The document's first element (empty when refused). */
    pugi::xml_node root() const noexcept { return valid ? document.document_element() : pugi::xml_node(); }

    /** `element` and everything inside it as the library's element tree, built without recursion.
        Text content becomes text elements as the library makes them (adjacent runs joined, line
        ends made "\n", white space alone dropped; each CDATA section its own). The children of
        `emptied`, when it lies inside, are left out (its attributes stay). Of repeated attributes
        the first is kept, the one every look-up by name finds. The library's tree takes an
        element's attributes one by one after a search through those already there, and pools
        every name: a tree past the limits of platform::OutsideNameCount is refused before it is
        built (null, and `problem`, when given, says why in words for the user). */
    static std::unique_ptr<juce::XmlElement> toElement (pugi::xml_node element, pugi::xml_node emptied = {}, juce::String* problem = nullptr);

    /** Why toElement would refuse `element` (and what lies inside it, but for the children of
        `emptied`) for its names, in words for the user; empty when it would not. */
    static juce::String namesProblem (pugi::xml_node element, pugi::xml_node emptied = {});

    /** `element` and the elements inside it as an XmlTextTree (cleared first), its values pointing
        into the document. Text content is left out. Gives how many levels deep the elements go
        (`element` alone is 1). */
    static int readInto (pugi::xml_node element, XmlTextTree& tree);

    /** Whether the tag equals `name` (ASCII) with case ignored, as XmlElement::hasTagName decides. */
    static bool hasTagNameIgnoringCase (const char* tag, const char* name);

    /** The first child element of `parent` whose tag equals `name` with case ignored. */
    static pugi::xml_node findChildIgnoringCase (pugi::xml_node parent, const char* name);

    /** Whether no element below `element` lies more than `limit` levels deep (it is level 1). */
    static bool nestsWithin (pugi::xml_node element, int limit) noexcept;

    /** The pugixml options outside documents are parsed with. */
    static const unsigned int parseOptions;

    /** The whole document as an element tree; null when refused (`problem` says why when the
        tree was refused for its names). */
    static std::unique_ptr<juce::XmlElement> parse (const char* text, std::size_t size, juce::String* problem = nullptr);

private:
    std::unique_ptr<char[]> buffer;
    pugi::xml_document document;
    bool valid = false;
};
} // namespace glimmerkey::model::xml
