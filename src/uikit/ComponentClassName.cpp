/*
 * Reads the class of the actual object through typeid, so a base reference still names the derived
 * class, and falls back to the mangled name when demangling fails.
 */
#include "uikit/ComponentClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace glimmerkey::uikit
{
juce::String componentClassName (const juce::Component& component)
{
    const char* mangled = typeid (component).name();
    int status = 0;
    char* plain = abi::__cxa_demangle (mangled, nullptr, nullptr, &status);
    const juce::String name (status == 0 && plain != nullptr ? plain : mangled);
    std::free (plain);
    return name;
}
} // namespace glimmerkey::uikit
