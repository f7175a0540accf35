/*
 * Turns open, attribute and close calls into a juce::XmlElement tree, taking one of two paths.
 * Normally an element is created at once and waits in the holder of its parent's depth until the
 * parent closes. Below an element whose children come last first, calls are only recorded, and the
 * subtree is built when its outermost element closes. Both paths take their number texts from the
 * same caches, and take() hands over the root at the end.
 */
#include "model/XmlTreeBuilder.h"

#include "model/XmlNumberText.h"

#include <algorithm>
#include <cstring>

namespace glimmerkey::model::xml
{
namespace
{
const juce::Identifier holderTag ("pending");
}

XmlTreeBuilder::XmlTreeBuilder() = default;
XmlTreeBuilder::~XmlTreeBuilder() = default; // the holders own any children not moved yet

void XmlTreeBuilder::open (const XmlName& tag)
{
    openElement (tag, false);
}

void XmlTreeBuilder::openWithChildrenLastFirst (const XmlName& tag)
{
    jassert (! recording() && (stack.empty() || ! stack.back().childrenLastFirst));
    openElement (tag, true);
}

void XmlTreeBuilder::openElement (const XmlName& tag, bool childrenLastFirst)
{
    if (recording() || (! stack.empty() && stack.back().childrenLastFirst))
    {
        // Inside a recorded subtree the order of its children is already right.
        recordedOpens.push_back (eventCount);
        record (Event::Kind::open, &tag);
        return;
    }

    auto* element = new juce::XmlElement (tag.id);
    if (stack.empty())
    {
        jassert (root == nullptr);
        root.reset (element);
    }
    else
    {
        // The parent is the top of the stack, so its depth is the stack size minus one: a child of
        // the root goes to holders[0]. The holder owns the child until the parent closes.
        holders[stack.size() - 1]->prependChildElement (element);
    }

    stack.push_back ({ element, childrenLastFirst });
    // Holders are emptied by close() but kept, so there is one per depth reached and later
    // elements use it again.
    if (holders.size() < stack.size())
        holders.push_back (std::make_unique<juce::XmlElement> (holderTag));
}

XmlTreeBuilder::Event& XmlTreeBuilder::record (Event::Kind kind, const XmlName* name)
{
    if (eventCount == eventCapacity)
    {
        // A subtree larger than a busy note: rare enough for one growing block.
        const int grownCapacity = eventCapacity * 2;
        auto grown = std::make_unique<Event[]> ((std::size_t) grownCapacity);
        // Copied before grownEvents is replaced, since `events` may point into the block that the
        // assignment frees. References returned by earlier record() calls become invalid here.
        std::copy (events, events + eventCount, grown.get());
        grownEvents = std::move (grown);
        events = grownEvents.get();
        eventCapacity = grownCapacity;
    }

    // As in the text, an element's attributes come before its children.
    jassert (kind == Event::Kind::open || kind == Event::Kind::close || events[eventCount - 1].kind != Event::Kind::close);

    auto& event = events[eventCount++];
    event.kind = kind;
    event.name = name;
    return event;
}

const juce::String& XmlTreeBuilder::numberText (int value)
{
    // -1 maps to slot 0 and 256 to slot 257, the last one. An empty slot has not been formatted
    // yet; other values share one string that the next such call overwrites.
    const bool small = value >= -1 && value <= 256;
    auto& slot = small ? smallIntTexts[value + 1] : otherIntText;
    if (small && slot.isNotEmpty())
        return slot;

    const NumberText text (value);
    slot = juce::String (text.data(), (std::size_t) text.size());
    return slot;
}

const juce::String& XmlTreeBuilder::numberText (double value)
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    // The top 12 bits of the product pick one of 4096 slots; a different value landing on the same
    // slot simply replaces its text.
    auto& slot = doubleTexts[(bits * 0x9e3779b97f4a7c15ull) >> (64 - cacheBits)];
    // An unused slot has key 0, which is also the bit pattern of 0.0, so the text must be checked
    // too. Comparing bits keeps 0.0 and -0.0 apart.
    if (slot.key == bits && slot.text.isNotEmpty())
        return slot.text;

    const NumberText text (value);
    slot.key = bits;
    slot.text = juce::String (text.data(), (std::size_t) text.size());
    return slot.text;
}

void XmlTreeBuilder::attribute (const XmlName& name, int value)
{
    if (recording())
        record (Event::Kind::intValue, &name).integer = value;
    else
        stack.back().element->setAttribute (name.id, numberText (value));
}

void XmlTreeBuilder::attribute (const XmlName& name, double value)
{
    if (recording())
        record (Event::Kind::doubleValue, &name).real = value;
    else
        stack.back().element->setAttribute (name.id, numberText (value));
}

void XmlTreeBuilder::attribute (const XmlName& name, const juce::String& value)
{
    if (recording())
    {
        // The size before the push is the index the string is about to get.
        record (Event::Kind::stringValue, &name).index = (int) recordedStrings.size();
        recordedStrings.push_back (value);
    }
    else
    {
        stack.back().element->setAttribute (name.id, value);
    }
}

void XmlTreeBuilder::setAttribute (juce::XmlElement& element, const Event& value)
{
    switch (value.kind)
    {
        case Event::Kind::intValue: element.setAttribute (value.name->id, numberText (value.integer)); break;
        case Event::Kind::doubleValue: element.setAttribute (value.name->id, numberText (value.real)); break;
        case Event::Kind::stringValue: element.setAttribute (value.name->id, recordedStrings[(std::size_t) value.index]); break;
        case Event::Kind::open:
        case Event::Kind::close: jassertfalse; break;
    }
}

void XmlTreeBuilder::close()
{
    if (recording())
    {
        // The link to the open lets the backward walk find the tag name and attributes as soon as
        // it meets the close.
        record (Event::Kind::close, nullptr).index = recordedOpens.back();
        recordedOpens.pop_back();
        // The last open entry is gone, so the outermost recorded element is complete.
        if (! recording())
            buildRecorded();
        return;
    }

    auto* element = stack.back().element;
    auto& holder = *holders[stack.size() - 1];
    stack.pop_back();

    // The holder has the children newest first; prepending them one by one puts them in order.
    while (auto* child = holder.getFirstChildElement())
    {
        // Detached without being deleted, so ownership passes to the element. Children A, B, C
        // wait as C, B, A and come out as A, B, C. Under a last-first element the holder is empty,
        // as its children were attached by buildRecorded().
        holder.removeChildElement (child, false);
        element->prependChildElement (child);
    }
}

void XmlTreeBuilder::buildRecorded()
{
    // Walking the calls backwards meets each element's close before its children's, last child
    // first: each element is made at its close (with the attributes that follow its open) and put
    // in front of its parent's children.
    replayParents.clear();
    // The bottom entry is the last-first element itself, so each finished subtree goes in front of
    // the later siblings already there.
    replayParents.push_back (stack.back().element);
    for (int i = eventCount; --i >= 0;)
    {
        const auto& event = events[i];
        if (event.kind == Event::Kind::close)
        {
            const int openIndex = event.index;
            auto* element = new juce::XmlElement (events[openIndex].name->id);
            replayParents.back()->prependChildElement (element);
            // Attributes directly follow their open, so the first open or close ends them. For
            // open a, open b, close b, open c, close c, close a the walk makes a, then c, then b
            // in front of c.
            for (int a = openIndex + 1; a < eventCount && events[a].kind != Event::Kind::open && events[a].kind != Event::Kind::close; ++a)
                setAttribute (*element, events[a]);
            replayParents.push_back (element);
        }
        else if (event.kind == Event::Kind::open)
        {
            replayParents.pop_back();
        }
    }

    // Only the count is reset; a grown event block stays in use for the next subtree.
    eventCount = 0;
    recordedStrings.clear();
}

std::unique_ptr<juce::XmlElement> XmlTreeBuilder::take()
{
    jassert (stack.empty() && ! recording());
    // Leaves `root` null, which openElement() expects before it starts another tree.
    return std::move (root);
}
} // namespace glimmerkey::model::xml
