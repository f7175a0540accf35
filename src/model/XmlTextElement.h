#pragma once

#include "model/XmlName.h"

#include <initializer_list>
#include <vector>

namespace glimmerkey::model::xml
{
class XmlTextTree;

/** One attribute of an XmlTextElement: its name and raw value, pointing into the document text. */
struct XmlTextAttribute
{
    const char* name;
    const char* value;
    int nameLength;
    int valueLength;

    /** Whether the attribute's name is exactly `n` (names are short: compared in place). */
    bool hasName (const XmlName& n) const noexcept
    {
        if (nameLength != n.length)
            return false;
        for (int i = 0; i < nameLength; ++i)
            if (name[i] != n.text[i])
                return false;
        return true;
    }
};

/** An element of a parsed document (an XmlInput's) without copying it: tag and attribute values
    point into the document, which must outlive it. Its accessors answer exactly as
    juce::XmlElement's do for the same element; any value outside the plain forms is read through a
    juce::String, as the library reads it. */
class XmlTextElement
{
public:
    /** Iterates the child elements in document order, as pointers (like XmlElement's). */
    class ChildIterator
    {
    public:
        const XmlTextElement* operator*() const noexcept;
        ChildIterator& operator++() noexcept;
        bool operator!= (const ChildIterator& other) const noexcept { return index != other.index; }

        const XmlTextTree* tree;
        int index;
    };

    struct ChildRange
    {
        ChildIterator begin() const noexcept { return first; }
        ChildIterator end() const noexcept { return { first.tree, -1 }; }
        ChildIterator first;
    };

    ChildRange getChildIterator() const noexcept { return { { tree, firstChild } }; }

    /** The tag equals `name` with case ignored (as XmlElement::hasTagName decides; the tag is
        zero-terminated). */
    bool hasTagNameIgnoringCase (const XmlName& name) const noexcept;

    /** The index of the first of `names` that hasTagNameIgnoringCase matches, or -1. */
    int findTagIgnoringCase (std::initializer_list<const XmlName*> names) const noexcept;

    int getNumAttributes() const noexcept { return numAttributes; }
    const XmlTextAttribute& getAttribute (int index) const noexcept;

    /** The first attribute with exactly this name, or nullptr. */
    const XmlTextAttribute* findAttribute (const XmlName& name) const noexcept;
    bool hasAttribute (const XmlName& name) const noexcept { return findAttribute (name) != nullptr; }

    /** As XmlElement::getIntAttribute (String::getIntValue, atoi, of the first such attribute). */
    int getIntAttribute (const XmlName& name, int defaultValue = 0) const;
    /** As XmlElement::getBoolAttribute: the value starts, after white space, with 1, t, y, T or Y. */
    bool getBoolAttribute (const XmlName& name, bool defaultValue = false) const;

    /** String::getIntValue of a value (atoi). */
    static int intValue (const XmlTextAttribute& attribute);
    /** XmlElement::getBoolAttribute's reading of a present value. */
    static bool boolValue (const XmlTextAttribute& attribute);
    /** xml::readNumberText of a value (String::getDoubleValue). */
    static double realValue (const XmlTextAttribute& attribute);

private:
    friend class XmlTextTree;

    const XmlTextTree* tree = nullptr;
    const char* tag = nullptr;
    int tagLength = 0;
    int firstAttribute = 0;
    int numAttributes = 0;
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
    int parent = -1;
};

/** The elements and attributes of XmlTextElements, kept in two flat lists that are reused from
    one subtree to the next, so reading thousands of elements allocates almost nothing. */
class XmlTextTree
{
public:
    XmlTextTree() = default;
    XmlTextTree (const XmlTextTree&) = delete;
    XmlTextTree& operator= (const XmlTextTree&) = delete;

    void clear() noexcept;
    bool isEmpty() const noexcept { return elements.empty(); }

    /** The first element added (the root of the subtree). */
    const XmlTextElement& root() const noexcept { return elements.front(); }
    const XmlTextElement& element (int index) const noexcept { return elements[(size_t) index]; }
    int size() const noexcept { return (int) elements.size(); }
    int parentOf (int index) const noexcept { return elements[(size_t) index].parent; }

    /** Adds an element with no attributes yet, as the last child of `parent` (or as a root when
        `parent` is -1); returns its index. */
    int addElement (const char* tag, int tagLength, int parent);
    /** Adds an attribute to the element added last. */
    void addAttribute (const char* name, int nameLength, const char* value, int valueLength)
    {
        // Filled in place: a pushed copy made on the stack field by field, then read back in
        // wider loads, stalled on every one of the millions of attributes of a big state.
        auto& a = attributes.emplace_back();
        a.name = name;
        a.value = value;
        a.nameLength = nameLength;
        a.valueLength = valueLength;
        ++elements.back().numAttributes;
    }

private:
    friend class XmlTextElement;

    std::vector<XmlTextElement> elements;
    std::vector<XmlTextAttribute> attributes;
};

inline const XmlTextElement* XmlTextElement::ChildIterator::operator*() const noexcept
{
    return &tree->element (index);
}

inline XmlTextElement::ChildIterator& XmlTextElement::ChildIterator::operator++() noexcept
{
    index = tree->element (index).nextSibling;
    return *this;
}
} // namespace glimmerkey::model::xml
