// A voice preset file (".gvp") as the voice panel loads it, applied to an engine, a recorder and
// the window's voice state, and written out again.
#include "support/FuzzJuce.h"

#include "views/voice/presets/VoicePresetFile.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/recorder/InputRecorder.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey;
    static voice::VoiceEngineSettings engine;
    static voice::InputRecorder recorder;
    views::VoiceEditorState state;
    views::VoicePresetTargets targets { engine, recorder, state, {} };
    if (views::VoicePresetFile::applyText (reinterpret_cast<const char*> (data), size, targets).ok)
        views::VoicePresetFile::createXml (targets);
    return 0;
}
