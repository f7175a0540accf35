// A custom tuning file (JSON), read and written again.
#include "support/FuzzJuce.h"

#include "theory/CustomTunings.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::theory;
    if (auto definition = customTuningFromJson (glimmerkey::fuzz::textOf (data, size)))
    {
        customTuningToJson (*definition);
        if (customTuningFileName (definition->name).getNumBytesAsUTF8() > 127)
            __builtin_trap(); // a save's file name, short enough for its temporary beside it
    }
    return 0;
}
