#include "model/XmlTreeBuilder.h"

#include "model/XmlNumberText.h"

#include <cstring>

namespace glimmerkey::model::xml
{
XmlTreeBuilder::~XmlTreeBuilder()
{
    for (auto* child : pending)
        delete child;
}

void XmlTreeBuilder::addChild (std::unique_ptr<juce::XmlElement> child)
{
    jassert (! stack.empty());
    pending.push_back (child.get());
    child.release(); // owned by `pending` until its parent closes
}

void XmlTreeBuilder::open (const XmlName& tag)
{
    auto element = std::make_unique<juce::XmlElement> (tag.id);
    auto* raw = element.get();
    if (stack.empty())
    {
        jassert (root == nullptr);
        root = std::move (element);
    }
    else
    {
        addChild (std::move (element));
    }
    stack.push_back ({ raw, pending.size() });
}

juce::String XmlTreeBuilder::numberText (int value)
{
    const bool small = value >= -1 && value <= 256;
    if (small && smallIntTexts[value + 1].isNotEmpty())
        return smallIntTexts[value + 1];

    const NumberText text (value);
    juce::String made (text.data(), (std::size_t) text.size());
    if (small)
        smallIntTexts[value + 1] = made;
    return made;
}

juce::String XmlTreeBuilder::numberText (double value)
{
    if (doubleTexts == nullptr)
        doubleTexts = std::make_unique<CachedText[]> (cacheSize);

    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    auto& slot = doubleTexts[(std::size_t) ((bits * 0x9e3779b97f4a7c15ull) >> 55) % cacheSize];
    if (slot.key == bits && slot.text.isNotEmpty())
        return slot.text;

    const NumberText text (value);
    slot.key = bits;
    slot.text = juce::String (text.data(), (std::size_t) text.size());
    return slot.text;
}

void XmlTreeBuilder::attribute (const XmlName& name, int value)
{
    stack.back().element->setAttribute (name.id, numberText (value));
}

void XmlTreeBuilder::attribute (const XmlName& name, double value)
{
    stack.back().element->setAttribute (name.id, numberText (value));
}

void XmlTreeBuilder::attribute (const XmlName& name, const juce::String& value)
{
    stack.back().element->setAttribute (name.id, value);
}

void XmlTreeBuilder::close()
{
    const auto [element, firstChild] = stack.back();
    stack.pop_back();
    for (auto i = pending.size(); i > firstChild; --i)
    {
        element->prependChildElement (pending[i - 1]);
        pending.pop_back();
    }
}

std::unique_ptr<juce::XmlElement> XmlTreeBuilder::take()
{
    jassert (stack.empty());
    return std::move (root);
}
} // namespace glimmerkey::model::xml
