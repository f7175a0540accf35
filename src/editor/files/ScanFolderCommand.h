#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HostedPluginEditor;

namespace glimmerkey::platform
{
class FileChooserPresenter;
}

namespace glimmerkey::prefs
{
class Preferences;
}

namespace glimmerkey::editor
{
/** "Add scan path...": asks for a folder, remembers it in "customScanPaths" and offers a deep scan
    of the plug-in folders at once, so a synth installed in an unusual place can be found. */
class ScanFolderCommand
{
public:
    ScanFolderCommand (prefs::Preferences& preferences, platform::FileChooserPresenter& choosers, HostedPluginEditor& synthView);

    /** Opens the folder chooser "Select plugin scan directory"; its answer goes to `folderChosen`
        while the synth view still exists. */
    void chooseFolder();

    /** The chooser's completion. A cancel or anything but an existing folder changes nothing and
        offers nothing; a folder already listed is not added twice but the deep scan is still
        offered. Linux paths are case-sensitive, so folders that differ only in case are both kept. */
    static void folderChosen (prefs::Preferences& preferences, juce::Component::SafePointer<HostedPluginEditor> synthView,
                              const juce::File& chosen);

private:
    prefs::Preferences& preferences;
    platform::FileChooserPresenter& choosers;
    HostedPluginEditor& synthView;
};
} // namespace glimmerkey::editor
