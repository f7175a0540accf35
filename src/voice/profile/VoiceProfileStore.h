#pragma once

#include "voice/profile/VoiceProfile.h"

#include <juce_core/juce_core.h>

namespace glimmerkey::voice
{
/** Where voice profiles live and how they are read and written. Saved profiles are ".gvc" files
    (older ".xml" ones are read too) in "Voice Profiles" under the product's documents folder; the
    profile in use is "VoiceProfile.xml" in "Voice Presets". The five typical voices are built in and
    never stored as files, so no save can overwrite them: a saved profile of the same name is listed
    with the calibrated ones. Message thread only. */
struct VoiceProfileStore
{
    static constexpr int typicalVoiceCount = 5;

    /** "Voice Presets" (also the home of the current profile), created when missing. */
    static juce::File voicePresetFolder();
    /** "Voice Profiles", created when missing. */
    static juce::File voiceProfileFolder();
    static juce::File currentVoiceProfileFile();

    /** The profile's ".gvc" file when it exists, else its ".xml" file when that exists, else the
        ".gvc" path. A name that is not a plain file name (a path separator, "." or "..") gives no
        file: a name read from a file never reaches outside the folder. */
    static juce::File voiceProfileFile (const juce::String& name);
    /** The names of the "*.gvc" and then "*.xml" files of the folder, each once, in natural order
        without regard to case. */
    static juce::StringArray listVoiceProfiles();
    /** A name made a legal file name: `"#@,;:<>*^|?\/` removed, at most 128 characters (keeping
        an extension that starts within the last 12), white space trimmed. */
    static juce::String legalProfileName (const juce::String& name);

    /** Reads a profile file over a fresh record; false with `error` set when the file cannot be
        read or holds no element (the root's tag is not looked at). */
    static bool readProfileFile (const juce::File& file, VoiceProfile& out, juce::String& error);
    /** The same for a document in memory. */
    static bool parseProfileText (const char* text, size_t size, VoiceProfile& out, juce::String& error);
    static bool writeProfileFile (const juce::File& file, const VoiceProfile& profile);

    /** The typical voice of a selector id: 1 "Adult male" .. 5 "Child" (ids above 5 give "Child",
        below 1 "Adult male"), with the table's formants (one hold each) and pitch range. */
    static VoiceProfile typicalVoice (int id);
    static juce::String typicalVoiceName (int id);
    /** The id of the typical voice of that exact name, 0 for any other name. */
    static int typicalVoiceId (const juce::String& name);
};
} // namespace glimmerkey::voice
