#pragma once

#include "voice/profile/VoiceProfile.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::voice
{
struct VoiceEngineSettings;
class VoiceInputControls;

/** The singer's current voice profile, as the window keeps it for as long as it lives, with the
    operations on it: apply it to the engine and the analysis, keep it as the current profile
    ("VoiceProfile.xml") after every change, pick a typical voice, load, save and delete named
    profiles. Message thread only. */
class VoiceProfileService
{
public:
    VoiceProfileService (VoiceEngineSettings& engineSettings, VoiceInputControls& inputRecorder);

    /** The profile itself; who changes it calls applyVoiceProfile and saveCurrentVoiceProfile. */
    VoiceProfile profile;

    /** Pushes the profile into the engine and the recorder (see deriveProfileSettings). */
    void applyVoiceProfile();
    /** Writes the profile to "VoiceProfile.xml" in Voice Presets; false when the write failed. */
    bool saveCurrentVoiceProfile();
    /** Start-up: reads the current profile and loads the named profile it refers to when that
        exists, else applies what it read. A missing or unreadable file applies nothing. */
    void loadCurrentVoiceProfile();

    /** Reads a named profile (.gvc before .xml), applies it and keeps it as the current one; an
        unnamed file takes `name`. False, with nothing changed, when it cannot be read. */
    bool loadVoiceProfile (const juce::String& name);
    /** Saves the profile under its legal file name as ".gvc" in Voice Profiles (an ".xml" file of the
        same name is removed) and keeps it as the current profile. False when the name is empty once
        made legal or the write fails; the profile then keeps its old name. */
    bool saveVoiceProfileAs (const juce::String& name);
    /** Deletes the named profile's file; false when there is none or it could not be deleted. */
    bool deleteVoiceProfile (const juce::String& name);
    /** Replaces the profile with a typical voice (selector id 1..5), applies and keeps it. */
    void selectTypicalVoice (int id);
    /** Back to a first-run profile, applied and kept. */
    void resetVoiceProfile();

    /** Why the last load or save failed (empty after a success). */
    const juce::String& lastError() const noexcept { return error; }

private:
    VoiceEngineSettings& engine;
    VoiceInputControls& recorder;
    juce::String error;
};
} // namespace glimmerkey::voice
