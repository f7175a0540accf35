// A Scala scale file, read as an imported tuning.
#include "support/FuzzJuce.h"

#include "theory/TuningDefinition.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using glimmerkey::theory::TuningDefinition;
    TuningDefinition::fromScala (glimmerkey::fuzz::textOf (data, size), "fuzz", "/tmp/fuzz.scl");
    return 0;
}
