/*
 * Reads and writes colour themes as small JSON files in one folder and keeps the loaded ones in a
 * list. reload() empties the list and scans the folder, and each file that yields a name becomes
 * an entry. saveCurrent() turns the store's current theme into a new file and entry, while apply()
 * copies an entry back into the store's custom theme. Callers name an entry by its index, which
 * holds only until the list is reloaded or an entry is removed.
 */
#include "prefs/SavedThemeList.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/OutsideJson.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::prefs
{
namespace
{
// Theme files are a few hundred bytes; a large file is not one of them.
constexpr juce::int64 maxThemeFileBytes = 256 * 1024;

juce::uint32 readColour (const juce::var& value, juce::uint32 fallback)
{
    if (value.isString())
        return static_cast<juce::uint32> (value.toString().getHexValue32()); // skips non-hex characters
    // Only the low 32 bits count, so a colour stored as a signed number still fits: -1 becomes
    // 0xffffffff.
    if (value.isInt() || value.isInt64())
        return static_cast<juce::uint32> (static_cast<juce::uint64> (static_cast<juce::int64> (value)) & 0xffffffffu);
    return fallback;
}
} // namespace

juce::File themeFolder()
{
    return platform::AppFolders::userData().getChildFile ("Themes");
}

juce::String themeColourText (juce::uint32 argb)
{
    // Widening from the unsigned value keeps it positive, so 0xff102030 gives "ff102030" without
    // sign digits in front.
    return juce::String::toHexString (static_cast<juce::int64> (argb));
}

juce::String themeFileStem (const juce::String& name)
{
    juce::String stem;
    for (auto c : name)
    {
        // Spaces and characters that are not allowed in file names become '_', and what is then
        // still outside the ASCII set is dropped: "Blå/Sea 2" gives "Bl_Sea_2".
        if (juce::String (" /\\:*?\"<>|").containsChar (c))
            c = '_';
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            stem += juce::String::charToString (c);
    }
    return stem.isEmpty() ? juce::String ("theme") : stem;
}

SavedTheme readThemeFile (const juce::File& file)
{
    SavedTheme saved;
    saved.file = file;
    // The empty name marks a failed read; each early return below leaves it so.
    saved.theme.name = {};

    if (! file.existsAsFile() || file.getSize() > maxThemeFileBytes)
        return saved;

    juce::var json;
    if (platform::OutsideJson::parseFile (file, maxThemeFileBytes, json).failed())
        return saved;

    auto* object = json.getDynamicObject();
    const auto property = [object] (const char* key) -> juce::var
    { return object != nullptr ? object->getProperty (key) : juce::var(); };

    // When the JSON is a list or a plain value there is no object, and the file name serves as the
    // name.
    saved.theme.name = object != nullptr && object->hasProperty ("name") ? property ("name").toString()
                                                                         : file.getFileNameWithoutExtension();
    saved.createdDate = property ("createdDate").toString();

    const Theme defaults; // the Custom skin's built-in colours, optional colours unset
    for (int i = 0; i < Theme::numColours; ++i)
        saved.theme.colourAt (i) = readColour (property (Theme::colourName (i)), defaults.colourAt (i));
    return saved;
}

bool writeThemeFile (const SavedTheme& saved, juce::String* problem)
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    object->setProperty ("name", saved.theme.name);
    object->setProperty ("version", 1);
    for (int i = 0; i < Theme::numColours; ++i)
        object->setProperty (Theme::colourName (i), themeColourText (saved.theme.colourAt (i)));
    object->setProperty ("createdDate", saved.createdDate);

    return platform::AtomicFileWriter::writeText (saved.file, juce::JSON::toString (juce::var (object.get()), true), problem);
}

SavedThemeList& SavedThemeList::shared()
{
    static SavedThemeList list;
    return list;
}

void SavedThemeList::reload()
{
    // scanFolder() only appends, so without this a second reload would list everything twice.
    themes.clear();
    const auto folder = themeFolder();
    folder.createDirectory();
    scanFolder (folder);
}

void SavedThemeList::scanFolder (const juce::File& folder)
{
    // Natural comparison puts "dark2" before "dark10".
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.gkytheme");
    // Listings come back unsorted on Linux; the list shows them by file name.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFileName().compareNatural (b.getFileName()) < 0; });

    for (const auto& file : files)
        if (auto saved = readThemeFile (file); saved.theme.name.isNotEmpty())
            themes.push_back (std::move (saved));
}

juce::String SavedThemeList::saveCurrent (const juce::String& name, const ThemeStore& store)
{
    const auto folder = themeFolder();
    folder.createDirectory();

    SavedTheme saved;
    saved.theme = store.currentTheme();
    saved.theme.name = name;
    saved.createdDate = juce::Time::getCurrentTime().toISO8601 (true);

    const auto stem = themeFileStem (name);
    auto file = folder.getChildFile (stem + ".gkytheme");
    // If "dark.gkytheme" is taken, "dark_2" is tried, then "dark_3"; the name inside the file
    // stays as given, so two entries may share it.
    for (int n = 2; file.exists(); ++n)
        file = folder.getChildFile (stem + "_" + juce::String (n) + ".gkytheme");
    saved.file = file;

    // A theme that is not on the disk is not listed: it would be gone at the next start.
    juce::String problem;
    if (! writeThemeFile (saved, &problem))
        return problem.isNotEmpty() ? problem : juce::String ("the file could not be written");
    themes.push_back (std::move (saved));
    return {};
}

void SavedThemeList::apply (int index, ThemeStore& store)
{
    if (! juce::isPositiveAndBelow (index, static_cast<int> (themes.size())))
        return;

    // Starting from the store's own custom theme keeps whatever it holds besides the name and the
    // indexed colours.
    auto custom = store.customTheme();
    const auto& source = themes[(size_t) index].theme;
    custom.name = source.name;
    for (int i = 0; i < Theme::numColours; ++i)
        custom.colourAt (i) = source.colourAt (i);
    store.setCustomTheme (custom);
    store.setCurrentIndex (ThemeStore::customThemeIndex);
}

void SavedThemeList::remove (int index)
{
    if (! juce::isPositiveAndBelow (index, static_cast<int> (themes.size())))
        return;
    // This reference points into the entry, so the file must be dealt with before the erase
    // destroys it.
    const auto& file = themes[(size_t) index].file;
    if (file.existsAsFile())
        file.deleteFile();
    themes.erase (themes.begin() + index);
}
} // namespace glimmerkey::prefs
