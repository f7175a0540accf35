// The stand-alone app starting on its kept sketch: any bytes as the kept sketch's file, read from
// the disk as the app reads it at its start (with the kept view of a plain sketch laid over it)
// and restored; what was taken must save again.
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
    using glimmerkey::processor::standalone::KeptStateFiles;
    static auto* processor = new GlimmerkeyAudioProcessor();
    static const juce::TemporaryFile folder;
    static const KeptStateFiles files = [] {
        folder.getFile().createDirectory();
        const KeptStateFiles made (folder.getFile().getChildFile ("fuzz.settings"));
        // The view a plain sketch keeps, so the view's reading runs beside the sketch's.
        juce::XmlElement view (KeptStateFiles::viewTag);
        made.writeView (view);
        return made;
    }();
    if (! files.sketchFile().replaceWithData (data, size))
        return 0;
    auto kept = files.read();
    if (kept.sketch.isEmpty())
        return 0;
    processor->restoreKept (kept.sketch, kept.view.get());
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    return 0;
}
