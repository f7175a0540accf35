#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

namespace glimmerkey::test
{
/** A saved state's root element holding only the given attributes. */
inline juce::XmlElement savedRootWith (std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    juce::XmlElement root ("Glimmerkey");
    for (const auto& [name, value] : attributes)
        root.setAttribute (name, value);
    return root;
}
} // namespace glimmerkey::test
