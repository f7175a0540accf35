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

XmlTextWriter::XmlTextWriter()
{
    const std::string_view header ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n");
    append (header.data(), header.size());
}

char* XmlTextWriter::reserve (std::size_t numBytes)
{
    if (used + numBytes > capacity)
    {
        const auto newCapacity = std::max ({ capacity * 2, used + numBytes, (std::size_t) 1 << 16 });
        auto bigger = std::make_unique<char[]> (newCapacity);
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
    int indent = 0;
    if (! stack.empty())
    {
        auto& parent = stack.back();
        if (! parent.hasChildren)
            append ('>');
        parent.hasChildren = true;
        indent = parent.indent + 2;
        newLine (indent);
    }
    append ('<');
    append (tag.text, (std::size_t) tag.length);
    stack.push_back ({ &tag, indent, 0, false });
}

std::size_t XmlTextWriter::beginAttribute (const XmlName& name)
{
    auto& element = stack.back();
    if (element.lineLength > lineWrapLength)
    {
        newLine (element.indent + element.tag->length + 1);
        element.lineLength = 0;
    }
    const auto start = used;
    auto* at = reserve ((std::size_t) name.length + 3);
    at[0] = ' ';
    std::memcpy (at + 1, name.text, (std::size_t) name.length);
    at[name.length + 1] = '=';
    at[name.length + 2] = '"';
    used += (std::size_t) name.length + 3;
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
    const auto start = beginAttribute (name);
    const NumberText text (value);
    append (text.data(), (std::size_t) text.size());
    endAttribute (start);
}

void XmlTextWriter::attribute (const XmlName& name, double value)
{
    const auto start = beginAttribute (name);
    const NumberText text (value);
    append (text.data(), (std::size_t) text.size());
    endAttribute (start);
}

void XmlTextWriter::attribute (const XmlName& name, const juce::String& value)
{
    const auto start = beginAttribute (name);
    appendEscaped (value);
    endAttribute (start);
}

void XmlTextWriter::appendEscaped (const juce::String& value)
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
        newLine (element.indent);
        append ("</", 2);
        append (element.tag->text, (std::size_t) element.tag->length);
        append ('>');
    }
    else
    {
        append ("/>", 2);
    }
    if (stack.empty())
        append ("\r\n", 2);
}

juce::String XmlTextWriter::toString() const
{
    return juce::String (juce::CharPointer_UTF8 (buffer.get()), juce::CharPointer_UTF8 (buffer.get() + used));
}
} // namespace glimmerkey::model::xml
