#include "instruments/SoundFontPlayer.h"

namespace
{
/** Counts the preset headers of a RIFF "sfbk" file (the terminal record excluded); -1 when the
    file is not one. Only the chunk headers are read. */
int countSoundFontPresets (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return -1;

    char id[4] {};
    if (in.read (id, 4) != 4 || std::memcmp (id, "RIFF", 4) != 0)
        return -1;
    in.readInt();
    if (in.read (id, 4) != 4 || std::memcmp (id, "sfbk", 4) != 0)
        return -1;

    // The preset headers ("phdr", 38 bytes each) sit in the "pdta" list.
    while (! in.isExhausted())
    {
        if (in.read (id, 4) != 4)
            return -1;
        const auto size = (juce::int64) (juce::uint32) in.readInt();
        if (std::memcmp (id, "LIST", 4) == 0)
        {
            char listType[4] {};
            if (in.read (listType, 4) != 4)
                return -1;
            if (std::memcmp (listType, "pdta", 4) != 0)
                in.skipNextBytes (size - 4 + (size & 1));
            continue;
        }
        if (std::memcmp (id, "phdr", 4) == 0)
            return size >= 38 * 2 && size % 38 == 0 ? (int) (size / 38) - 1 : -1;
        in.skipNextBytes (size + (size & 1));
    }
    return -1;
}
} // namespace

bool SoundFontPlayer::loadFile (const juce::File& fontFile)
{
    const int presets = fontFile.existsAsFile() ? countSoundFontPresets (fontFile) : -1;
    if (presets <= 0)
        return false;
    loaded = true;
    numPresets = presets;
    loadedPath = fontFile.getFullPathName();
    settingsDirty = true;
    return true;
}

void SoundFontPlayer::unload()
{
    loaded = false;
    numPresets = 0;
    loadedPath.clear();
}

void SoundFontPlayer::selectPreset (int index)
{
    index = juce::jmax (0, index);
    if (loaded)
        index = juce::jlimit (0, juce::jmax (0, numPresets - 1), index);
    presetIndex = index;
    settingsDirty = true;
}
