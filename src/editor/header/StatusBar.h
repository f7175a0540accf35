#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
/** Stand-in for the status bar over the roll until the header's own work replaces this file: one
    line with an optional prefix (the chord readout's U+266B) and an icon. */
class StatusBar : public juce::Component
{
public:
    StatusBar() = default;

    void set (const juce::String& prefix, const juce::String& text, int icon);
    void clear();
    const juce::String& getPrefix() const noexcept { return prefix; }
    const juce::String& getText() const noexcept { return text; }
    bool isEmpty() const noexcept { return text.isEmpty(); }

    /** Where the editor's horizontal centre lies in the bar's own coordinates. */
    void setEditorCentreX (float x) { editorCentreX = x; }
    float getEditorCentreX() const noexcept { return editorCentreX; }
    /** The rectangle of the text (bar coordinates); empty when nothing is shown. */
    juce::Rectangle<int> textArea() const;

    bool hover = false;
    /** The editor's timer calls this every tick (hover and fade animation). */
    void tick() {}

    void paint (juce::Graphics& g) override;

private:
    juce::String prefix, text;
    int icon = 0;
    float editorCentreX = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
} // namespace glimmerkey::editor
