#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace glimmerkey::platform
{
/** Names a code address for a crash report: the loaded module it lies in and the offset into it. */
struct CodeAddress
{
    /** "?" for 0; "<module file name>+0x<offset>" inside a loaded module; "0x<address> (no module)"
        otherwise. Hexadecimal in lower case without leading zeros. Not for signal handlers: the
        loader's lookup is not async-signal-safe. */
    static juce::String describe (std::uintptr_t address);
};
} // namespace glimmerkey::platform
