/*
 * Builds a popup menu from the current preferences and turns the chosen id back into a change.
 * Item ids are the link between build and handleResult, so both must use the same bases. Changes
 * to paths or mode are saved before the matching action runs, and the actions themselves come from
 * the owner.
 */
#include "editor/files/ScanPathsMenu.h"

#include "editor/deferred/MemoryRefusal.h"
#include "hosting/scanner/ScanFolders.h"
#include "prefs/Preferences.h"
#include "views/synth/HostedPluginEditor.h"
#include "uikit/MenuPlacement.h"

namespace glimmerkey::editor
{
ScanPathsMenu::ScanPathsMenu (prefs::Preferences& p, Actions a) : preferences (p), actions (std::move (a))
{
}

juce::String ScanPathsMenu::modeName (int mode)
{
    // A value other than 1 or 2 is named "Auto".
    return mode == 1 ? "Embedded" : mode == 2 ? "Native Window" : "Auto";
}

juce::PopupMenu ScanPathsMenu::build (const juce::Array<juce::File>& defaults) const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Plugin Scan Paths");
    // The default folders are disabled items, shown for information; they can't be removed here.
    for (const auto& folder : defaults)
        menu.addItem (-1, folder.getFullPathName() + "  (default)", false);
    for (int i = 0; i < preferences.customScanPaths.size(); ++i)
    {
        juce::PopupMenu folder;
        // The id carries the list position: the entry at index 3 gets 203, and handleResult takes
        // 200 off again.
        folder.addItem (removePathBaseId + i, "Remove this path");
        menu.addSubMenu (preferences.customScanPaths[i], folder);
    }
    menu.addSeparator();
    menu.addItem (addPathId, "Add scan path...");
    menu.addSeparator();
    menu.addSectionHeader ("Plugin Display Mode");
    const int mode = preferences.pluginHostingMode;
    juce::PopupMenu modes;
    modes.addItem (firstModeId, "Auto (recommended)", true, mode == 0);
    modes.addItem (firstModeId + 1, "Embedded", true, mode == 1);
    modes.addItem (firstModeId + 2, "Native Window", true, mode == 2);
    modes.addSeparator();
    modes.addItem (-1, "Auto: detects per-plugin (default)", false);
    modes.addItem (-1, "Embedded: fixes black-screen plugins", false);
    modes.addItem (-1, "Native Window: fixes crashing plugins", false);
    menu.addSubMenu ("Plugin Display Mode:  " + modeName (mode), modes);
    return menu;
}

void ScanPathsMenu::show (HostedPluginEditor& synthView)
{
    auto& button = synthView.getScanPathsButton();
    // The menu answers after this method has returned, when this object or the view may be gone,
    // so both are held weakly and tested.
    juce::WeakReference<ScanPathsMenu> self (this);
    juce::Component::SafePointer<HostedPluginEditor> view (&synthView);
    auto menu = build (hosting::ScanFolders::defaults());
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, button),
                        [self, view] (int id) {
                            if (auto* menu = self.get(); menu != nullptr && view != nullptr)
                                outOfMemory::refusing (*view, [&] { menu->handleResult (id); });
                        });
}

void ScanPathsMenu::handleResult (int id)
{
    // An action the owner left empty is skipped.
    const auto fire = [] (const std::function<void()>& f) {
        if (f)
            f();
    };
    if (id == addPathId)
        fire (actions.chooseFolder);
    else if (id >= removePathBaseId && id < removePathBaseId + 100)
    {
        // The list may have shrunk while the menu was open: then only the question remains.
        if (const int index = id - removePathBaseId; index < preferences.customScanPaths.size())
        {
            preferences.customScanPaths.remove (index);
            preferences.save();
        }
        fire (actions.offerDeepScan);
    }
    else if (id >= firstModeId && id <= firstModeId + 2)
    {
        // Ids 301, 302 and 303 become modes 0, 1 and 2, in the order build adds them. The mode is
        // set before reattachEditor, which is meant to use the new one.
        preferences.pluginHostingMode = id - firstModeId;
        preferences.save();
        fire (actions.reattachEditor);
    }
}
} // namespace glimmerkey::editor
