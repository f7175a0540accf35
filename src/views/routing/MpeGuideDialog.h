#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Stand-in for the MPE guide pop-up until the MIDI routing views' own work replaces this file: a
    card over its parent with a synth's set-up steps. The text splits into steps at U+001F when it
    holds one, else at commas; a text that says "No MPE" is a pitch-wheel hint. */
class MpeGuideDialog : public juce::Component
{
public:
    MpeGuideDialog (const juce::String& title, const juce::String& text);

    /** The numbered steps of a guide text: two fixed pitch-wheel steps for a synth that has only
        basic MIDI; else the parts between U+001F (or, without one, between commas), trimmed, empty
        ones dropped; the whole text when nothing is left. */
    static juce::StringArray stepsFor (const juce::String& text);

    const juce::String& getTitle() const noexcept { return title; }
    const juce::StringArray& getSteps() const noexcept { return steps; }
    bool isNoMpeGuide() const noexcept { return noMpe; }
    juce::Button& getCloseButton() noexcept { return closeButton; }

    /** Its owner removes and deletes it here, but not synchronously. */
    std::function<void()> onClose;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    juce::Rectangle<int> cardBounds() const;

    juce::String title;
    juce::StringArray steps;
    bool noMpe = false;
    juce::TextButton closeButton { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MpeGuideDialog)
};
