// The stand-alone app starting on its kept files: any bytes as the kept view, read as the app
// reads it and laid over a kept sketch in the restore; what was taken must save again.
#include "support/FuzzJuce.h"

#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/standalone/KeptStateFiles.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static auto* processor = new GlimmerkeyAudioProcessor();
    static const juce::MemoryBlock keptSketch = [] {
        GlimmerkeyAudioProcessor source;
        juce::MemoryBlock block;
        source.getStateInformation (block);
        return block;
    }();
    juce::String problem;
    const auto view = glimmerkey::processor::standalone::KeptStateFiles::parseView (data, size, problem);
    processor->restoreKept (keptSketch, view.get());
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    return 0;
}
