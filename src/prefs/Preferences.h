#pragma once

#include "prefs/SettingsValues.h"

#include <mutex>

namespace glimmerkey::prefs
{
/** The process-wide store of the user's settings, mirrored in settings.json.

    Every persisted setting is a public member named after its key in the file. Views read the
    members directly; a view that changes one writes the member and calls save() at once, so the
    file always mirrors the store. The store is created and loaded on the first instance() call
    and shared by every plug-in instance in the process. */
class Preferences : public SettingsValues
{
public:
    /** The store, created (defaults, then the file, then a session id) on the first call. */
    static Preferences& instance();
    /** A store of its own holding the defaults (nothing is read), for a part under test; the
        window's parts use the process's one through their services. Its save() still writes the
        one settings file. */
    Preferences() = default;

    /** Writes every persisted member and the shortcut overrides to settings.json, then tells the
        listeners. */
    void save();

    /** Hears of every save: a view that changes a setting saves at once, so this is where a
        change becomes known to the parts that follow the setting. */
    struct Listener
    {
        virtual ~Listener() = default;
        /** Called on the thread that saved, after the file was written. */
        virtual void preferencesSaved() = 0;
    };
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Effective UI scale in percent (75..200) and as a factor (0.75..2.0). */
    int uiScalePercent() const;
    float uiScaleFactor() const;

    /** "Autosaves" beside settings.json (not created here). */
    juce::File autosavesFolder() const;

    /** Where export and import choosers start: the last browsed folder, else the documents folder. */
    juce::File sketchesFolder() const;

    /** Where the sketch choosers start: the last sketch folder, else Documents/Glimmerkey/Sketches
        (created on the spot), else the documents folder. */
    juce::File lastSketchFolder() const;

    /** Store the folder of a chosen file (the file itself when it is a folder), then save. */
    void setLastSketchDirectory (const juce::File& chosen);
    void setLastBrowseDirectory (const juce::File& chosen);

    /** What was wrong with settings.json when it was loaded (it did not parse, or keys held values
        of the wrong kind, which took their defaults), for the window to say once: empty when
        nothing was, or when it was taken already. The file itself is kept beside the new one
        (settings.json.bad-<time>) before the first save replaces it. */
    juce::String takeSettingsProblem();

    /** Why the last saves of settings.json failed (a full or read-only disk), for the window to say
        once until a save succeeds again: empty when the last save was written, or when it was
        taken already. The settings themselves stay as they are in memory. */
    juce::String takeSaveProblem();

    /** Clamps to 0..3 and saves (the value itself lives only in memory and the plug-in state). */
    void setAssignWidthSource (int source);
    void setClapNoteExpressions (bool enabled);
    void setHeaderScopeShown (bool shown);

    /** Back to a fresh process: defaults, the shortcut registry reset, then the normal first-use
        load from the current settings file. Tests point AppFolders at a temporary root first. */
    static void resetForTesting();


    /** The settings file: settings.json in the per-user data folder (created when missing). */
    static juce::File settingsFile();

    /** The per-user data folder that holds settings.json, caches, logs and user folders. */
    static juce::File appDataFolder();

private:
    static Preferences& storage();
    static std::once_flag& startUpFlag();

    void startUp();
    void load();
    /** Writes settings.json; why it could not, or empty. */
    juce::String writeFile();
    bool keepUnreadableFileAside (const juce::File& file);

    // Set when the file on disk did not parse: it is kept aside before the first save replaces it.
    bool unreadableFilePending = false;
    juce::String settingsProblem;
    juce::String saveProblem;
    bool saveFailing = false; ///< the last save failed (its problem is told once)
    std::mutex saveLock;
    juce::ListenerList<Listener, juce::Array<Listener*, juce::CriticalSection>> listeners;
};

/** The effective UI scale factor (0.75..2.0) by which every view multiplies sizes and fonts. */
float currentUiScale();

/** The per-user data folder ("Glimmerkey" in the user's application-data folder). */
juce::File appDataFolder();

/** settings.json in appDataFolder() (the folder is created when missing). */
juce::File settingsFile();
} // namespace glimmerkey::prefs
