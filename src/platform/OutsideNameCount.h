#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace glimmerkey::platform
{
/** Holds the names of an outside document (an XML element's attributes, a JSON object's keys) to
    what the library's trees can take in: each name it keeps is looked up among the names already
    in its element or object, one by one, and is then pooled among every name the process has
    seen, in a sorted list that moves its tail for each new one. So one element of 50,000
    attributes takes seconds and a file of a million different names minutes.

    A container may hold maxPerContainer names; the containers of more than smallContainer names
    together at most maxPairs pairs of them (the count squared, added up); a document at most
    maxDistinct different names. Our own files stay far inside each: a saved state's largest
    element holds a few hundred attributes, a settings file's largest object a few hundred keys. */
class OutsideNameCount
{
public:
    static constexpr int maxPerContainer = 4096;
    static constexpr int smallContainer = 64;
    static constexpr std::int64_t maxPairs = (std::int64_t) maxPerContainer * maxPerContainer;
    static constexpr int maxDistinct = 16384;

    /** `container` and `names` word the refusal: "element" and "attributes", "object" and "names". */
    OutsideNameCount (const char* container, const char* names) : containerWord (container), namesWord (names) {}

    /** Counts a container of `names` names; false once a limit is passed. */
    bool addContainer (std::int64_t names);
    /** Counts a name (its bytes as the document spells it; they must outlive the count); false
        once more than maxDistinct different ones were seen. */
    bool addName (std::string_view name);

    bool isOk() const noexcept { return problemText.isEmpty(); }
    /** What was passed, in words for the user ("one element holds more than 4,096 attributes"). */
    const juce::String& problem() const noexcept { return problemText; }

private:
    bool refuse (const juce::String& text);

    const char* containerWord;
    const char* namesWord;
    std::int64_t pairs = 0;
    std::unordered_set<std::string_view> distinct;
    juce::String problemText;
};
} // namespace glimmerkey::platform
