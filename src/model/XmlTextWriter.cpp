/*
 * Appends an XML document to one growing memory block, with a stack of open elements that decides
 * indents, line wrapping and how each element ends. A start tag stays unfinished until a child, a
 * text or close() arrives, so attributes must be written before any child. Each finished attribute
 * is measured for wrapping and its bytes are passed on to the mirror, which wraps by its own line
 * length. With a sink set, the text is emptied between elements and the same room is used again.
 */
#include "model/XmlTextWriter.h"

#include "model/XmlNumberText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace glimmerkey::model::xml
{
namespace
{
constexpr int lineWrapLength = 60;

/** Copies a tag or attribute name (or an attribute's bytes): mostly a few bytes, where two
    overlapping fixed-size copies beat a call to memcpy. */
inline void copyShort (char* destination, const char* source, std::size_t numBytes) noexcept
{
    // For 11 bytes the two copies cover bytes 0 to 7 and 3 to 10; the overlap is written twice
    // with the same values.
    if (numBytes >= 8 && numBytes <= 16)
    {
        std::uint64_t head, tail;
        std::memcpy (&head, source, 8);
        std::memcpy (&tail, source + numBytes - 8, 8);
        std::memcpy (destination, &head, 8);
        std::memcpy (destination + numBytes - 8, &tail, 8);
    }
    else if (numBytes >= 4 && numBytes < 8)
    {
        std::uint32_t head, tail;
        std::memcpy (&head, source, 4);
        std::memcpy (&tail, source + numBytes - 4, 4);
        std::memcpy (destination, &head, 4);
        std::memcpy (destination + numBytes - 4, &tail, 4);
    }
    else if (numBytes > 0 && numBytes < 4)
    {
        // Three bytes use indices 0, 1 and 2; two bytes use 0, 1 and 1; a single byte is written
        // three times in place.
        const char first = source[0], middle = source[numBytes / 2], last = source[numBytes - 1];
        destination[0] = first;
        destination[numBytes / 2] = middle;
        destination[numBytes - 1] = last;
    }
    else if (numBytes > 16)
    {
        std::memcpy (destination, source, numBytes);
    }
}

/** Characters the library writes as they are inside attribute values; the rest become entities. */
bool isLegalXmlChar (juce::juce_wchar c) noexcept
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c)
    {
        case ' ': case '.': case ',': case ';': case ':': case '-': case '(': case ')': case '_': case '+': case '=': case '?':
        case '!': case '$': case '#': case '@': case '[': case ']': case '/': case '|': case '*': case '%': case '~': case '{':
        case '}': case '\'': case '\\':
            return true;
        default:
            return false;
    }
}
} // namespace

XmlTextWriter::XmlTextWriter (Layout layoutToUse) : layout (layoutToUse), block (&ownBlock)
{
    writeDeclaration();
}

// The block's address and size are cached here, so `destination` must outlive the writer and must
// not be resized by others while it writes.
XmlTextWriter::XmlTextWriter (Layout layoutToUse, juce::MemoryBlock& destination, std::size_t offset)
    : layout (layoutToUse), block (&destination), buffer (static_cast<char*> (destination.getData())), start (offset), used (offset),
      capacity (destination.getSize())
{
    jassert (offset <= capacity);
    writeDeclaration();
}

void XmlTextWriter::writeDeclaration()
{
    const std::string_view declaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    append (declaration.data(), declaration.size());
    if (indented())
        append ("\r\n\r\n", 4);
    else
        append (' ');
}

// With a capacity of 65536 and 65530 bytes used, a request for 10 more gives 131072; an empty
// block starts at 65536.
void XmlTextWriter::grow (std::size_t numBytes)
{
    // Doubling keeps the copies of a growing block linear in its final size; the new bytes are
    // left uninitialised, all written over.
    block->ensureSize (std::max ({ capacity * 2, used + numBytes, (std::size_t) 1 << 16 }), false);
    // The block may have moved, so a pointer from an earlier reserve() is stale now. Positions
    // that must survive further writing are kept as offsets from `buffer`.
    buffer = static_cast<char*> (block->getData());
    capacity = block->getSize();
}

void XmlTextWriter::appendChildrenText (std::string_view childrenText)
{
    jassert (! stack.empty() && stack.back().hasChildren && ! stack.back().lastWasText && mirror == nullptr);
    // The stack is left as it is: the parent's '>' must be out already, and lastWasText must be
    // false for close() to put the end tag on a line of its own.
    append (childrenText.data(), childrenText.size());
}

void XmlTextWriter::streamTo (std::function<void (std::string_view)> sink, std::size_t pieceBytes)
{
    // Text written before this call, such as the declaration, stays in the buffer and goes out
    // with the first piece.
    streamSink = std::move (sink);
    streamPieceBytes = pieceBytes;
}

void XmlTextWriter::handOnRest()
{
    if (! streamSink || used == start)
        return;
    // The sink gets a view into the buffer that the next write overwrites, so it must use or copy
    // the bytes before it returns.
    streamSink (text());
    handedOnBytes += used - start;
    used = start;
}

void XmlTextWriter::reserveMore (std::size_t numBytes)
{
    // Streamed, the text never holds much more than a piece: room for all of it is what
    // streaming saves.
    if (streamSink)
        numBytes = std::min (numBytes, 2 * streamPieceBytes);
    // Asks for just the bytes needed, without doubling; if the estimate was too low, later writes
    // still grow the block through grow().
    if (used + numBytes > capacity)
    {
        block->ensureSize (used + numBytes, false);
        buffer = static_cast<char*> (block->getData());
        capacity = block->getSize();
    }
}

void XmlTextWriter::newLine (int indent)
{
    auto* at = reserve ((std::size_t) indent + 2);
    at[0] = '\r';
    at[1] = '\n';
    std::memset (at + 2, ' ', (std::size_t) indent);
    used += (std::size_t) indent + 2;
}

void XmlTextWriter::open (const XmlName& tag)
{
    openTag (tag.text, tag.length);
}

void XmlTextWriter::openTag (const char* tag, int tagLength)
{
    // The mirror keeps its own stack, so its indents follow its own depth, which may differ from
    // the depth here.
    if (mirror != nullptr)
        mirror->openTag (tag, tagLength);

    int indent = 0;
    if (! stack.empty())
    {
        auto& parent = stack.back();
        if (! parent.hasChildren)
            append ('>');
        parent.hasChildren = true;
        // After a text child the library starts the element right there, at indent 0.
        if (! parent.lastWasText)
        {
            indent = parent.indent + 2;
            if (indented())
                newLine (indent);
        }
        parent.lastWasText = false;
    }
    auto* at = reserve ((std::size_t) tagLength + 1);
    at[0] = '<';
    copyShort (at + 1, tag, (std::size_t) tagLength);
    used += (std::size_t) tagLength + 1;
    // Only the tag's pointer is stored, and close() writes the end tag from it, so the characters
    // must stay valid until then. An element that follows text is stored with indent 0, so its own
    // children start at indent 2 however deep it stands.
    stack.push_back ({ tag, tagLength, indent, 0, false, false });
}

void XmlTextWriter::wrapLongLine (OpenElement& element)
{
    // Tested before an attribute is written, so a line may run past the limit by its last one:
    // after attributes of 35 and 30 bytes (65) the third wraps. At indent 2 with a 4-letter tag
    // the new line gets 7 spaces, and the attribute's own leading space lines its name up with the
    // first one.
    if (element.lineLength > lineWrapLength && indented())
    {
        newLine (element.indent + element.tagLength + 1);
        element.lineLength = 0;
    }
}

std::size_t XmlTextWriter::beginAttribute (const char* name, int nameLength, std::size_t valueBytes)
{
    wrapLongLine (stack.back());
    // Taken after a possible wrap, so the line break is neither counted into the line nor copied
    // to the mirror.
    const auto startPosition = used;
    // The 4 bytes are the space, the '=' and both quotes. Numbers ask for their longest text here
    // as well, because they are then written into the buffer with no further check.
    auto* at = reserve ((std::size_t) nameLength + 4 + valueBytes); // with the closing quote
    at[0] = ' ';
    copyShort (at + 1, name, (std::size_t) nameLength);
    at[nameLength + 1] = '=';
    at[nameLength + 2] = '"';
    used += (std::size_t) nameLength + 3;
    return startPosition;
}

/** Counts the attribute, from its leading space, into the length of the current line. */
void XmlTextWriter::endAttribute (std::size_t startPosition)
{
    append ('"');
    // From the leading space to the closing quote: x="12" counts as 7 bytes.
    const auto numBytes = used - startPosition;
    stack.back().lineLength += (int) numBytes;
    if (mirror != nullptr)
        mirror->copyAttribute (buffer + startPosition, numBytes);
}

void XmlTextWriter::copyAttribute (const char* bytes, std::size_t numBytes)
{
    auto& element = stack.back();
    wrapLongLine (element);
    const auto startPosition = used;
    // `bytes` lies in the other writer's buffer, so the two writers must not share a block:
    // reserve() could move it before the copy.
    copyShort (reserve (numBytes), bytes, numBytes);
    used += numBytes;
    element.lineLength += (int) numBytes;
    if (mirror != nullptr)
        mirror->copyAttribute (buffer + startPosition, numBytes);
}

void XmlTextWriter::attribute (const XmlName& name, int value)
{
    const auto startPosition = beginAttribute (name.text, name.length, NumberText::maxLength);
    // The write returns the end of the number's text, and its distance from `buffer` is the new
    // length.
    used = (std::size_t) (NumberText::write (value, buffer + used) - buffer);
    endAttribute (startPosition);
}

void XmlTextWriter::attribute (const XmlName& name, double value)
{
    const auto startPosition = beginAttribute (name.text, name.length, NumberText::maxLength);
    used = (std::size_t) (NumberText::write (value, buffer + used) - buffer);
    endAttribute (startPosition);
}

void XmlTextWriter::attribute (const XmlName& name, const juce::String& value)
{
    const auto startPosition = beginAttribute (name.text, name.length);
    appendEscaped (value);
    endAttribute (startPosition);
}

void XmlTextWriter::text (const juce::String& value)
{
    // Unlike attributes, text is passed on unescaped and each writer escapes it for itself.
    if (mirror != nullptr)
        mirror->text (value);
    writeText (value);
}

void XmlTextWriter::writeText (const juce::String& value)
{
    if (stack.empty())
    {
        appendEscaped (value, false);
        return;
    }
    auto& parent = stack.back();
    if (! parent.hasChildren)
        append ('>');
    parent.hasChildren = true;
    // Even an empty text counts as a child, so the element ends with a full end tag instead of
    // "/>".
    parent.lastWasText = true;
    appendEscaped (value, false);
}

void XmlTextWriter::appendEscaped (const juce::String& value, bool escapeLineBreaks)
{
    for (auto t = value.getCharPointer();;)
    {
        const auto c = t.getAndAdvance();
        if (c == 0)
            break;
        if (isLegalXmlChar (c))
        {
            // The characters let through are all ASCII, so the cast loses nothing and gives one
            // UTF-8 byte.
            append ((char) c);
            continue;
        }
        switch (c)
        {
            case '&': append ("&amp;", 5); break;
            case '"': append ("&quot;", 6); break;
            case '>': append ("&gt;", 4); break;
            case '<': append ("&lt;", 4); break;
            case '\n':
            case '\r':
                if (! escapeLineBreaks)
                {
                    append ((char) c);
                    break;
                }
                [[fallthrough]];
            default:
            {
                // Holds the decimal code point, so the output stays ASCII: 'é' becomes &#233;, a
                // tab &#9; and, in an attribute, a line feed &#10;.
                const auto entity = "&#" + std::to_string ((int) c) + ";";
                append (entity.data(), entity.size());
                break;
            }
        }
    }
}

void XmlTextWriter::close()
{
    if (mirror != nullptr)
        mirror->close();

    // A copy, since the entry is gone after pop_back() but its tag and flags are still needed.
    const auto element = stack.back();
    stack.pop_back();
    if (element.hasChildren)
    {
        if (indented() && ! element.lastWasText)
            newLine (element.indent);
        auto* at = reserve ((std::size_t) element.tagLength + 3);
        at[0] = '<';
        at[1] = '/';
        copyShort (at + 2, element.tag, (std::size_t) element.tagLength);
        at[element.tagLength + 2] = '>';
        used += (std::size_t) element.tagLength + 3;
    }
    else
    {
        // Without children the start tag never got its '>', so this finishes it.
        append ("/>", 2);
    }
    if (stack.empty() && indented())
        append ("\r\n", 2);
}

void XmlTextWriter::openLike (const juce::XmlElement& e)
{
    const auto& tag = e.getTagName();
    openTag (tag.toRawUTF8(), (int) tag.getNumBytesAsUTF8());
    const int numAttributes = e.getNumAttributes();
    for (int i = 0; i < numAttributes; ++i)
    {
        const auto& name = e.getAttributeName (i);
        const auto startPosition = beginAttribute (name.toRawUTF8(), (int) name.getNumBytesAsUTF8());
        appendEscaped (e.getAttributeValue (i));
        endAttribute (startPosition);
    }
}

void XmlTextWriter::element (const juce::XmlElement& e)
{
    if (e.isTextElement())
    {
        text (e.getText());
        return;
    }
    openLike (e);
    // Recursion goes only as deep as the tree; siblings are handled by the loop.
    for (const auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        element (*child);
    close();
}

juce::String XmlTextWriter::toString() const
{
    // Copies only what is still held here; text already handed on or cleared is not included.
    return juce::String (juce::CharPointer_UTF8 (buffer + start), juce::CharPointer_UTF8 (buffer + used));
}
} // namespace glimmerkey::model::xml
