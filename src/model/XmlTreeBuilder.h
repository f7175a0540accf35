#pragma once

#include "model/XmlName.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::model::xml
{
/** Builds a juce::XmlElement tree from a stream of open / attribute / close calls, in time
    proportional to its size.

    XmlElement appends a child by walking its whole child list, which makes a list of thousands of
    notes quadratic; here the children of the element open at each depth are gathered, newest
    first, on a holder element for that depth and moved to their parent at its close with the
    constant-time prepend, which restores their order.

    A large tree is millions of small allocations, and what they cost depends mostly on where they
    land in memory. ~XmlElement frees an element after its children and its attributes; a tree
    allocated in exactly the reverse of that order (element, attributes, then its children last to
    first) is freed walking its memory in one direction and leaves the blocks in the order the next
    build asks for them (10k notes: about a quarter faster than allocating in reading order). An
    element opened with openWithChildrenLastFirst() is given its children last first; each child's
    subtree is recorded and built in that order when it closes.

    Besides the tree's own nodes the builder allocates nothing that grows with the tree: a large
    block freed halfway through makes the allocator merge every small free block and hand memory
    back to the system, which cost more than the build itself. */
class XmlTreeBuilder
{
public:
    XmlTreeBuilder();
    ~XmlTreeBuilder();
    XmlTreeBuilder (const XmlTreeBuilder&) = delete;
    XmlTreeBuilder& operator= (const XmlTreeBuilder&) = delete;

    /** Starts an element: the root, or a child of the element open now. */
    void open (const XmlName& tag);
    /** Starts an element whose children come last first (the last child is opened first); they
        end up in the tree in their proper order. Not inside a child of another such element. */
    void openWithChildrenLastFirst (const XmlName& tag);
    /** Adds an attribute to the element open now, before any of its children (as in the text). */
    void attribute (const XmlName& name, int value);
    void attribute (const XmlName& name, double value);
    void attribute (const XmlName& name, const juce::String& value);
    void close();

    /** The root, once every element is closed. */
    std::unique_ptr<juce::XmlElement> take();

private:
    struct OpenElement
    {
        juce::XmlElement* element;
        bool childrenLastFirst;
    };

    /** One recorded call of a subtree below an element with its children last first. */
    struct Event
    {
        enum class Kind : std::uint8_t
        {
            open,
            intValue,
            doubleValue,
            stringValue,
            close
        };

        const XmlName* name; ///< tag or attribute name; unused for close
        union
        {
            double real;
            int integer;
            int index; ///< a close: its open; a string value: its place in `recordedStrings`
        };
        Kind kind;
    };

    void openElement (const XmlName& tag, bool childrenLastFirst);
    bool recording() const noexcept { return ! recordedOpens.empty(); }
    Event& record (Event::Kind kind, const XmlName* name);
    void buildRecorded();
    void setAttribute (juce::XmlElement& element, const Event& value);

    const juce::String& numberText (double value);
    const juce::String& numberText (int value);

    /** Recent number texts by value. A note list repeats the same times, handles and flags over
        and over; handing out the same string (reference-counted) saves an allocation per value.
        4096 slots keep the values of a few dozen busy notes (10k notes: about 10% faster than
        512 slots; a tree of one note takes some 10 us longer). */
    struct CachedText
    {
        std::uint64_t key = 0;
        juce::String text;
    };
    static constexpr int cacheBits = 12;
    /** On the heap, taken as the build starts: the allocator then first gathers the small blocks a
        tree freed before into whole free runs, and the new tree is laid out in order over them
        (measured: a tree of 500 notes builds twice as fast, 10k notes about 15% faster). */
    std::unique_ptr<CachedText[]> doubleTexts { new CachedText[1 << cacheBits] };
    juce::String smallIntTexts[258]; ///< -1..256
    juce::String otherIntText;

    /** The elements built so far and open, root first; their children wait in `holders` at the
        same depth. */
    std::vector<OpenElement> stack;
    std::vector<std::unique_ptr<juce::XmlElement>> holders;
    std::unique_ptr<juce::XmlElement> root;

    /** The subtree being recorded: its calls (a note's few hundred fit in the builder itself),
        the opens not closed yet, and its string values. */
    static constexpr int inlineEventCapacity = 512;
    Event inlineEvents[inlineEventCapacity];
    std::unique_ptr<Event[]> grownEvents;
    Event* events = inlineEvents;
    int eventCapacity = inlineEventCapacity;
    int eventCount = 0;
    std::vector<int> recordedOpens;
    std::vector<juce::String> recordedStrings;
    std::vector<juce::XmlElement*> replayParents;
};
} // namespace glimmerkey::model::xml
