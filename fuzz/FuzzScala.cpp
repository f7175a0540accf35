// A Scala scale file, read as an imported tuning.
#include "support/FuzzJuce.h"

#include "theory/CustomTunings.h"
#include "theory/TuningDefinition.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using glimmerkey::theory::TuningDefinition;
    const auto definition = TuningDefinition::fromScala (glimmerkey::fuzz::textOf (data, size), "fuzz", "/tmp/fuzz.scl");
    // The import names the tuning's file after the description: short enough for any save.
    if (glimmerkey::theory::customTuningFileName (definition.name).getNumBytesAsUTF8() > 127)
        __builtin_trap();
    return 0;
}
