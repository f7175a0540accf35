#pragma once

#include "model/XmlName.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::model::xml
{
/** Builds a juce::XmlElement tree from a stream of open / attribute / close calls, in time
    proportional to its size. XmlElement appends a child by walking its whole child list, which
    makes a list of thousands of notes quadratic; here each element's children are collected and
    linked at its close, back to front, with the constant-time prepend. */
class XmlTreeBuilder
{
public:
    XmlTreeBuilder() = default;
    ~XmlTreeBuilder();
    XmlTreeBuilder (const XmlTreeBuilder&) = delete;
    XmlTreeBuilder& operator= (const XmlTreeBuilder&) = delete;

    /** Starts an element: the root, or a child of the element open now. */
    void open (const XmlName& tag);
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
        std::size_t firstChild; ///< where its children start in `pending`
    };

    void addChild (std::unique_ptr<juce::XmlElement> child);
    juce::String numberText (double value);
    juce::String numberText (int value);

    /** Recent number texts by value. A note list repeats the same times, handles and flags over
        and over; handing out the same string (reference-counted) saves an allocation per value. */
    struct CachedText
    {
        std::uint64_t key = 0;
        juce::String text;
    };
    static constexpr std::size_t cacheSize = 512;
    std::unique_ptr<CachedText[]> doubleTexts;
    juce::String smallIntTexts[258]; ///< -1..256

    std::vector<OpenElement> stack;
    std::vector<juce::XmlElement*> pending; ///< children not linked to their parent yet (owned)
    std::unique_ptr<juce::XmlElement> root;
};
} // namespace glimmerkey::model::xml
