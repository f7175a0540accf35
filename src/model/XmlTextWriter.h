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
    ends. Large documents (the hashed notes document, the saved state) skip building the element
    tree. The single-line layout writes what XmlElement::writeTo with TextFormat().singleLine()
    writes: the declaration and one space, then the elements with no line breaks at all. */
class XmlTextWriter
{
public:
    enum class Layout
    {
        indented,
        singleLine
    };

    /** Starts the text with the XML declaration. */
    explicit XmlTextWriter (Layout layout = Layout::indented);

    /** Starts an element: the root, or a child of the element open now. */
    void open (const XmlName& tag);
    void attribute (const XmlName& name, int value);
    void attribute (const XmlName& name, double value);
    void attribute (const XmlName& name, const juce::String& value);
    /** A text child of the element open now. */
    void text (const juce::String& value);
    void close();

    /** Writes a whole element tree: the root, or a child of the element open now. */
    void element (const juce::XmlElement& e);
    /** Opens an element with the tag and attributes of `e` (not its children); `e` must outlive
        the matching close(). */
    void openLike (const juce::XmlElement& e);

    /** The UTF-8 text written so far; complete once the root is closed. */
    std::string_view text() const noexcept { return { buffer.get(), used }; }
    juce::String toString() const;

    /** Forgets the text written so far (already handed on), so a long document can be streamed
        out in pieces without holding all of it. */
    void clearText() noexcept { used = 0; }

private:
    struct OpenElement
    {
        const char* tag;
        int tagLength;
        int indent;
        int lineLength; ///< bytes of attributes on the current line of the start tag
        bool hasChildren;
        bool lastWasText; ///< the last child written was text: no line break before the next one
    };

    void openTag (const char* tag, int tagLength);
    std::size_t beginAttribute (const char* name, int nameLength);
    void endAttribute (std::size_t startPosition);
    /** Attribute values turn line breaks into entities; text children keep them. */
    void appendEscaped (const juce::String& value, bool escapeLineBreaks = true);
    void newLine (int indent);
    bool indented() const noexcept { return layout == Layout::indented; }

    /** Room for `numBytes` more at the end of the text; returns where they go. */
    char* reserve (std::size_t numBytes);
    void append (const char* data, std::size_t numBytes);
    void append (char c);

    Layout layout;
    std::vector<OpenElement> stack;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0, capacity = 0;
};
} // namespace glimmerkey::model::xml
