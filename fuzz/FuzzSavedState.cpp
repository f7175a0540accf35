// A host restoring any state block: the whole restore, parse and apply.
#include "support/FuzzJuce.h"

#include "processor/GlimmerkeyAudioProcessor.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static auto* processor = new GlimmerkeyAudioProcessor();
    const auto block = glimmerkey::fuzz::stateBlockOf (data, size);
    processor->setStateInformation (block.getData(), (int) block.getSize());
    juce::MemoryBlock saved;
    processor->getStateInformation (saved); // what was taken must save again
    return 0;
}
