#include "editor/services/ScrambledText.h"

namespace glimmerkey::editor
{
ScrambledText ScrambledText::of (const juce::String& plain)
{
    ScrambledText text;
    const auto* utf8 = plain.toRawUTF8();
    const auto size = plain.getNumBytesAsUTF8();
    text.bytes.reserve (size);
    for (std::size_t i = 0; i < size; ++i)
        text.bytes.push_back ((unsigned char) ((unsigned char) utf8[i] ^ scrambleKeyAt (i)));
    return text;
}

juce::String ScrambledText::reveal() const
{
    std::string plain (bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        plain[i] = (char) (bytes[i] ^ scrambleKeyAt (i));
    return juce::String::fromUTF8 (plain.data(), (int) plain.size());
}
} // namespace glimmerkey::editor
