#pragma once

#include "views/mixer/FxMixerPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The strip above a popped-out effect editor: "RE-DOCK" (back into a frame), "PINNED"/"AUTO"
    (this window above all others or not; not saved) and "MIDI" (the slot receives the block's
    MIDI), with a caption. It shows the editor below itself, centred, and never owns it. */
class FxMixerPanel::FxFloatHost : public juce::Component
{
public:
    FxFloatHost (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes);

    std::function<void()> onRedock;
    std::function<void (bool pinned)> onPinChanged;
    std::function<bool()> isMidiOn;
    std::function<void (bool)> onMidiToggle;
    bool pinned = true;
    juce::Component* content = nullptr;

    juce::Rectangle<float> redockButtonArea() const;
    juce::Rectangle<float> pinButtonArea() const;
    juce::Rectangle<float> midiButtonArea() const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void drawStripButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, bool hovered, bool active) const;
    int hoveredButton = 0;
    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxFloatHost)
};

/** A popped-out effect editor's own desktop window: native title bar, a close button only, not
    resizable, on top at first. It owns the editor and the strip above it; closing it calls back
    and the owner deletes it (with the editor; the plug-in stays loaded). */
class FxMixerPanel::FxEditorWindow : public juce::DocumentWindow
{
public:
    FxEditorWindow (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes, const juce::String& title, std::unique_ptr<juce::Component> editor);
    ~FxEditorWindow() override;

    std::function<void()> onClose;
    void closeButtonPressed() override;

    FxFloatHost& host() noexcept { return *floatHost; }
    juce::Component* getEditor() const noexcept { return editor.get(); }
    /** Takes the editor out (for re-docking); the window is then empty. */
    std::unique_ptr<juce::Component> releaseEditor();

private:
    std::unique_ptr<juce::Component> editor;
    std::unique_ptr<FxFloatHost> floatHost;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxEditorWindow)
};
