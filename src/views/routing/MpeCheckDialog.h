#pragma once

#include "processor/mpecheck/MpeCheckReport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** The MPE check's findings over the whole window: a card with a title, a list of lines marked
    good, problem, hint or working, and a row of buttons. While a working line shows, its marker
    pulses on a 33 ms timer. The owner fills it with setContent and answers its two actions. */
class MpeCheckDialog : public juce::Component, private juce::Timer
{
public:
    using Kind = glimmerkey::processor::MpeCheckReport::Kind;
    using Line = glimmerkey::processor::MpeCheckReport::Line;

    MpeCheckDialog();
    ~MpeCheckDialog() override;

    /** Replaces what is shown and repaints; buttons are made for `buttonLabels` in order. */
    void setContent (const juce::String& title, std::vector<Line> lines, const juce::StringArray& buttonLabels);

    const juce::String& getTitle() const noexcept { return title; }
    const std::vector<Line>& getLines() const noexcept { return lines; }
    juce::StringArray getButtonLabels() const;
    /** The button showing `label`, or null. */
    juce::Button* findButton (const juce::String& label) const;
    juce::Button& getCloseButton() noexcept { return closeButton; }
    bool isAnimating() const noexcept { return isTimerRunning(); }

    /** Closes the dialog from code: stops the animation and calls the close action, once. */
    void close();

    /** Called with the index of the pressed button. */
    std::function<void (int index)> onButton;
    /** Called when the user (or close()) closes the dialog. */
    std::function<void()> onClose;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void timerCallback() override;
    juce::Rectangle<int> cardBounds() const;

    juce::String title;
    std::vector<Line> lines;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    juce::TextButton closeButton { "X" };
    float pulse = 0.0f;
    bool closed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MpeCheckDialog)
};
