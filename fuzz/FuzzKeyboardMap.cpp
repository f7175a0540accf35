// A Scala keyboard map (.kbm), read and applied to a scale.
#include "support/FuzzJuce.h"

#include "theory/KeyboardMap.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::theory;
    const auto header = readKeyboardMapHeader (glimmerkey::fuzz::textOf (data, size));
    if (! header.valid)
        return 0; // applyKeyboardMap takes valid headers only, as its callers check
    TuningDefinition scale;
    scale.scaleCents = { 0.0, 200.0, 400.0, 500.0, 700.0, 900.0, 1100.0 };
    scale.numIntervals = (int) scale.scaleCents.size();
    applyKeyboardMap (scale, header, "fuzz");
    return 0;
}
