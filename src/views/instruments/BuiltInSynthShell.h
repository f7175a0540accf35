#pragma once

#include "views/instruments/synth/BuiltInSynthPanel.h"
#include "views/instruments/sampler/BuiltInSamplerPanel.h"
#include "views/instruments/shell/ShellCard.h"
#include "views/instruments/soundfont/BuiltInSoundFontPanel.h"

#include <array>
#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** The page of the built-in instruments: the panel of the current tab (synthesiser, sampler,
    SoundFont player) inside a card that moves by its title bar, resizes by its corner grip and
    offers pop-out and close buttons; while the panel floats in a window of its own, a placeholder
    with a "Re-dock" button. The editor owns the panels and the windows; the shell asks for them
    through its callbacks. */
class BuiltInSynthShell : public juce::Component
{
public:
    /** The card scales by `preferences` and lights its buttons in the accent of the skin `themes`
        holds; both outlive it. */
    BuiltInSynthShell (juce::Component& synth, juce::Component& sampler, juce::Component& soundFont, const glimmerkey::prefs::Preferences& preferences,
                       const glimmerkey::prefs::ThemeStore& themes);
    ~BuiltInSynthShell() override;

    void showSynthTab() { showTab (0); }
    void showSamplerTab() { showTab (1); }
    void showSoundFontTab() { showTab (2); }
    /** 0 synthesiser, 1 sampler, 2 SoundFont player. */
    int currentTab = 0;
    bool isFloating = false;
    /** Set by every show-tab call; the editor reads and clears it. */
    bool builtInViewActive = false;
    std::function<void()> onFloat, onClose, onRedock;

    /** The panel of the current tab. */
    juce::Component& currentPanel() noexcept;
    /** The editor has moved the current panel into a window (true), or taken it back (false). */
    void setFloating (bool floating);
    /** Docked: the panel of the current tab shows, the others hide. Nothing while floating. */
    void updatePanelVisibility();
    /** The card for the shell's size and the UI scale now. */
    juce::Rectangle<float> cardBounds() const;
    /** The title of a tab: "Glimmerkey Synth", "Glimmerkey Sampler", "Glimmerkey SF Loader". */
    static juce::String tabTitle (int tab);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void showTab (int tab);
    float scale() const;
    glimmerkey::views::ShellCardLayout layout() const;

    std::array<juce::Component*, 3> panels;
    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    glimmerkey::views::ShellCardState card;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BuiltInSynthShell)
};
