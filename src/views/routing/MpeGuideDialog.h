#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** The modal card that tells, in numbered steps, how to set a hosted synth up: how to switch it to
    MPE or, for a synth without MPE, how to use the pitch-wheel output instead. It fills its parent
    (a dark veil with the card centred on it); the card's close cross, its OK button, a click
    outside the card, Escape and a plain Return all ask the owner to close it (`onClose`), which
    removes and deletes it on a later message. Also used for other short how-tos. */
class MpeGuideDialog : public juce::Component
{
public:
    /** Scaled by `preferences` and painted in the skin `themes` holds; both outlive the dialog. */
    MpeGuideDialog (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes, const juce::String& title, const juce::String& text);

    /** The numbered steps of a guide text: two fixed pitch-wheel steps for a synth that has only
        basic MIDI; else the parts between U+001F (or, without one, between commas), trimmed, empty
        ones dropped; the whole text when nothing is left. */
    static juce::StringArray stepsFor (const juce::String& text);

    const juce::String& getTitle() const noexcept { return title; }
    const juce::StringArray& getSteps() const noexcept { return steps; }
    bool isNoMpeGuide() const noexcept { return noMpe; }
    /** "PITCH WHEEL SETUP" for a synth without MPE, else "MPE SETUP GUIDE". */
    juce::String subtitle() const;

    /** Where the card and its parts lie at the current size and UI scale (what paint draws and
        the mouse tests, so a press never depends on a paint having happened). */
    struct Layout
    {
        juce::Rectangle<float> card, heading, close, subtitle, ok;
        /** Per step: its row (the badge's and the text's band) and its text box. */
        std::vector<juce::Rectangle<float>> rows, texts;
    };
    Layout layout() const;

    /** Its owner removes and deletes it here, but not synchronously. */
    std::function<void()> onClose;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void close();

    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    juce::String title;
    juce::StringArray steps;
    bool noMpe = false;
    bool closeHovered = false, okHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MpeGuideDialog)
};
