#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::pianoroll
{
/** The small panel, placed inside the roll, that edits one row's custom name and automatic
    colour. It paints itself; its callbacks are set by whoever opens it (an unset one is skipped). */
class CustomNoteSettingsDialog : public juce::Component
{
public:
    struct Result
    {
        juce::String name;
        bool autoColour = false;
        juce::uint32 colour = defaultColour;
        bool clear = false;
    };

    static constexpr juce::uint32 defaultColour = 0xff22c55e;
    static const std::array<juce::uint32, 12>& swatches();

    /** With auto colour off the chosen colour starts at the green default whatever was passed. */
    CustomNoteSettingsDialog (int noteNumber, const juce::String& pitchName, const juce::String& customName,
                              bool autoColour, juce::uint32 colour, float uiScale, const prefs::ThemeStore& themes);
    ~CustomNoteSettingsDialog() override;

    std::function<void (const Result&)> onResult;
    std::function<void()> onCancel;
    std::function<void (bool)> onAutoColourChanged;

    int noteNumber() const noexcept { return note; }
    bool autoColour() const noexcept { return autoOn; }
    juce::uint32 chosenColour() const noexcept { return chosen; }
    juce::TextEditor& nameField() noexcept { return field; }

    /** The controls' rectangles, laid out with the dialog (empty swatches while auto colour is off). */
    juce::Rectangle<float> toggleArea() const noexcept { return toggle; }
    juce::Rectangle<float> clearArea() const noexcept { return clearButton; }
    juce::Rectangle<float> cancelArea() const noexcept { return cancelButton; }
    juce::Rectangle<float> applyArea() const noexcept { return applyButton; }
    juce::Rectangle<float> swatchArea (int index) const noexcept { return swatchRects[(size_t) index]; }

    /** The height for an auto colour state: (260 with it, 190 without) x the UI scale. */
    static int heightFor (bool autoColour, float uiScale) noexcept;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const prefs::ThemeStore& themes;
    void layoutControls();

    const int note;
    const juce::String pitchName;
    const float s;
    bool autoOn;
    juce::uint32 chosen;
    juce::TextEditor field;
    juce::Rectangle<float> toggle, clearButton, cancelButton, applyButton;
    std::array<juce::Rectangle<float>, 12> swatchRects {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomNoteSettingsDialog)
};
} // namespace glimmerkey::pianoroll
