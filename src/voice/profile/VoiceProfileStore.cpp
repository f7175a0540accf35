/*
 * Maps profile names to files, moves profiles between those files and memory, and builds
 * ready-made profiles from a table. It holds no state of its own. Both readers fill a fresh record
 * and hand it over only after the XML has parsed, so the caller's record is untouched on failure.
 */
#include "voice/profile/VoiceProfileStore.h"

#include "platform/AppFolders.h"
#include "voice/profile/VoiceFileIO.h"

#include <algorithm>

namespace glimmerkey::voice
{
namespace
{
// One row of the built-in table. A row's id is its position plus 1, so reordering the rows changes
// what a selector id means.
struct TypicalVoice
{
    const char* name;
    float formants[VoiceProfile::vowelCount][2]; ///< (F1, F2) in Hz, OO OH AH EH EE
    float low, high;
};

// Published population averages: a reasonable start before the singer calibrates.
const TypicalVoice typicalVoices[VoiceProfileStore::typicalVoiceCount] = {
    { "Adult male", { { 300, 870 }, { 497, 910 }, { 730, 1090 }, { 530, 1840 }, { 270, 2290 } }, 38, 72 },
    { "Adult female", { { 370, 950 }, { 555, 1035 }, { 850, 1220 }, { 610, 2330 }, { 310, 2790 } }, 48, 84 },
    { "Deep male (bass)", { { 280, 800 }, { 460, 840 }, { 670, 1000 }, { 490, 1690 }, { 250, 2100 } }, 33, 64 },
    { "High female (soprano)", { { 400, 1030 }, { 600, 1120 }, { 920, 1320 }, { 660, 2520 }, { 335, 3020 } }, 53, 89 },
    { "Child", { { 430, 1170 }, { 600, 1410 }, { 1030, 1370 }, { 690, 2610 }, { 370, 3200 } }, 55, 86 },
};

const TypicalVoice& typicalRow (int id)
{
    // Ids are clamped before indexing: 0 gives the first row and 9 the last.
    return typicalVoices[std::clamp (id, 1, VoiceProfileStore::typicalVoiceCount) - 1];
}

// getChildFile follows parent steps and absolute paths, so a name with either separator is refused
// on every platform. Dots inside a name, as in "take..2", are allowed.
bool isPlainFileName (const juce::String& name)
{
    return name.isNotEmpty() && ! name.containsChar ('/') && ! name.containsChar ('\\') && name != "." && name != "..";
}
} // namespace

juce::File VoiceProfileStore::voicePresetFolder() { return platform::AppFolders::documentsSub ("Voice Presets"); }

juce::File VoiceProfileStore::voiceProfileFolder() { return platform::AppFolders::documentsSub ("Voice Profiles"); }

juce::File VoiceProfileStore::currentVoiceProfileFile() { return voicePresetFolder().getChildFile ("VoiceProfile.xml"); }

juce::File VoiceProfileStore::voiceProfileFile (const juce::String& name)
{
    if (! isPlainFileName (name))
        return {};
    const auto folder = voiceProfileFolder();
    const auto gvc = folder.getChildFile (name + ".gvc");
    if (gvc.existsAsFile())
        return gvc;
    const auto xml = folder.getChildFile (name + ".xml");
    // With neither file present the result is a path that does not exist yet, so callers have to
    // test existsAsFile before reading.
    return xml.existsAsFile() ? xml : gvc;
}

juce::StringArray VoiceProfileStore::listVoiceProfiles()
{
    const auto folder = voiceProfileFolder();
    juce::StringArray names;
    for (const char* pattern : { "*.gvc", "*.xml" })
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, pattern))
            names.addIfNotAlreadyThere (f.getFileNameWithoutExtension());
    // Two files "Alto.gvc" and "Alto.xml" have given one entry by now, matching voiceProfileFile,
    // which resolves that name to the ".gvc" file.
    names.removeEmptyStrings();
    names.sortNatural();
    return names;
}

juce::String VoiceProfileStore::legalProfileName (const juce::String& name)
{
    // The result can be empty, for instance when the name was only separators or spaces;
    // saveVoiceProfileAs tests for that.
    return juce::File::createLegalFileName (name).trim();
}

bool VoiceProfileStore::parseProfileText (const char* text, size_t size, VoiceProfile& out, juce::String& error)
{
    auto root = VoiceFileIO::parseXmlText (text, size, error);
    if (root == nullptr)
        return false;
    VoiceProfile read;
    // Reading over a fresh record means that anything the element leaves out keeps its default
    // instead of a value from the caller's earlier profile.
    read.fromXml (*root);
    out = std::move (read);
    return true;
}

bool VoiceProfileStore::readProfileFile (const juce::File& file, VoiceProfile& out, juce::String& error)
{
    auto root = VoiceFileIO::readXmlFile (file, error);
    if (root == nullptr)
        return false;
    VoiceProfile read;
    read.fromXml (*root);
    out = std::move (read);
    return true;
}

bool VoiceProfileStore::writeProfileFile (const juce::File& file, const VoiceProfile& profile)
{
    const auto root = profile.createXml();
    // The null test comes first because the element is dereferenced for the write.
    return root != nullptr && VoiceFileIO::writeXmlFile (file, *root);
}

VoiceProfile VoiceProfileStore::typicalVoice (int id)
{
    const auto& row = typicalRow (id);
    VoiceProfile p;
    p.name = row.name;
    for (size_t i = 0; i < (size_t) VoiceProfile::vowelCount; ++i)
    {
        p.vowels[i].f1 = row.formants[i][0];
        p.vowels[i].f2 = row.formants[i][1];
        // A vowel counts as measured only with at least one hold, so this lets the table's
        // formants set the axes and the vowel points. The timbre shapes keep 0 repetitions and
        // yield no templates.
        p.vowels[i].reps = 1;
    }
    p.pitchLoNote = row.low;
    p.pitchHiNote = row.high;
    return p;
}

juce::String VoiceProfileStore::typicalVoiceName (int id) { return typicalRow (id).name; }

// The comparison is exact, including case. Test for 0 before passing the result to typicalVoice,
// which would turn it into the first voice.
int VoiceProfileStore::typicalVoiceId (const juce::String& name)
{
    for (int id = 1; id <= typicalVoiceCount; ++id)
        if (name == typicalVoices[id - 1].name)
            return id;
    return 0;
}
} // namespace glimmerkey::voice
