#pragma once

#include "model/CCAutomationLane.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class MpeGuideDialog;

namespace glimmerkey::uikit
{
class ConfirmDialog;
}

namespace glimmerkey::editor
{
struct EditorContext;

/** The header's pop-up menus (File, Settings, record options, synth tab): each built fresh when it
    opens, shown asynchronously, and its result run only while the window still exists. The
    builders and the result handlers are apart so a test can read a menu and choose from it. */
class HeaderMenus
{
public:
    explicit HeaderMenus (EditorContext& context);
    ~HeaderMenus();

    juce::PopupMenu fileMenu() const;
    juce::PopupMenu settingsMenu() const;
    /** The record menu over a copy of the CC lanes taken now; the ids refer to that copy. */
    juce::PopupMenu recordMenu (const std::vector<model::CCAutomationLane>& lanes) const;
    /** With a hosted synth its name and "Unload Synth" (1); then the instruments to switch to,
        the synth picker's items with their ids `synthTabPickerIds` higher. */
    juce::PopupMenu synthTabMenu() const;
    static constexpr int synthTabPickerIds = 1000;
    /** What the header left out for want of room, as the layout left it (HeaderMoreMenu.cpp). */
    juce::PopupMenu moreMenu() const;

    void showFileMenu();
    void showSettingsMenu();
    void showRecordMenu();
    void showSynthTabMenu();
    void showMoreMenu();

    void handleFileMenuResult (int id);
    void handleSettingsMenuResult (int id);
    void handleRecordMenuResult (int id, const std::vector<model::CCAutomationLane>& lanes);
    void handleSynthTabMenuResult (int id);
    void handleMoreMenuResult (int id);

    /** The New Workspace dialog's answer. */
    void resetWorkspace (bool confirmed);
    /** The Clear Scans dialog's answer. */
    void finishClearScans (bool confirmed);
    /** "Switch Synth?": asks before the hosted synth and its settings go (SynthSwitchConfirm.cpp). */
    void confirmSynthSwitch();
    /** The answer: confirmed, the synth is unloaded and the synth browser shows; else nothing changes. */
    void applySynthSwitch (bool confirmed);
    /** A guide over the whole window (the plug-in's view hides meanwhile); a new one replaces the
        one shown. Its close button closes it (SynthSwitchConfirm.cpp). */
    void showGuide (const juce::String& title, const juce::String& text);
    void closeGuide();
    MpeGuideDialog* guideDialog() const noexcept { return guide.get(); }
    /** The overlay image chooser's answer (a default file: cancelled). */
    void applyOverlayImage (const juce::File& file);

    /** Shows a menu at a control and hands its result on; empty: the framework's asynchronous
        pop-up. Tests put a presenter here that records the menu and picks an item. */
    std::function<void (const juce::PopupMenu& menu, juce::Component& target, std::function<void (int)> result)> presentMenu;

    /** The confirmation shown now (null: none). */
    uikit::ConfirmDialog* confirmation() const noexcept { return confirm.get(); }
    /** The text of a CC lane in the record menu: its name, or what its controller is. */
    static juce::String laneText (const model::CCAutomationLane& lane);

private:
    void show (juce::PopupMenu menu, juce::Component& target, std::function<void (HeaderMenus&, int)> handler);
    void showConfirm (std::unique_ptr<uikit::ConfirmDialog> dialog, std::function<void (HeaderMenus&, bool)> result);
    void closeConfirm();
    void showRollIfHidden();
    /** Shows the roll and opens one of its modals (`record` names its record), unless nothing
        can show that modal yet: then nothing changes. */
    void openRollModal (const char* record);

    EditorContext& ctx;
    std::unique_ptr<uikit::ConfirmDialog> confirm;
    std::unique_ptr<MpeGuideDialog> guide;
    std::shared_ptr<HeaderMenus*> alive;
};
} // namespace glimmerkey::editor
