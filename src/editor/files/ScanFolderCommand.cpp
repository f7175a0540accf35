/*
 * Asks for a folder and adds it to the stored scan paths, then has the synth view offer a deep
 * scan. The chooser answers later, so its callback captures the preferences and a weak view
 * pointer instead of this object, and folderChosen is static for the same reason.
 */
#include "editor/files/ScanFolderCommand.h"

#include "platform/FileChooserPresenter.h"
#include "prefs/Preferences.h"
#include "views/synth/HostedPluginEditor.h"

#include <algorithm>

namespace glimmerkey::editor
{
ScanFolderCommand::ScanFolderCommand (prefs::Preferences& p, platform::FileChooserPresenter& c, HostedPluginEditor& view)
    : preferences (p), choosers (c), synthView (view)
{
}

void ScanFolderCommand::chooseFolder()
{
    platform::FileChooserPresenter::Request request;
    request.title = "Select plugin scan directory";
    request.startingPoint = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
    request.forFolders = true;
    // The preferences outlive every window; the synth view goes with the window, so only a weak
    // reference to it waits for the answer.
    choosers.chooseFile (request, [prefs = &preferences, view = juce::Component::SafePointer<HostedPluginEditor> (&synthView)] (
                                      const juce::File& chosen) { folderChosen (*prefs, view, chosen); });
}

void ScanFolderCommand::folderChosen (prefs::Preferences& preferences, juce::Component::SafePointer<HostedPluginEditor> view,
                                      const juce::File& chosen)
{
    // A folder picked after the view has gone is not stored either.
    if (view == nullptr || chosen == juce::File() || ! chosen.isDirectory())
        return;

    auto& paths = preferences.customScanPaths;
    // Compared as files, so "/opt/synths/" matches "/opt/synths". Entries that aren't absolute are
    // passed over, since juce::File expects a full path.
    const bool listed = std::any_of (paths.begin(), paths.end(), [&chosen] (const juce::String& path) {
        return juce::File::isAbsolutePath (path) && juce::File (path) == chosen;
    });
    if (! listed)
    {
        // Stored and saved before the question below, so a scan that is accepted finds the folder
        // already listed.
        paths.add (chosen.getFullPathName());
        preferences.save();
    }
    view->confirmDeepScan();
    view->repaint();
}
} // namespace glimmerkey::editor
