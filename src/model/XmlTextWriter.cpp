#include "model/XmlTextWriter.h"

#include "model/XmlNumberText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace glimmerkey::model::xml
{
namespace
{
constexpr int lineWrapLength = 60;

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

XmlTextWriter::XmlTextWriter (Layout layoutToUse) : layout (layoutToUse)
{
    const std::string_view declaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    append (declaration.data(), declaration.size());
    if (indented())
        append ("\r\n\r\n", 4);
    else
        append (' ');
}

char* XmlTextWriter::reserve (std::size_t numBytes)
{
    if (used + numBytes > capacity)
    {
        const auto newCapacity = std::max ({ capacity * 2, used + numBytes, (std::size_t) 1 << 16 });
        // Left uninitialised: a state with many notes is tens of megabytes, all written over.
        std::unique_ptr<char[]> bigger (new char[newCapacity]);
        if (used > 0)
            std::memcpy (bigger.get(), buffer.get(), used);
        buffer = std::move (bigger);
        capacity = newCapacity;
    }
    return buffer.get() + used;
}

void XmlTextWriter::append (const char* data, std::size_t numBytes)
{
    std::memcpy (reserve (numBytes), data, numBytes);
    used += numBytes;
}

void XmlTextWriter::append (char c)
{
    *reserve (1) = c;
    ++used;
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
    append ('<');
    append (tag, (std::size_t) tagLength);
    stack.push_back ({ tag, tagLength, indent, 0, false, false });
}

std::size_t XmlTextWriter::beginAttribute (const char* name, int nameLength)
{
    auto& element = stack.back();
    if (element.lineLength > lineWrapLength && indented())
    {
        newLine (element.indent + element.tagLength + 1);
        element.lineLength = 0;
    }
    const auto start = used;
    auto* at = reserve ((std::size_t) nameLength + 3);
    at[0] = ' ';
    std::memcpy (at + 1, name, (std::size_t) nameLength);
    at[nameLength + 1] = '=';
    at[nameLength + 2] = '"';
    used += (std::size_t) nameLength + 3;
    return start;
}

/** Counts the attribute, from its leading space, into the length of the current line. */
void XmlTextWriter::endAttribute (std::size_t startPosition)
{
    append ('"');
    stack.back().lineLength += (int) (used - startPosition);
}

void XmlTextWriter::attribute (const XmlName& name, int value)
{
    const auto start = beginAttribute (name.text, name.length);
    const NumberText text (value);
    append (text.data(), (std::size_t) text.size());
    endAttribute (start);
}

void XmlTextWriter::attribute (const XmlName& name, double value)
{
    const auto start = beginAttribute (name.text, name.length);
    const NumberText text (value);
    append (text.data(), (std::size_t) text.size());
    endAttribute (start);
}

void XmlTextWriter::attribute (const XmlName& name, const juce::String& value)
{
    const auto start = beginAttribute (name.text, name.length);
    appendEscaped (value);
    endAttribute (start);
}

void XmlTextWriter::text (const juce::String& value)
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
                const auto entity = "&#" + std::to_string ((int) c) + ";";
                append (entity.data(), entity.size());
                break;
            }
        }
    }
}

void XmlTextWriter::close()
{
    const auto element = stack.back();
    stack.pop_back();
    if (element.hasChildren)
    {
        if (indented() && ! element.lastWasText)
            newLine (element.indent);
        append ("</", 2);
        append (element.tag, (std::size_t) element.tagLength);
        append ('>');
    }
    else
    {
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
        const auto start = beginAttribute (name.toRawUTF8(), (int) name.getNumBytesAsUTF8());
        appendEscaped (e.getAttributeValue (i));
        endAttribute (start);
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
    for (const auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        element (*child);
    close();
}

juce::String XmlTextWriter::toString() const
{
    return juce::String (juce::CharPointer_UTF8 (buffer.get()), juce::CharPointer_UTF8 (buffer.get() + used));
}
} // namespace glimmerkey::model::xml
