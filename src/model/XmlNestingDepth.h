#pragma once

#include <juce_core/juce_core.h>

namespace glimmerkey::model::xml
{
/** How deep juce::XmlDocument's parser may nest elements before we refuse a document. The parser
    recurses once per level, and a host may call us on a thread with a few hundred KiB of stack:
    256 levels keep the parse (and the recursive destruction of the tree it builds) well inside
    that, while our own documents nest fewer than ten levels. */
constexpr int maxElementNesting = 256;

/** What maximumElementDepth gives when the library's parse could nest without bound (a reference to
    an entity when a DOCTYPE declares some: the library parses their expansions as elements, even
    recursively), would
    read past the end of the text (a hexadecimal character reference cut off by it) or would never
    end (a processing instruction followed by text inside an element). */
constexpr int unboundedElementDepth = std::numeric_limits<int>::max();

/** The deepest element nesting juce::parseXML reaches on `text` (a self-closing root alone is 1),
    found by following the library's parser step by step, errors and its recovery from them
    included, without recursion or allocation. `text` is what the parser reads: the UTF-8 of the
    juce::String handed to it, up to its first zero byte. */
int maximumElementDepth (const juce::String& text);

/** The same over bytes that are exactly what the parser would read: well-formed UTF-8 (as
    isValidUtf8 checks) without zero bytes. */
int maximumElementDepth (const char* begin, const char* end);

/** Whether the library parses `text` at most `limit` elements deep. */
inline bool isNestedWithin (const juce::String& text, int limit = maxElementNesting)
{
    return maximumElementDepth (text) <= limit;
}
} // namespace glimmerkey::model::xml
