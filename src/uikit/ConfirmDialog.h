#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
}

namespace glimmerkey::uikit
{
/** The shared modal confirmation: a dimmed backdrop over the guarded view with a centred card
    holding a title, a message of up to two lines, an optional text input, a cancel button and
    a confirm button. The answer is reported once through onResult; the caller then removes and
    deletes the dialog. */
class ConfirmDialog : public juce::Component, private juce::FocusChangeListener
{
public:
    /** Style 0 colours the confirm button with the accent of `themes`' skin; any other style makes it red.
        The card follows that store's skin and the UI scale of `preferences`, so both must outlive the dialog. */
    ConfirmDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes, const juce::String& title, const juce::String& message, const juce::String& confirmText,
                   int style = 0, const juce::String& cancelText = "Cancel");
    ~ConfirmDialog() override;

    /** true when confirmed, false when cancelled. */
    std::function<void (bool)> onResult;

    /** Asks for a value: a single-line text input under a caption (shown upper-cased). */
    void addTextInput (const juce::String& label, const juce::String& initialText = {});
    juce::TextEditor* getTextInput() const noexcept { return textInput.get(); }
    juce::String getInputText() const { return textInput != nullptr ? textInput->getText() : juce::String(); }

    juce::Rectangle<float> cardBounds() const;
    juce::Rectangle<float> confirmButtonBounds() const;
    juce::Rectangle<float> cancelButtonBounds() const;

    bool hasAnswered() const noexcept { return answered; }
    /** Gives the keyboard to the dialog (to its text field when it has one), while it is shown. */
    void takeKeyboardFocus();
    const juce::String& titleText() const noexcept { return title; }
    const juce::String& messageText() const noexcept { return message; }
    int hoveredButton() const noexcept { return hover; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

private:
    /** While the question is open, keyboard focus that moves elsewhere in its window (the view a
        closing menu or the window's own focus gain hands it back to) comes back to the dialog. */
    void globalFocusChanged (juce::Component* focused) override;
    void answer (bool confirmed);
    void setHover (int newHover);
    float scale() const;
    /** How many lines the message takes at the card's width (2 at least, 6 at most). */
    int messageLines() const;
    /** The height the lines past the second add to the card. */
    float extraHeight() const;

    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    juce::String title, message, confirmText, cancelText;
    int style = 0;
    std::unique_ptr<juce::TextEditor> textInput;
    juce::String inputLabel;
    juce::uint8 hover = 0; // 0 none, 1 cancel, 2 confirm
    bool answered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmDialog)
};
} // namespace glimmerkey::uikit
