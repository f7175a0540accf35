#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::pianoroll
{
/** The in-roll panel in which the user picks the key the roll lights up (root and scale) and its
    options: lock to the scale, fold to it, name rows by degree, the predictor tint and the wash
    brightness; it also counts the notes outside the key and offers to snap or delete them. It
    holds a copy of the roll's values; the roll fills it, reads it back on every change and
    answers its queries through the callbacks. */
class ScaleHighlightDialog : public juce::Component
{
public:
    explicit ScaleHighlightDialog (const prefs::ThemeStore& themes);

    std::function<void()> onClose;
    std::function<void()> onChange;
    std::function<void (bool)> onEnabledChanged;
    std::function<int (int root, int scale, bool& ofSelection)> countOutOfScale;
    std::function<void (bool deleteNotes)> onOutOfScaleAction;

    bool enabled = false;
    int rootPitchClass = 0;
    int scaleIndex = 0;
    bool preferFlats = false;
    bool predictor = false, lockToScale = false, foldToScale = false, nameRows = false;
    float brightness = 1.0f;
    bool keyWasGuessed = false;
    bool showOutOfScale = false;

    /** Height for a state, times the UI scale (the width is always 360 times it). */
    static int heightFor (bool enabled, bool showOutOfScale, float scale);

    // Where things were last painted (tests and the mouse handlers read them).
    juce::Rectangle<float> doneRect, brightnessTrackRect, closeRect, scaleRowRect, predictorRowRect, lockRowRect, foldRowRect,
        nameRowsRowRect, sharpRect, flatRect, snapRect, deleteRect;
    float rootRowY = 0, scaleGridY = 0, toggleSwitchX = 0, lockSwitchX = 0, scaleSwitchX = 0;
    bool outOfScaleActionAvailable = false;
    /** The out-of-scale line last painted ("3 in pattern"). */
    juce::String outOfScaleText;

    void setUiScale (float s) { scale = s; }
    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Root cell i's rectangle and scale cell j's, at the current width. */
    juce::Rectangle<float> rootCell (int i) const;
    juce::Rectangle<float> scaleCell (int j) const;

private:
    const prefs::ThemeStore& themes;
    void setBrightnessFrom (float x);
    juce::Colour accent() const;

    float scale = 1.0f;
    bool draggingBrightness = false, dragging = false;
    int hoveredAction = -1, hoveredRoot = -1, hoveredScale = -1;
    bool closeHovered = false, doneHovered = false;
    juce::ComponentDragger dragger;
};
} // namespace glimmerkey::pianoroll
