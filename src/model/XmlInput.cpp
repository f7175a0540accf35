#include "model/XmlInput.h"

#include "model/XmlTextElement.h"
#include "platform/OutsideNameCount.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace glimmerkey::model::xml
{
namespace
{
/** The next element after `node` among its following siblings. */
pugi::xml_node nextElement (pugi::xml_node node) noexcept
{
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

} // namespace

/** Element, text and CDATA nodes; no comments, instructions, declarations or DOCTYPE. Values stay
    as written (no white-space or line-end conversion), as the library reads attribute values. */
const unsigned int XmlInput::parseOptions = pugi::parse_cdata | pugi::parse_escapes;

bool XmlInput::nestsWithin (pugi::xml_node root, int limit) noexcept
{
    int depth = 1;
    for (pugi::xml_node node = root;;)
    {
        if (auto child = nextElement (node.first_child()))
        {
            if (++depth > limit)
                return false;
            node = child;
            continue;
        }
        for (;;)
        {
            if (node == root)
                return true;
            if (auto sibling = nextElement (node.next_sibling()))
            {
                node = sibling;
                break;
            }
            node = node.parent();
            --depth;
        }
    }
}

namespace
{
juce::String valueString (const char* value)
{
    return platform::Utf8Text::toString (value, std::strlen (value));
}

juce::Identifier nameOf (const char* name)
{
    return juce::Identifier (platform::Utf8Text::toString (name, std::strlen (name)));
}

/** An element of many attributes, set with each name checked against those before it by text,
    cost the square of their count (tens of millions of string comparisons for a few thousand).
    Its names are made first; pooled names are one pointer for one text, so a sorted copy of the
    pointers tells whether any repeats, and without a repeat none needs the check. */
juce::XmlElement* newElementOfManyAttributes (pugi::xml_node source, juce::XmlElement* element)
{
    std::vector<juce::Identifier> names;
    for (auto a = source.first_attribute(); a; a = a.next_attribute())
        names.push_back (nameOf (a.name()));
    std::vector<const char*> texts;
    texts.reserve (names.size());
    for (const auto& name : names)
        texts.push_back (name.getCharPointer().getAddress());
    std::sort (texts.begin(), texts.end());
    const bool repeats = std::adjacent_find (texts.begin(), texts.end()) != texts.end();
    std::size_t i = 0;
    for (auto a = source.first_attribute(); a; a = a.next_attribute(), ++i)
        if (! repeats || ! element->hasAttribute (names[i]))
            element->setAttribute (names[i], valueString (a.value()));
    return element;
}

juce::XmlElement* newElement (pugi::xml_node source)
{
    auto* element = new juce::XmlElement (nameOf (source.name()));
    // A repeated name keeps its first value, as the library's parse keeps it.
    constexpr int manyAttributes = 32;
    int count = 0;
    for (auto a = source.first_attribute(); a && count < manyAttributes; a = a.next_attribute())
        ++count;
    if (count == manyAttributes)
        return newElementOfManyAttributes (source, element);
    bool several = false;
    for (auto a = source.first_attribute(); a; a = a.next_attribute())
    {
        const auto name = nameOf (a.name());
        if (several && element->hasAttribute (name))
            continue;
        element->setAttribute (name, valueString (a.value()));
        several = true;
    }
    return element;
}

bool isText (pugi::xml_node node) noexcept
{
    return node.type() == pugi::node_pcdata;
}

/** A run of text nodes (split only by comments or instructions the parse passed over), from
    `first` to `last`, as the library's one text element: line ends made "\n"; nothing when it
    is white space alone. */
juce::XmlElement* newTextElement (pugi::xml_node first, pugi::xml_node last)
{
    std::string text;
    for (auto node = first;; node = node.next_sibling())
    {
        for (const char* p = node.value(); *p != 0; ++p)
        {
            if (*p == '\r')
            {
                text += '\n';
                if (p[1] == '\n')
                    ++p;
            }
            else
            {
                text += *p;
            }
        }
        if (node == last)
            break;
    }
    auto content = platform::Utf8Text::toString (text.data(), text.size());
    if (! content.containsNonWhitespaceChars())
        return nullptr;
    return juce::XmlElement::createTextElement (content);
}
} // namespace

XmlInput::XmlInput (const char* text, std::size_t size)
{
    if (text == nullptr)
        return;
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, size));
    const std::size_t length = zero != nullptr ? (std::size_t) (zero - text) : size;
    if (length == 0)
        return;

    std::size_t bufferSize = length;
    if (platform::Utf8Text::isValid (text, text + length))
    {
        buffer.reset (new char[length]);
        std::memcpy (buffer.get(), text, length);
    }
    else
    {
        std::string repaired;
        platform::Utf8Text::appendRepaired (repaired, text, text + length);
        bufferSize = repaired.size();
        buffer.reset (new char[bufferSize]);
        std::memcpy (buffer.get(), repaired.data(), bufferSize);
    }

    const auto result = document.load_buffer_inplace (buffer.get(), bufferSize, parseOptions, pugi::encoding_utf8);
    valid = result.status == pugi::status_ok && document.document_element() && nestsWithin (document.document_element(), maxElementNesting);
}

juce::String XmlInput::namesProblem (pugi::xml_node element, pugi::xml_node emptied)
{
    platform::OutsideNameCount names ("element", "attributes");
    const auto count = [&names] (pugi::xml_node node) {
        std::int64_t attributes = 0;
        for (auto a = node.first_attribute(); a; a = a.next_attribute())
            ++attributes;
        if (! names.addContainer (attributes) || ! names.addName (node.name()))
            return false;
        for (auto a = node.first_attribute(); a; a = a.next_attribute())
            if (! names.addName (a.name()))
                return false;
        return true;
    };
    for (auto node = element; node;)
    {
        if (node.type() == pugi::node_element && ! count (node))
            return names.problem();
        if (node.type() == pugi::node_element && node != emptied && node.first_child())
        {
            node = node.first_child();
            continue;
        }
        while (node != element && ! node.next_sibling())
            node = node.parent();
        if (node == element)
            break;
        node = node.next_sibling();
    }
    return {};
}

std::unique_ptr<juce::XmlElement> XmlInput::toElement (pugi::xml_node element, pugi::xml_node emptied, juce::String* problem)
{
    if (! element || element.type() != pugi::node_element)
        return nullptr;
    // Counted before anything is made: the library's tree is what costs.
    if (const auto refused = namesProblem (element, emptied); refused.isNotEmpty())
    {
        if (problem != nullptr)
            *problem = refused;
        return nullptr;
    }

    // Children are taken last first and prepended, which keeps their order and costs nothing per
    // child (XmlElement appends by walking its whole list).
    struct Open
    {
        juce::XmlElement* target;
        pugi::xml_node next; ///< the child to take next, going backwards
    };
    std::unique_ptr<juce::XmlElement> root (newElement (element));
    std::vector<Open> open;
    if (element != emptied)
        open.push_back ({ root.get(), element.last_child() });

    while (! open.empty())
    {
        auto& top = open.back();
        const auto node = top.next;
        if (! node)
        {
            open.pop_back();
            continue;
        }
        top.next = node.previous_sibling();
        auto* parent = top.target;

        if (node.type() == pugi::node_element)
        {
            auto* child = newElement (node);
            parent->prependChildElement (child);
            if (node != emptied && node.first_child())
                open.push_back ({ child, node.last_child() }); // invalidates `top`
        }
        else if (node.type() == pugi::node_cdata)
        {
            parent->prependChildElement (juce::XmlElement::createTextElement (valueString (node.value())));
        }
        else if (isText (node))
        {
            auto first = node;
            while (isText (first.previous_sibling()))
                first = first.previous_sibling();
            top.next = first.previous_sibling();
            if (auto* text = newTextElement (first, node))
                parent->prependChildElement (text);
        }
    }
    return root;
}

namespace
{
/** The length of a tag or attribute name, mostly a few characters: counted here, which beats a
    call to strlen for each of the millions of names in a big state. */
int pugiNameLength (const char* name) noexcept
{
    for (int n = 0;; n += 2)
    {
        if (name[n] == 0)
            return n;
        if (name[n + 1] == 0)
            return n + 1;
    }
}
} // namespace

int XmlInput::readInto (pugi::xml_node element, XmlTextTree& tree)
{
    tree.clear();
    const auto add = [&tree] (pugi::xml_node node, int parent) {
        const char* name = node.name();
        const int index = tree.addElement (name, pugiNameLength (name), parent);
        for (auto a = node.first_attribute(); a; a = a.next_attribute())
        {
            const char* attributeName = a.name();
            const char* value = a.value();
            tree.addAttribute (attributeName, pugiNameLength (attributeName), value, (int) std::strlen (value));
        }
        return index;
    };

    int current = add (element, -1);
    int depth = 1, deepest = 1;
    pugi::xml_node parent = element;
    pugi::xml_node node = element.first_child();
    for (;;)
    {
        if (! node)
        {
            if (parent == element)
                return deepest;
            node = parent.next_sibling();
            parent = parent.parent();
            current = tree.parentOf (current);
            --depth;
            continue;
        }
        if (node.type() == pugi::node_element)
        {
            const int index = add (node, current);
            if (node.first_child())
            {
                parent = node;
                current = index;
                node = node.first_child();
                deepest = std::max (deepest, ++depth);
                continue;
            }
            deepest = std::max (deepest, depth + 1);
        }
        node = node.next_sibling();
    }
}

bool XmlInput::hasTagNameIgnoringCase (const char* tag, const char* name)
{
    for (const char* t = tag; *t != 0; ++t)
        if ((unsigned char) *t >= 0x80) // the library's case folding, over checked text
            return platform::Utf8Text::toString (tag, std::strlen (tag)).equalsIgnoreCase (name);

    const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? (char) (c + 32) : c; };
    for (; *tag != 0 && *name != 0; ++tag, ++name)
        if (lower (*tag) != lower (*name))
            return false;
    return *tag == 0 && *name == 0;
}

pugi::xml_node XmlInput::findChildIgnoringCase (pugi::xml_node parent, const char* name)
{
    for (auto child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && hasTagNameIgnoringCase (child.name(), name))
            return child;
    return {};
}

std::unique_ptr<juce::XmlElement> XmlInput::parse (const char* text, std::size_t size, juce::String* problem)
{
    const XmlInput input (text, size);
    return input.isValid() ? toElement (input.root(), {}, problem) : nullptr;
}
} // namespace glimmerkey::model::xml
