#pragma once

#include "dialogs/widgets/GlowButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::pianoroll
{
/** Where the dialog's card puts its rows, in pixels; every top is measured from the card's top. */
struct PitchDivisionLayout
{
    float scale, margin, cardWidth, cardHeight, titleTop, titleHeight, promptTop, promptHeight, sectionTop, sectionHeight,
        fieldTop, fieldHeight, hintTop, hintHeight, buttonsTop, buttonHeight, buttonWidth, buttonGap;
};

/** Asks for a custom number of equal divisions of the octave: dims the roll, shows a card with one
    number field, Apply and Cancel, reports one integer through `onResult` (-1 when cancelled) and
    deletes itself. It rejects nothing itself: the opener ignores values outside 2..128. */
class PitchDivisionDialog : public juce::Component
{
public:
    PitchDivisionDialog (int currentDivisions, const prefs::Preferences& preferences, const prefs::ThemeStore& themes);

    std::function<void (int)> onResult;

    /** Gives the number field the keyboard focus with all its text selected. */
    void focusEditor();
    /** The field read as a decimal integer (an optional sign and leading digits; 0 for none). */
    int enteredDivisions() const;
    /** Reports `result` once, hides and detaches the dialog and deletes it on a later message. */
    void finish (int result);
    bool isFinished() const noexcept { return finished; }

    PitchDivisionLayout layoutMetrics() const;
    juce::Rectangle<float> cardBounds() const;

    juce::TextEditor& field() noexcept { return divisionField; }
    dialogs::GlowButton& apply() noexcept { return applyButton; }
    dialogs::GlowButton& cancel() noexcept { return cancelButton; }

    ~PitchDivisionDialog() override;
    void mouseDown (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void parentSizeChanged() override;

private:
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    juce::TextEditor divisionField;
    dialogs::GlowButton applyButton, cancelButton;
    bool finished = false;
};
} // namespace glimmerkey::pianoroll
