/*
 * Keeps one profile in memory and ties its changes to two follow-ups: pushing it to the engine and
 * the recorder, and writing the current-profile file. Loads read into a local record first, so a
 * failed read leaves the profile as it was. The engine and the recorder are held by reference and
 * must outlive the service.
 */
#include "voice/profile/VoiceProfileService.h"

#include "voice/profile/VoiceProfileApplier.h"
#include "voice/profile/VoiceProfileStore.h"

namespace glimmerkey::voice
{
VoiceProfileService::VoiceProfileService (VoiceEngineSettings& engineSettings, VoiceInputControls& inputRecorder)
    : engine (engineSettings), recorder (inputRecorder)
{
}

// The namespace is spelled out because the member of the same name hides the free function.
void VoiceProfileService::applyVoiceProfile() { voice::applyVoiceProfile (profile, engine, recorder); }

bool VoiceProfileService::saveCurrentVoiceProfile()
{
    return VoiceProfileStore::writeProfileFile (VoiceProfileStore::currentVoiceProfileFile(), profile);
}

void VoiceProfileService::loadCurrentVoiceProfile()
{
    VoiceProfile read;
    juce::String why;
    if (! VoiceProfileStore::readProfileFile (VoiceProfileStore::currentVoiceProfileFile(), read, why))
        return;
    profile = std::move (read);
    profile.name = profile.name.trim();
    // Testing for the file first keeps an ordinary absence from setting the error text. A chosen
    // typical voice with no saved file of its name is such a case: what was just read is applied
    // instead.
    if (profile.name.isNotEmpty() && VoiceProfileStore::voiceProfileFile (profile.name).existsAsFile()
        && loadVoiceProfile (profile.name))
        return;
    applyVoiceProfile();
}

bool VoiceProfileService::loadVoiceProfile (const juce::String& name)
{
    const auto file = VoiceProfileStore::voiceProfileFile (name);
    if (file == juce::File() || ! file.existsAsFile())
    {
        error = "No saved profile named " + name + ".";
        return false;
    }
    VoiceProfile read;
    if (! VoiceProfileStore::readProfileFile (file, read, error))
        return false;
    // The name may refer to profile.name itself, as it does at start-up, so it is used before the
    // profile is replaced.
    if (read.name.isEmpty())
        read.name = name;
    profile = std::move (read);
    error = {};
    applyVoiceProfile();
    saveCurrentVoiceProfile();
    return true;
}

bool VoiceProfileService::saveVoiceProfileAs (const juce::String& name)
{
    const auto legal = VoiceProfileStore::legalProfileName (name);
    // Names of dots alone are refused because voiceProfileFile gives no file for them, so they
    // could not be loaded again.
    if (legal.isEmpty() || legal == "." || legal == "..")
    {
        error = "The name is empty once made a file name.";
        return false;
    }
    const auto folder = VoiceProfileStore::voiceProfileFolder();
    const auto previousName = profile.name;
    profile.name = legal;
    if (! VoiceProfileStore::writeProfileFile (folder.getChildFile (legal + ".gvc"), profile))
    {
        // A profile that was not written keeps the name it had, so nothing claims a file that
        // does not exist.
        profile.name = previousName;
        error = "Could not write " + legal + ".gvc in " + folder.getFullPathName() + ".";
        return false;
    }
    // The older file goes only after the new one is written; otherwise a failed write could cost
    // the only copy.
    const auto older = folder.getChildFile (legal + ".xml");
    if (older.existsAsFile())
        older.deleteFile();
    error = {};
    saveCurrentVoiceProfile();
    return true;
}

bool VoiceProfileService::deleteVoiceProfile (const juce::String& name)
{
    const auto file = VoiceProfileStore::voiceProfileFile (name);
    return file != juce::File() && file.existsAsFile() && file.deleteFile();
}

void VoiceProfileService::selectTypicalVoice (int id)
{
    // Typical voices carry no chain, so applying one leaves the engine's gates alone.
    profile = VoiceProfileStore::typicalVoice (id);
    applyVoiceProfile();
    saveCurrentVoiceProfile();
}

void VoiceProfileService::resetVoiceProfile()
{
    profile = VoiceProfile();
    applyVoiceProfile();
    saveCurrentVoiceProfile();
}
} // namespace glimmerkey::voice
