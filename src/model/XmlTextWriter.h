#pragma once

#include "model/XmlName.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstring>
#include <functional>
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

    /** Writes the text into `destination` behind its first `offset` bytes (kept as they are),
        growing the block as needed, so a saved state is not copied again. The block's size is
        then its capacity, not the text's end: see text(). */
    XmlTextWriter (Layout layout, juce::MemoryBlock& destination, std::size_t offset);

    XmlTextWriter (const XmlTextWriter&) = delete;
    XmlTextWriter& operator= (const XmlTextWriter&) = delete;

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

    /** While set, every element, attribute and text written here is written to `other` as well,
        in its own layout and nesting, and each number is formatted once for both: one pass
        gives the saved state and the hashed notes document. nullptr stops it. */
    void mirrorTo (XmlTextWriter* other) noexcept { mirror = other; }

    /** Appends, as it stands, the text another writer of this layout wrote for children of an
        element at this same depth after a first child: so the element open here must have had
        a child already (the last not a text), and nothing is mirrored. Long lists of children
        can then be written in parts side by side. */
    void appendChildrenText (std::string_view childrenText);

    /** Makes room for `numBytes` more in one step, so a long text whose size can be foreseen
        does not grow (and copy itself) by doubling on the way. */
    void reserveMore (std::size_t numBytes);

    /** The UTF-8 text written so far (behind the kept bytes of a destination block); complete
        once the root is closed. */
    std::string_view text() const noexcept { return { buffer + start, used - start }; }
    juce::String toString() const;

    /** Forgets the text written so far (already handed on), so a long document can be streamed
        out in pieces without holding all of it. */
    void clearText() noexcept { used = start; }

    /** From now on the text goes to `sink` whenever handOn() finds a piece of at least
        `pieceBytes` written, and is forgotten here: a saved state of hundreds of megabytes is
        written with room for about one piece instead of for all of it. reserveMore() then makes
        room for one piece at most, and writtenBytes() counts what was handed on. */
    void streamTo (std::function<void (std::string_view)> sink, std::size_t pieceBytes);
    /** A point where no element is half written (a whole note, a whole child of the root): the
        text goes to the sink when a piece of it is there. */
    void handOn()
    {
        if (streamSink && used - start >= streamPieceBytes)
            handOnRest();
    }
    /** Hands the text written so far to the sink, whatever its length (the document's end). */
    void handOnRest();
    /** Every byte of text written: what went to the sink and what text() still holds. */
    std::size_t writtenBytes() const noexcept { return handedOnBytes + (used - start); }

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

    void writeDeclaration();
    void openTag (const char* tag, int tagLength);
    /** Writes ` name="` with room for `valueBytes` more; returns where the attribute starts. */
    std::size_t beginAttribute (const char* name, int nameLength, std::size_t valueBytes = 0);
    /** Closes the quote, counts the attribute into the line and hands it to the mirror. */
    void endAttribute (std::size_t startPosition);
    /** A whole attribute, from its leading space to its closing quote, as another writer made it. */
    void copyAttribute (const char* bytes, std::size_t numBytes);
    void wrapLongLine (OpenElement& element);
    void writeText (const juce::String& value);
    /** Attribute values turn line breaks into entities; text children keep them. */
    void appendEscaped (const juce::String& value, bool escapeLineBreaks = true);
    void newLine (int indent);
    bool indented() const noexcept { return layout == Layout::indented; }

    /** Room for `numBytes` more at the end of the text; returns where they go. */
    char* reserve (std::size_t numBytes)
    {
        if (used + numBytes > capacity)
            grow (numBytes);
        return buffer + used;
    }
    void grow (std::size_t numBytes);
    void append (const char* data, std::size_t numBytes)
    {
        std::memcpy (reserve (numBytes), data, numBytes);
        used += numBytes;
    }
    void append (char c)
    {
        *reserve (1) = c;
        ++used;
    }

    Layout layout;
    std::vector<OpenElement> stack;
    juce::MemoryBlock ownBlock;
    juce::MemoryBlock* block;
    char* buffer = nullptr;
    std::size_t start = 0, used = 0, capacity = 0;
    XmlTextWriter* mirror = nullptr;
    std::function<void (std::string_view)> streamSink;
    std::size_t streamPieceBytes = 0, handedOnBytes = 0;
};
} // namespace glimmerkey::model::xml
