/*
 * Keeps the user's settings in memory, loads them once from settings.json and rewrites the whole
 * file on a save. The first instance() call runs startUp(), which loads the file and makes a
 * session id when there is none. load() passes the parsed JSON to SettingsKeys for the plain
 * values and to ShortcutRegistry for the overrides, and writeFile() gathers both again. When the
 * old file was unreadable, load() only sets a flag, and the next writeFile() moves that file aside
 * before it writes. One mutex covers the write and the handing over of problem texts.
 */
#include "prefs/Preferences.h"

#include "platform/AppFolders.h"
#include "platform/AtomicFileWriter.h"
#include "platform/OutsideJson.h"
#include "prefs/SettingsKeys.h"
#include "prefs/ShortcutRegistry.h"

#include <utility>

namespace glimmerkey::prefs
{
namespace
{
// A settings file is a few kilobytes; anything far larger is not ours and is not parsed.
constexpr juce::int64 maxSettingsFileBytes = 8 * 1024 * 1024;

/** The folder of a chosen file: the file itself when it is a folder, else its parent. */
juce::String folderOf (const juce::File& chosen)
{
    return (chosen.isDirectory() ? chosen : chosen.getParentDirectory()).getFullPathName();
}

juce::File existingFolder (const juce::String& path)
{
    // JUCE expects an absolute path in the File constructor, so the text is tested before a File
    // is made from it. An empty File stands for no usable folder.
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        return juce::File (path);
    return {};
}

/** The user's documents folder (the product's documents folder lives inside it). */
juce::File userDocuments()
{
    return platform::AppFolders::documents().getParentDirectory();
}
} // namespace

Preferences& Preferences::storage()
{
    static Preferences store;
    return store;
}

std::once_flag& Preferences::startUpFlag()
{
    static std::once_flag flag;
    return flag;
}

Preferences& Preferences::instance()
{
    auto& store = storage();
    // Threads that arrive during the first call wait here until the load is done, so none sees
    // half-loaded settings. Nothing reached from startUp() may call instance(), because entering
    // call_once again with the same flag would deadlock.
    std::call_once (startUpFlag(), [&store] { store.startUp(); });
    return store;
}

void Preferences::resetForTesting()
{
    auto& store = storage();
    std::call_once (startUpFlag(), [] {}); // a later instance() must not load a second time
    // load() returns before it reaches the registry when the file is missing or does not parse, so
    // old overrides would survive without this reset.
    ShortcutRegistry::instance().resetForTesting();
    static_cast<SettingsValues&> (store) = SettingsValues {};
    store.unreadableFilePending = false;
    store.settingsProblem.clear();
    store.startUp();
}

void Preferences::startUp()
{
    load();

    if (sessionId.isEmpty())
    {
        sessionId = juce::Uuid().toString();
        // Saved at once so that the next start finds the same id. After a failed load this can be
        // the save that moves the bad file aside.
        save();
    }
}

juce::File Preferences::appDataFolder()
{
    return platform::AppFolders::userData();
}

juce::File Preferences::settingsFile()
{
    return appDataFolder().getChildFile ("settings.json");
}

void Preferences::load()
{
    const auto file = settingsFile();
    if (! file.existsAsFile())
    {
        // SettingsKeys::read does not run on this path, so members keep their built-in defaults
        // and its rules for absent keys do not apply.
        firstRun = true;
        return;
    }

    juce::var root;
    const auto size = file.getSize();
    const auto parsed = size <= maxSettingsFileBytes ? platform::OutsideJson::parseFile (file, maxSettingsFileBytes, root)
                                                     : juce::Result::fail ("settings file too large");
    if (parsed.failed())
    {
        // Keep the defaults for this run; the file is moved aside before the first save so
        // nothing the user set is lost without a trace.
        unreadableFilePending = true;
        juce::Logger::writeToLog ("Glimmerkey: settings.json could not be read (" + parsed.getErrorMessage()
                                  + "); using defaults");
        settingsProblem = "settings.json could not be read, so every setting is back to its default. "
                          "The old file is kept beside the new one.";
        return;
    }

    if (const auto wrongTypes = SettingsKeys::read (*this, root); ! wrongTypes.isEmpty())
    {
        // The values are gone from this run; the file keeps them aside before the first save.
        unreadableFilePending = true;
        // At most five keys are named: seven wrong ones give the first five and then "and 2 more".
        const auto keys = wrongTypes.size() > 5 ? wrongTypes.joinIntoString (", ", 0, 5) + " and "
                                                      + juce::String (wrongTypes.size() - 5) + " more"
                                                : wrongTypes.joinIntoString (", ");
        settingsProblem = "settings.json held values of the wrong kind for " + keys
                          + ", so they are back to their defaults. The old file is kept beside the new one.";
        juce::Logger::writeToLog ("Glimmerkey: " + settingsProblem);
    }

    if (auto* object = root.getDynamicObject())
    {
        auto& registry = ShortcutRegistry::instance();
        registry.loadBindings (object->getProperty ("shortcuts"));
        registry.loadModifiers (object->getProperty ("modifiers"));
    }
}

bool Preferences::keepUnreadableFileAside (const juce::File& file)
{
    if (! file.existsAsFile())
        return true;

    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    auto backup = file.getSiblingFile (file.getFileName() + ".bad-" + stamp);
    // The stamp counts whole seconds, so a second backup within the same second gets "-2" and a
    // third "-3".
    for (int n = 2; backup.exists(); ++n)
        backup = file.getSiblingFile (file.getFileName() + ".bad-" + stamp + "-" + juce::String (n));

    if (file.moveFileTo (backup))
        return true;

    juce::Logger::writeToLog ("Glimmerkey: could not keep the unreadable settings.json as "
                              + backup.getFullPathName() + "; it is left in place");
    return false;
}

juce::String Preferences::takeSettingsProblem()
{
    const std::lock_guard<std::mutex> lock (saveLock);
    return std::exchange (settingsProblem, {});
}

juce::String Preferences::takeSaveProblem()
{
    const std::lock_guard<std::mutex> lock (saveLock);
    // Taking the text under the lock also clears it, so of several windows that ask only one shows
    // it, and a save on another thread cannot change it midway.
    return std::exchange (saveProblem, {});
}

void Preferences::addListener (Listener* listener)
{
    listeners.add (listener);
}

void Preferences::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void Preferences::save()
{
    // writeFile() has released the mutex when the listeners run, so they may take a problem text
    // without a deadlock. They are called after a failed write too, because the setting has
    // changed in memory.
    writeFile();
    listeners.call ([] (Listener& l) { l.preferencesSaved(); });
}

juce::String Preferences::writeFile()
{
    const std::lock_guard<std::mutex> lock (saveLock);

    const auto file = settingsFile();
    if (unreadableFilePending)
    {
        // Returning here leaves the flag set, so nothing overwrites the old file and each later
        // save tries the move again.
        if (! keepUnreadableFileAside (file))
        {
            if (! std::exchange (saveFailing, true))
                saveProblem = "the settings file that could not be read could not be kept aside";
            return saveProblem;
        }
        unreadableFilePending = false;
    }

    // The object is built anew, so a key of the old file that neither the table nor the registry
    // writes is dropped by a save.
    auto object = SettingsKeys::write (*this);
    const auto& registry = ShortcutRegistry::instance();
    if (const auto shortcuts = registry.bindingsToStore(); ! shortcuts.isVoid())
        object->setProperty ("shortcuts", shortcuts);
    if (const auto modifiers = registry.modifiersToStore(); ! modifiers.isVoid())
        object->setProperty ("modifiers", modifiers);

    const auto text = juce::JSON::toString (juce::var (object.get()), true, 15);
    juce::String problem;
    if (! platform::AtomicFileWriter::writeText (file, text, &problem))
    {
        if (problem.isEmpty())
            problem = "the file could not be written";
        // Told once for a run of failing saves (every change saves).
        if (! std::exchange (saveFailing, true))
            saveProblem = problem;
        return problem;
    }
    saveFailing = false;
    saveProblem = {};
    return {};
}

int Preferences::uiScalePercent() const
{
    // As a plug-in, a scale set for plug-ins wins, then a chosen general scale capped to what
    // fits, then the suggested one. With uiScalePlugin at -1, uiScaleChosen true, uiScale 150 and
    // fitScalePercent 120 the result is 120.
    int percent = uiScale;
    if (runningAsPlugin)
    {
        if (uiScalePlugin >= 0)
            percent = uiScalePlugin;
        else if (uiScaleChosen)
            percent = juce::jmin (fitScalePercent, uiScale);
        else
            percent = suggestedScalePercent;
    }
    return juce::jlimit (75, 200, percent);
}

float Preferences::uiScaleFactor() const
{
    return static_cast<float> (uiScalePercent()) / 100.0f;
}

juce::File Preferences::autosavesFolder() const
{
    return appDataFolder().getChildFile ("Autosaves");
}

juce::File Preferences::sketchesFolder() const
{
    if (auto folder = existingFolder (lastBrowseDirectory); folder != juce::File())
        return folder;
    return userDocuments();
}

juce::File Preferences::lastSketchFolder() const
{
    if (auto folder = existingFolder (lastSketchDirectory); folder != juce::File())
        return folder;

    const auto sketches = platform::AppFolders::documents().getChildFile ("Sketches");
    sketches.createDirectory();
    if (sketches.isDirectory())
        return sketches;
    return userDocuments();
}

void Preferences::setLastSketchDirectory (const juce::File& chosen)
{
    lastSketchDirectory = folderOf (chosen);
    save();
}

void Preferences::setLastBrowseDirectory (const juce::File& chosen)
{
    lastBrowseDirectory = folderOf (chosen);
    save();
}

void Preferences::setAssignWidthSource (int source)
{
    // The key table has no row for this member, so save() stores nothing of it but still tells the
    // listeners.
    assignWidthSource = juce::jlimit (0, 3, source);
    save();
}

void Preferences::setClapNoteExpressions (bool enabled)
{
    clapNoteExpressions = enabled;
    save();
}

void Preferences::setHeaderScopeShown (bool shown)
{
    headerScopeShown = shown;
    save();
}

float currentUiScale()
{
    return Preferences::instance().uiScaleFactor();
}

juce::File appDataFolder()
{
    return Preferences::appDataFolder();
}

juce::File settingsFile()
{
    return Preferences::settingsFile();
}
} // namespace glimmerkey::prefs
