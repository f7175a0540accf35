// The open-sketch dialog applying any file, with each choice of what to take (the first byte).
#include "support/FuzzJuce.h"

#include "processor/GlimmerkeyAudioProcessor.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static auto* processor = new GlimmerkeyAudioProcessor();
    const auto choice = data[0];
    const auto block = glimmerkey::fuzz::stateBlockOf (data + 1, size - 1);
    processor->applySketchState (block.getData(), (int) block.getSize(), (choice & 1) != 0, (choice & 2) != 0, (choice & 4) != 0,
                                 (choice & 8) != 0);
    return 0;
}
