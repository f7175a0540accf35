#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>

namespace glimmerkey::views
{
/** Mixes the values a picture is painted from into one fingerprint (the standard library's byte
    hash), so a timer can tell whether a repaint would show anything new. */
class PaintKeyHasher
{
public:
    void bytes (const void* data, std::size_t size) noexcept
    {
        const auto h = std::hash<std::string_view> {}(std::string_view (static_cast<const char*> (data), size));
        key = (key ^ h) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
    }
    template <typename T>
    void value (const T& v) noexcept
    {
        static_assert (std::is_arithmetic_v<T> || std::is_enum_v<T>);
        bytes (&v, sizeof (v));
    }
    void rect (juce::Rectangle<int> r) noexcept
    {
        const int v[] = { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
        bytes (v, sizeof (v));
    }
    void colour (juce::Colour c) noexcept { value (c.getARGB()); }
    void text (const juce::String& s) noexcept { bytes (s.toRawUTF8(), s.getNumBytesAsUTF8()); }
    template <typename T>
    void array (const T* data, std::size_t count) noexcept
    {
        static_assert (std::is_arithmetic_v<T>);
        value (count);
        if (count > 0)
            bytes (data, count * sizeof (T));
    }
    std::size_t key = 0xcbf29ce484222325ull;
};
} // namespace glimmerkey::views
