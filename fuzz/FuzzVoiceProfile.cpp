// A voice profile file (".gvc", or an older ".xml") as the voice panel reads it, applied to an
// engine and a recorder as choosing it in the profile selector does, and written out again.
#include "support/FuzzJuce.h"

#include "voice/engine/VoiceEngineSettings.h"
#include "voice/profile/CalibrationStatus.h"
#include "voice/profile/VoiceProfileApplier.h"
#include "voice/profile/VoiceProfileStore.h"
#include "voice/recorder/InputRecorder.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey::voice;
    static VoiceEngineSettings engine;
    static InputRecorder recorder;
    VoiceProfile profile;
    juce::String error;
    if (! VoiceProfileStore::parseProfileText (reinterpret_cast<const char*> (data), size, profile, error))
        return 0;
    applyVoiceProfile (profile, engine, recorder);
    calibrationStatus (profile, false, {}, 0);
    profile.createXml();
    return 0;
}
