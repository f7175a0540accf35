#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class HostedPluginEditor;

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::editor
{
/** The menu of the synth view's settings button: where plug-ins are searched for (the default
    folders, the user's own ones to remove, "Add scan path..."), and how hosted editors are shown
    ("pluginHostingMode"). Changed folders lead to the deep-scan question; a changed display mode
    gives the loaded synth a new editor at once. */
class ScanPathsMenu
{
public:
    static constexpr int addPathId = 100, removePathBaseId = 200, firstModeId = 301;

    /** What a choice needs of the window. */
    struct Actions
    {
        /** "Add scan path...": the folder chooser (whose answer asks for the deep scan itself). */
        std::function<void()> chooseFolder;
        /** Ask "Deep Scan?" and repaint the synth view. */
        std::function<void()> offerDeepScan;
        /** The loaded synth's editor again in the new display mode (nothing without a synth). */
        std::function<void()> reattachEditor;
    };

    ScanPathsMenu (prefs::Preferences& preferences, Actions actions);

    /** The menu as it stands now, for these default folders. */
    juce::PopupMenu build (const juce::Array<juce::File>& defaultFolders) const;
    /** Shows the menu at the synth view's settings button; the choice runs while `synthView` lives. */
    void show (HostedPluginEditor& synthView);
    /** Runs a chosen item; 0 and unknown ids do nothing. */
    void handleResult (int id);

    static juce::String modeName (int mode);

private:
    prefs::Preferences& preferences;
    Actions actions;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ScanPathsMenu)
};
} // namespace glimmerkey::editor
