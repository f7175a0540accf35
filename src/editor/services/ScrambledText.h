#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <vector>

namespace glimmerkey::editor
{
/** The byte a scrambled text's byte at `index` is combined with. */
constexpr unsigned char scrambleKeyAt (std::size_t index) noexcept
{
    return (unsigned char) ((0x5b + index * 0x9d) ^ (index >> 3));
}

/** A text literal scrambled while the program is compiled, so the plain text is not in the
    binary: `static constexpr ScrambledLiteral address { "https://..." };`. */
template <std::size_t N>
struct ScrambledLiteral
{
    std::array<unsigned char, N - 1> bytes {};

    constexpr explicit ScrambledLiteral (const char (&text)[N]) noexcept
    {
        for (std::size_t i = 0; i + 1 < N; ++i)
            bytes[i] = (unsigned char) ((unsigned char) text[i] ^ scrambleKeyAt (i));
    }
};

/** A web address kept scrambled in memory; it becomes text only when a request is built. */
class ScrambledText
{
public:
    ScrambledText() = default;

    template <std::size_t N>
    explicit ScrambledText (const ScrambledLiteral<N>& literal) : bytes (literal.bytes.begin(), literal.bytes.end())
    {
    }

    /** Scrambles a text given at run time (settings, tests). */
    static ScrambledText of (const juce::String& plain);

    /** The plain text. */
    juce::String reveal() const;
    bool isEmpty() const noexcept { return bytes.empty(); }

private:
    std::vector<unsigned char> bytes;
};
} // namespace glimmerkey::editor
