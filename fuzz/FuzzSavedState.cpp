// A host restoring any state block: the whole restore, parse and apply; and the check a sketch
// file's bytes pass before they are opened, on the raw bytes and on the block.
#include "support/FuzzJuce.h"

#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/state/SketchFileProblem.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static auto* processor = new GlimmerkeyAudioProcessor();
    const auto block = glimmerkey::fuzz::stateBlockOf (data, size);
    glimmerkey::processor::state::sketchFileProblem (data, size);
    glimmerkey::processor::state::sketchFileProblem (block.getData(), block.getSize());
    processor->setStateInformation (block.getData(), (int) block.getSize());
    juce::MemoryBlock saved;
    processor->getStateInformation (saved); // what was taken must save again
    return 0;
}
