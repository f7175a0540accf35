#pragma once

#include <juce_core/juce_core.h>

#include <limits>

namespace glimmerkey::platform
{
/** juce::JSON for outside text (settings, themes, custom tunings). The library's JSON parser
    recurses once per level of nesting, gathers an integer's digits in an int64 and an exponent's
    in an int without checking either, and reads past the end of its text when a minus sign ends
    it; it asserts on a property without a name before it refuses one. The text is checked first:
    too deep a nesting, a sign without digits and a property without a name are refused, and
    numbers the library would overflow are replaced by the same value written so it reads them
    safely (found with a checked reading: an integer past 64 bits becomes the nearest double, an
    exponent past the double range an infinity or a zero). The names of its objects are held to
    what the library's objects can take in good time (OutsideNameCount): it looks every key up
    among those of its object before it adds it. */
struct OutsideJson
{
    /** Deeper than any of our files nest, and far inside a host thread's stack. */
    static constexpr int maxNesting = 64;

    /** No limit on the objects and arrays of a document. */
    static constexpr int anyContainers = std::numeric_limits<int>::max();

    /** juce::JSON::parse of `text`, checked as above. A document of more than `maxContainers`
        objects and arrays is refused before it is parsed: the library gives each one a heap block
        of its own, so a few bytes of "{}," cost it a hundred. `refusal`, when given, gets the
        reason when the checks refused the text (in words for the user: "one object holds more
        than 4,096 names"); it is left alone when the library's parser failed. */
    static juce::Result parse (const juce::String& text, juce::var& result, int maxContainers = anyContainers, juce::String* refusal = nullptr);

    /** Whether a failure of parse or parseFile is the refusal of more than `maxContainers` objects
        and arrays. */
    static bool isContainerLimit (const juce::Result& result, int maxContainers);

    /** The text with its risky numbers rewritten (the same text when it has none), or a failure. */
    static juce::Result makeSafe (const juce::String& text, juce::String& safe, int maxContainers = anyContainers);

    /** A JSON file of at most `maxBytes` (Utf8Text::loadFile), parsed as above. */
    static juce::Result parseFile (const juce::File& file, juce::int64 maxBytes, juce::var& result, int maxContainers = anyContainers,
                                   juce::String* refusal = nullptr);

    /** The JSON object `value` holds, or null. Readers ask this rather than var::isObject(), which
        is true for arrays too while they hold no DynamicObject: a `[]` where an object belongs
        would otherwise be taken for one and dereferenced. */
    static juce::DynamicObject* objectIn (const juce::var& value) noexcept { return value.getDynamicObject(); }

    /** Whether `value` is a JSON object (an array is not). */
    static bool isObject (const juce::var& value) noexcept { return objectIn (value) != nullptr; }
};
} // namespace glimmerkey::platform
