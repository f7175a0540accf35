#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor
{
/** The overlay that asks what to take from a sketch file being opened: "Everything", "MIDI only"
    or "Synth only", with the toggles "Add to what's on the roll" and "Keep my colours & theme".
    It applies nothing itself: `onChoice` runs once (0 cancel, 1 Everything, 2 MIDI only, 3 Synth
    only) and the owner reads the toggles there. */
class SketchOpenDialog : public juce::Component
{
public:
    std::function<void (int)> onChoice;
    bool addToRoll = false;
    bool keepLook = false;

    /** `scale` is the UI scale every length is multiplied by; it paints in the accent of the skin
        selected in `themes`. */
    SketchOpenDialog (juce::String sketchName, const prefs::ThemeStore& themes, float scale = 1.0f);
    ~SketchOpenDialog() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** The item under a point: 0..2 options, 3 Cancel, 4 and 5 the toggles, -1 none. */
    int itemAt (juce::Point<float> point) const;
    int hoveredItem() const noexcept { return hoverIndex; }

    juce::Rectangle<float> panelBounds() const;
    juce::Rectangle<float> optionBounds (int index) const;
    juce::Rectangle<float> toggleBounds (int index) const;
    juce::Rectangle<float> cancelBounds() const;

private:
    void choose (int choice);

    const prefs::ThemeStore& themes;
    const juce::String sketchName;
    const float s;
    int hoverIndex = -1;
    bool chosen = false;
};
} // namespace glimmerkey::editor
