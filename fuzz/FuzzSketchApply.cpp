// Open Sketch on any file, as the window does it: the file check its read job makes, then, for a
// file it lets through, the dialog's choice (the first byte) read as a prepared state (the second
// job) and taken in by the processor.
#include "support/FuzzJuce.h"

#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/state/PreparedSketch.h"
#include "processor/state/SketchFileProblem.h"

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
    if (glimmerkey::processor::state::sketchFileProblem (block.getData(), block.getSize()).isNotEmpty())
        return 0; // refused with its message before anything changes
    auto prepared = glimmerkey::processor::state::prepareSketchState (
        block.getData(), (int) block.getSize(), { (choice & 1) != 0, (choice & 2) != 0, (choice & 4) != 0, (choice & 8) != 0 });
    processor->applyPreparedSketchState (prepared);
    return 0;
}
