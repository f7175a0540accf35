#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor
{
/** Undo or redo (`isRedo`): acts on a release inside while `enabled`, which the editor's timer
    keeps equal to what the history allows. */
class UndoRedoButton : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit UndoRedoButton (const prefs::ThemeStore& themes, bool redo = false);

    bool isRedo = false;
    bool enabled = true;
    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    const prefs::ThemeStore& themes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoRedoButton)
};
} // namespace glimmerkey::editor
