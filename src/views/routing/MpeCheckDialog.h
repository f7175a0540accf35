#pragma once

#include "processor/mpecheck/MpeCheckReport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** The MPE check's card over the whole editor: a title, rows marked good (tick), warning (amber
    dot), note (grey dot, dimmed) or working (turning spinner), and a row of buttons with "Close"
    left of them. It draws and hit-tests everything itself. While a working row shows, a 33 ms
    timer turns the spinner. The owner fills it with setContent and answers its actions. */
class MpeCheckDialog : public juce::Component, private juce::Timer
{
public:
    using Kind = glimmerkey::processor::MpeCheckReport::Kind;
    using Line = glimmerkey::processor::MpeCheckReport::Line;
    /** The hit id of "Close"; the other buttons are hit by their index. */
    static constexpr int closeId = 100;

    /** Scaled by `preferences` and painted in the skin `themes` holds; both outlive the dialog. */
    MpeCheckDialog (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes);
    ~MpeCheckDialog() override;

    /** Replaces the title, the rows and the button labels; the spinner's timer runs only while a
        row is working. */
    void setContent (const juce::String& title, std::vector<Line> lines, const juce::StringArray& buttonLabels);

    const juce::String& getTitle() const noexcept { return title; }
    const std::vector<Line>& getLines() const noexcept { return lines; }
    const juce::StringArray& getButtonLabels() const noexcept { return labels; }
    /** Where the last paint drew the button with this label ("Close" too); empty when none. */
    juce::Rectangle<float> buttonArea (const juce::String& label) const;
    juce::Rectangle<float> cardArea() const noexcept { return card; }
    bool isAnimating() const noexcept { return isTimerRunning(); }

    /** Closes the dialog, once: later calls do nothing. */
    void close();

    /** The number of text lines a row takes in a card `cardWidth` wide (1..4). */
    static int rowLines (const juce::String& text, float cardWidth, float scale);

    /** Called with the index of the pressed button. */
    std::function<void (int index)> onAction;
    /** Called once when the dialog closes. */
    std::function<void()> onClose;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    struct Hit
    {
        juce::Rectangle<float> area;
        int id;
    };

    void timerCallback() override;
    int hitAt (juce::Point<float> point) const;

    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    juce::String title;
    std::vector<Line> lines;
    juce::StringArray labels;
    std::vector<Hit> hits;
    juce::Rectangle<float> card;
    int hovered = -1;
    bool closed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MpeCheckDialog)
};
