#pragma once

#include <juce_core/juce_core.h>

#include <variant>

namespace glimmerkey::processor::state
{
/** One saved window value: the kinds an attribute of the saved state's root can hold. A colour is
    a juce::uint32 (written as a signed decimal). */
using ViewValue = std::variant<int, double, float, bool, juce::uint32, juce::String>;

/** A typed handle on a window value kept by the view-state mirror: its place in the
    ViewStateSchema. Handles of the values that existed before the mirror are constants
    (BuiltInViewKeys.h); a window part declares a new one with ViewStateSchema::declare. */
template <typename T>
struct ViewKey
{
    using Type = T;
    int index = -1;

    constexpr bool isValid() const noexcept { return index >= 0; }
};
} // namespace glimmerkey::processor::state
