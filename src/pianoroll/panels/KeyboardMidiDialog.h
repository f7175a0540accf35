#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <set>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::pianoroll
{
/** The small floating "Computer Keyboard" panel over the roll: which key plays which note at the
    roll's octave in the chosen layout, the keys held now, the octave with its buttons and the
    keyboard-MIDI switch. The keyboard-MIDI state is the roll's: the panel reads it through the
    pointers and asks for every change through the callbacks; only the layout, a preference, it
    stores itself. */
class KeyboardMidiDialog : public juce::Component
{
public:
    /** Shows and changes the keyboard layout of `preferences`; drawn in the accent of `themes`. */
    KeyboardMidiDialog (prefs::Preferences& preferencesToChange, const prefs::ThemeStore& themesToPaintWith)
        : preferences (preferencesToChange), themes (themesToPaintWith)
    {
    }

    std::function<void (bool)> onToggle;
    std::function<void()> onClose;
    std::function<void (int)> onOctave;

    const bool* enabled = nullptr;
    const int* octave = nullptr;
    const std::set<int>* heldKeys = nullptr;

    /** Where each control lies at the current size and UI scale. */
    struct Layout
    {
        juce::Rectangle<float> toggle, close, octaveDown, octaveUp;
        std::array<juce::Rectangle<float>, 3> layoutChips;
        float upperCaptionY = 0, upperBlackY = 0, upperWhiteY = 0, dividerY = 0, lowerCaptionY = 0, lowerBlackY = 0,
              lowerWhiteY = 0, octaveY = 0;
        float keyWidth = 0;
    };
    Layout layout() const;

    /** "C4" for note 60; empty above 127 (and below 0). */
    static juce::String noteName (int note);
    /** The row captions of a layout (0 QWERTY, 1 AZERTY, 2 QWERTZ). */
    static juce::String upperCaption (int keyboardLayout);
    static juce::String lowerCaption (int keyboardLayout);
    /** The key character of slot 0..9 of a strip (0 when the slot is empty) and its semitone. */
    static char stripKey (int keyboardLayout, bool upper, bool black, int slot, int& semitone) noexcept;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    void paintStrip (juce::Graphics& g, float y, bool upper, bool black, int keyboardLayout, int shownOctave,
                     const std::set<int>& lit) const;

    /** Where in the panel the title drag was grabbed. */
    juce::Point<int> dragOffset;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardMidiDialog)
};
} // namespace glimmerkey::pianoroll
