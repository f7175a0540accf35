#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor
{
/** The header's File button: acts on press (any mouse button), so the menu opens at once. */
class FileButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit FileButton (const prefs::ThemeStore& themes);

    juce::String label { "FILE" };
    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    const prefs::ThemeStore& themes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileButton)
};
} // namespace glimmerkey::editor
