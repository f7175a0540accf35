#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

namespace glimmerkey::platform
{
/** Outside bytes made into text the library can take. The library's strings trust their bytes:
    a lead byte without its continuation bytes makes them step past the end of the text (its XML
    parser then reads past the buffer), so no outside byte reaches a juce::String, a parser or
    juce::JSON without passing through here first. */
struct Utf8Text
{
    /** Whether the bytes are well-formed UTF-8: shortest forms, no surrogates, at most U+10FFFF. */
    static bool isValid (const char* begin, const char* end) noexcept;

    /** Appends the bytes to `out` with every ill-formed sequence (each maximal part that cannot
        start a character) replaced by U+FFFD, as browsers and most editors show it. */
    static void appendRepaired (std::string& out, const char* begin, const char* end);

    /** The text of `size` bytes of outside UTF-8, up to the first zero byte, repaired. */
    static juce::String toString (const char* data, std::size_t size);

    /** A zero-terminated outside text of at most `maxBytes` bytes (what a peer hands over). */
    static juce::String fromCString (const char* text, std::size_t maxBytes);

    /** The text of a file's bytes as the library reads text files (byte-order marks of UTF-8
        and UTF-16 honoured), but checked: UTF-16 with its pairs joined and lone halves replaced,
        and bytes that are not well-formed UTF-8 read as Windows-1252, the library's choice for
        such files (hand-written scale files are often in it). Stops at a zero character. */
    static juce::String fromFileData (const void* data, std::size_t size);

    /** fromFileData of a whole file; empty when it cannot be read or is larger than `maxBytes`. */
    static juce::String loadFile (const juce::File& file, juce::int64 maxBytes);
};
} // namespace glimmerkey::platform
