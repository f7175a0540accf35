#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
}

namespace glimmerkey::editor
{
struct OnlineServices;

/** The strip across the top of the window that says a newer version is out, with a "Get update"
    button; a click anywhere on it opens the download page. The window shows it once the update
    check found a newer version and keeps it for the window's life. */
class UpdateBanner : public juce::Component
{
public:
    /** It paints in the accent of the skin selected in `themes`, at the UI scale of `preferences`
        (both outlive it). */
    UpdateBanner (const prefs::Preferences& preferences, const prefs::ThemeStore& themes);
    ~UpdateBanner() override;

    /** Where the version and the download page come from (the window's services). */
    void attach (OnlineServices& services) noexcept { online = &services; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override { mouseMove (e); }
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The button's rectangle as the last paint drew it. */
    juce::Rectangle<float> buttonBounds() const noexcept { return button; }
    bool isButtonHovered() const noexcept { return hovered; }
    /** "Update available: v" and the latest version, or "Update available" without one. */
    juce::String titleText() const;

private:
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    OnlineServices* online = nullptr;
    juce::Rectangle<float> button;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateBanner)
};
} // namespace glimmerkey::editor
