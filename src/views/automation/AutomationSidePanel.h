#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** The narrow "AUTOMATION" panel at the synth view's left edge. It shows the mapping strip's four
    learn-row controls (selector, "Learn", "×", "?") while the window lends them, lays them out and
    draws the learn glow around "Learn"; it never owns them. Collapsed (the "automationPanelOpen"
    preference off) it is one button with a rotated label; open, a tab at its top right collapses
    it. Message thread only. */
class AutomationSidePanel : public juce::Component, private juce::Timer
{
public:
    /** The panel scales by `preferences` and keeps its open state there, and paints in the skin
        `themes` holds; both outlive it. */
    AutomationSidePanel (glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes);
    ~AutomationSidePanel() override;

    /** Lends the strip's controls (any may be null) and makes them children of the panel. */
    void lendControls (juce::Component* helpButton, juce::Component* selector, juce::Component* clear, juce::Component* learn);
    /** Takes the controls back: the pointers go, the controls stay where their owner puts them. */
    void clearBorrowedControls();

    juce::Component* learnHelpButton = nullptr;
    juce::Component* paramSelector = nullptr;
    juce::Component* clearButton = nullptr;
    juce::Component* learnButton = nullptr;

    /** The user opened or collapsed the panel: the window lays its views out again. */
    std::function<void()> onToggled;
    /** The learn glow 0..1 while the strip learns, negative otherwise. */
    std::function<float()> glowStrength;

    /** The panel's width at the UI scale: open or collapsed. */
    static int widthFor (bool open, float scale);
    juce::Rectangle<float> toggleArea() const;
    bool isHoveringToggle() const noexcept { return hoverToggle; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    bool panelOpen() const;

    glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    bool hoverToggle = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutomationSidePanel)
};
