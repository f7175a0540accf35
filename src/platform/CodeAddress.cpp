/*
 * Asks the loader through dladdr() which module holds an address and puts the answer into text.
 */
#include "platform/CodeAddress.h"

#include <dlfcn.h>

namespace glimmerkey::platform
{
juce::String CodeAddress::describe (std::uintptr_t address)
{
    if (address == 0)
        return "?";

    Dl_info info {};
    if (dladdr (reinterpret_cast<void*> (address), &info) != 0 && info.dli_fname != nullptr && info.dli_fbase != nullptr)
    {
        const auto module = juce::File::createFileWithoutCheckingPath (juce::String::fromUTF8 (info.dli_fname));
        // Subtracting the load base gives an offset that does not depend on where the loader
        // placed the module.
        const auto offset = address - reinterpret_cast<std::uintptr_t> (info.dli_fbase);
        return module.getFileName() + "+0x" + juce::String::toHexString ((juce::int64) offset);
    }
    return "0x" + juce::String::toHexString ((juce::int64) address) + " (no module)";
}
} // namespace glimmerkey::platform
