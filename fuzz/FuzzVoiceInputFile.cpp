// An audio file given to the voice panel: decoded as the voice chain's file source and read for
// the take row's overview. The first byte picks the extension the file is opened by, the rest is
// the file. Each reader takes it or refuses it, in bounded time and memory.
#include "support/FuzzJuce.h"

#include "views/voice/TakeDragRow.h"
#include "voice/recorder/InputRecorder.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // FLAC too: its length is found from its last frames.
    static const char* const extensions[] = { ".wav", ".aiff", ".ogg", ".mp3", ".flac" };
    const auto file = glimmerkey::fuzz::scratchFile (juce::String ("voice") + extensions[data[0] % 5], data + 1, size - 1);
    static glimmerkey::voice::InputRecorder recorder;
    juce::String error;
    recorder.decodeAudioFile (file, 44100.0, error);
    glimmerkey::views::TakeDragRow::buildOverview (file);
    return 0;
}
