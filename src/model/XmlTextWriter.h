#pragma once

#include "model/XmlName.h"

#include <memory>
#include <string_view>
#include <vector>

namespace glimmerkey::model::xml
{
/** Writes an XML document straight to text from a stream of open / attribute / close calls,
    byte for byte as juce::XmlElement::toString() with the default format writes the same tree:
    the UTF-8 declaration, two-space indents, attributes wrapped past 60 columns, "\r\n" line
    ends. Large documents (the hashed notes document) skip building the element tree. */
class XmlTextWriter
{
public:
    /** Starts the text with the XML declaration. */
    XmlTextWriter();

    /** Starts an element: the root, or a child of the element open now. */
    void open (const XmlName& tag);
    void attribute (const XmlName& name, int value);
    void attribute (const XmlName& name, double value);
    void attribute (const XmlName& name, const juce::String& value);
    void close();

    /** The UTF-8 text written so far; complete once the root is closed. */
    std::string_view text() const noexcept { return { buffer.get(), used }; }
    juce::String toString() const;

    /** Forgets the text written so far (already handed on), so a long document can be streamed
        out in pieces without holding all of it. */
    void clearText() noexcept { used = 0; }

private:
    struct OpenElement
    {
        const XmlName* tag;
        int indent;
        int lineLength; ///< bytes of attributes on the current line of the start tag
        bool hasChildren;
    };

    std::size_t beginAttribute (const XmlName& name);
    void endAttribute (std::size_t startPosition);
    void appendEscaped (const juce::String& value);
    void newLine (int indent);

    /** Room for `numBytes` more at the end of the text; returns where they go. */
    char* reserve (std::size_t numBytes);
    void append (const char* data, std::size_t numBytes);
    void append (char c);

    std::vector<OpenElement> stack;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0, capacity = 0;
};
} // namespace glimmerkey::model::xml
